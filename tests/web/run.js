// Browser tests of the web build: the page served on 127.0.0.1 from
// build-web/site/, driven by touch in Debian's Chromium (headless, WebGL on
// its software rasteriser) at a phone and a tablet size.
//
//     node run.js SITE_DIR OUT_DIR [--only NAME] [--device phone|tablet]
//
// Each check loads the page afresh in its own browser context (its own
// IndexedDB and cache) unless it is about what a reload keeps. Any console
// error, uncaught exception or line the game logs as an error fails the
// check. Screenshots of every step go to OUT_DIR. With DESKTOP_GAME naming
// the desktop build's program, each step's screenshot is also compared with
// the desktop's own frame of the same step at the same pixel size, made by
// headless runs of that program with the same inputs (desktopRuns below).
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const site = path.resolve(args[0] || '');
const out = path.resolve(args[1] || 'web-test-output');
const only = args.includes('--only') ? args[args.indexOf('--only') + 1] : null;
const onlyDevice = args.includes('--device') ? args[args.indexOf('--device') + 1] : null;
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`No web build in ${site}: run scripts/build-web.sh`);
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

// Phones and tablets as the game meets them: CSS pixels and pixel ratio.
const devices = {
  phone: { viewport: { width: 914, height: 411 }, deviceScaleFactor: 2.625 },   // 2400 x 1080
  tablet: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2 },     // 2048 x 1536
};

// ---------------------------------------------------------------------------
// The server: the site's files, and a small promotion server beside them
// (the same answers as tools/promo-server) so that the more-apps panel has
// something to fetch.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.data': 'application/octet-stream', '.txt': 'text/plain' };

// A promotion server whose catalogue is far larger than the game takes
// (8 MiB against its 1 MiB), sent in 64 KiB pieces 20 ms apart, with its
// length announced ("/big-promo/") or not ("/big-promo-unannounced/"). What
// it got to send before the client hung up is kept in `oversized`.
const OversizedBytes = 8 * 1024 * 1024;
const oversized = { sent: 0, ended: false, hungUp: false };
function sendOversized(res, announce) {
  const piece = Buffer.alloc(64 * 1024, 0x20);
  Object.assign(oversized, { sent: 0, ended: false, hungUp: false });
  res.writeHead(200, announce ? { 'Content-Type': 'application/json', 'Content-Length': OversizedBytes }
    : { 'Content-Type': 'application/json' });
  res.on('close', () => { if (!oversized.ended) oversized.hungUp = true; });
  const next = () => {
    if (oversized.hungUp) return;
    if (oversized.sent >= OversizedBytes) {
      oversized.ended = true;
      res.end();
      return;
    }
    res.write(piece);
    oversized.sent += piece.length;
    setTimeout(next, 20);
  };
  next();
}

function startServer() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let body = null;
    let type = 'application/octet-stream';
    const big = /^\/big-promo(-unannounced)?\//.exec(url.pathname);
    if (big && url.pathname.includes('/Json/')) {
      sendOversized(res, !big[1]);
      return;
    }
    if (big) {
      body = Buffer.from('2');
      type = 'text/plain';
    } else if (url.pathname.startsWith('/promo/versionInfo/')) {
      body = Buffer.from('1');
      type = 'text/plain';
    } else if (url.pathname.startsWith('/promo/Json/')) {
      const base = `http://127.0.0.1:${server.address().port}/promo`;
      body = Buffer.from(JSON.stringify({ moreApps: [
        { imageLink: `${base}/icons/a.png`, storeLink: 'market://details?id=org.example.a' }] }));
      type = 'application/json';
    } else if (url.pathname.startsWith('/promo/icons/')) {
      body = fs.readFileSync(path.join(site, 'icons', 'icon-192.png'));
      type = 'image/png';
    } else {
      const file = path.normalize(path.join(site, decodeURIComponent(url.pathname)));
      const target = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
      if (target.startsWith(site) && fs.existsSync(target) && fs.statSync(target).isFile()) {
        body = fs.readFileSync(target);
        type = types[path.extname(target)] || type;
      }
    }
    if (!body) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length });
    res.end(body);
  });
  // PORT picks the port (any free one when not given).
  return new Promise((resolve) => server.listen(Number(process.env.PORT || 0), '127.0.0.1', () => resolve(server)));
}

// ---------------------------------------------------------------------------
// Where the game's elements are on a device's screen, in CSS pixels (what
// the page's touches take) and in device pixels (what the desktop's
// scripted taps take).
class Layout {
  constructor(device) { this.device = device; }

  // The scale the game's interface is drawn at (its canvas scaler matches
  // width and height half each against 1280 x 720).
  scale() {
    const { width, height } = this.device.viewport;
    return Math.sqrt((width / 1280) * (height / 720));
  }
  // A point of the 1280 x 720 layout, for elements centred on the screen.
  centred(x, y) {
    const { width, height } = this.device.viewport;
    const s = this.scale();
    return [width / 2 + (x - 640) * s, height / 2 + (y - 360) * s];
  }
  // A point of the 1280 x 720 layout, for elements held to the top right.
  topRight(x, y) {
    const { width } = this.device.viewport;
    const s = this.scale();
    return [width - (1280 - x) * s, y * s];
  }
  // A point given as fractions of the screen's width and height.
  at([fx, fy]) { return [fx * this.device.viewport.width, fy * this.device.viewport.height]; }
  // The canvas's size in device pixels (SDL rounds down).
  pixelSize() {
    const { width, height } = this.device.viewport;
    const r = this.device.deviceScaleFactor;
    return [Math.floor(width * r), Math.floor(height * r)];
  }
  // A point in CSS pixels as the desktop's "X,Y" in device pixels.
  pixels([x, y]) {
    const r = this.device.deviceScaleFactor;
    return `${Math.round(x * r)},${Math.round(y * r)}`;
  }
}

// ---------------------------------------------------------------------------
// One page under test, with what it logged.
class GamePage {
  constructor(context, page, device, name) {
    this.context = context;
    this.page = page;
    this.device = device;
    this.name = name;
    this.lines = [];
    this.errors = [];
    this.shots = 0;
    this.offline = false;
    this.layout = new Layout(device);
    // The steps' screenshots to compare with the desktop's frames (step ->
    // PNG), and what the check found out that the desktop's runs repeat.
    this.frames = {};
    this.facts = {};
    page.on('console', (m) => {
      const text = m.text();
      this.lines.push(text);
      // With the network cut, the promotion catalogue cannot load: expected.
      const where = (m.location() && m.location().url) || '';
      if (this.offline && /Failed to load resource/.test(text) && !where.startsWith(this.base + '/') ) return;
      if (this.offline && /Failed to load resource/.test(text) && where.includes('/promo/')) return;
      if (m.type() === 'error' || /^\[error\]/.test(text)) this.errors.push(text + (where ? ' (' + where + ')' : ''));
    });
    page.on('pageerror', (e) => this.errors.push('uncaught: ' + e.message));
    page.on('crash', () => this.errors.push('the page crashed'));
  }

  count(pattern) { return this.lines.filter((l) => pattern.test(l)).length; }

  async waitForLine(pattern, seconds, times = 1) {
    const until = Date.now() + seconds * 1000;
    while (this.count(pattern) < times) {
      if (this.errors.length) throw new Error('console error: ' + this.errors.join(' | '));
      if (Date.now() > until) throw new Error(`no "${pattern}" (x${times}) within ${seconds} s`);
      await this.page.waitForTimeout(100);
    }
  }

  // The page with the query's options, and the test server's promotion
  // catalogue in place of the real one.
  async open(query = '') {
    const params = new URLSearchParams(query.replace(/^\?/, ''));
    if (!params.has('promo-server')) params.set('promo-server', `${this.base}/promo`);
    await this.page.goto(`${this.base}/?${params.toString().replace(/=(&|$)/g, '$1')}`);
  }

  centred(x, y) { return this.layout.centred(x, y); }
  topRight(x, y) { return this.layout.topRight(x, y); }

  // Reloads the page; what it logs from then on is counted afresh.
  async reload() {
    this.lines.length = 0;
    await this.page.reload();
  }

  async tap([x, y], settle = 600) {
    await this.page.touchscreen.tap(x, y);
    await this.page.waitForTimeout(settle);
  }

  // A drag by touch: points in CSS pixels, over `steps` moves; a second
  // finger can press (and lift) on the way.
  async drag(from, to, { steps = 12, secondFinger = null } = {}) {
    const cdp = await this.context.newCDPSession(this.page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    await touch('touchStart', [from]);
    for (let i = 1; i <= steps; ++i) {
      const p = [from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps];
      const points = secondFinger && i >= steps / 3 && i < (2 * steps) / 3 ? [p, secondFinger] : [p];
      await touch('touchMove', points);
      await this.page.waitForTimeout(30);
    }
    await touch('touchEnd', []);
    await cdp.detach();
  }

  // Saves the page as OUT_DIR/DEVICE-CHECK-N-STEP.png. A step `compared`
  // is also compared with the desktop's frame of the same step.
  async shot(step, compared = false) {
    const file = path.join(out, `${this.device.label}-${this.name}-${++this.shots}-${step}.png`);
    const png = await this.page.screenshot({ path: file });
    if (compared) this.frames[step] = png;
    return png;
  }

  // How many different colours the page shows on a coarse grid (from a
  // screenshot: a WebGL canvas keeps no pixels to read back): a blank or
  // one-colour page means nothing was drawn.
  async canvasColours() {
    const png = (await this.page.screenshot()).toString('base64');
    return this.page.evaluate(async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const probe = document.createElement('canvas');
      probe.width = 32;
      probe.height = 18;
      const g = probe.getContext('2d');
      g.drawImage(image, 0, 0, 32, 18);
      const d = g.getImageData(0, 0, 32, 18).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) + ',' + (d[i + 1] >> 4) + ',' + (d[i + 2] >> 4));
      return seen.size;
    }, png);
  }

  async readFile(file) {
    return this.page.evaluate((f) => {
      try { return new TextDecoder().decode(Module.FS.readFile(f)); } catch (e) { return null; }
    }, file);
  }
}

const DataDir = '/home/web_user/.local/share/alphabet-game';
const SceneLoaded = /Plugin Manager: Scene Loaded/;

// The colouring scene lays out its page and tools by the screen's shape: a
// stroke across the house's front (the first page) and Save (the panel's
// bottom right), as fractions of the screen.
function colouringLayout(device) {
  return device.label === 'phone'
    ? { from: [0.36, 0.45], to: [0.50, 0.50], save: [0.9656, 0.818] }
    : { from: [0.26, 0.45], to: [0.45, 0.50], save: [0.9425, 0.817] };
}

// ---------------------------------------------------------------------------
// The checks, each given a fresh page.
const checks = {
  // The splash at game time SplashAt ("?seconds=" stops the game there,
  // leaving that frame on the canvas), then the main screen, drawn at the
  // device's own pixels.
  async mainScreen(g) {
    await g.open(`?seconds=${SplashAt}`);
    await g.waitForLine(/^\[info\] Window /, 20);
    await g.page.waitForTimeout(1000 + SplashAt * 1000);
    await g.shot('splash', true);
    await g.open();
    await g.waitForLine(SceneLoaded, 20, 1);  // the main screen, after the splash
    await g.page.waitForTimeout(1500);
    await g.shot('main-screen', true);
    const size = await g.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio };
    });
    if (Math.abs(size.w - Math.floor(size.cw * size.dpr)) > 1 || Math.abs(size.h - Math.floor(size.ch * size.dpr)) > 1)
      throw new Error(`the canvas is ${size.w}x${size.h}, not its CSS size times the pixel ratio (${JSON.stringify(size)})`);
    if ((await g.canvasColours()) < 4) throw new Error('the main screen looks blank');
  },

  // Play, a swipe through the letters (a second finger lands mid-swipe),
  // then a tap on a letter opens its game screen (the seed picks the
  // desktop's mini-game).
  async selection(g) {
    await g.open(`?seed=${Seed}`);
    await g.waitForLine(SceneLoaded, 20, 1);
    await g.page.waitForTimeout(1000);
    await g.tap(g.centred(640, 440), 2500);
    await g.waitForLine(SceneLoaded, 10, 2);
    await g.shot('selection', true);
    const { width, height } = g.device.viewport;
    const before = await g.page.screenshot();
    await g.drag([width * 0.8, height * 0.55], [width * 0.3, height * 0.55],
                 { secondFinger: [width * 0.5, height * 0.9] });
    await g.page.waitForTimeout(1500);
    await g.shot('swiped', true);
    const after = await g.page.screenshot();
    if (before.equals(after)) throw new Error('the swipe did not move the letters');
    // The letters stand on a page with gaps between them whose places
    // follow the screen's width: a tap in a gap does nothing, so the tap
    // moves on until one lands on a letter.
    const loaded = g.count(SceneLoaded);
    g.facts.letterTaps = [];
    for (const fx of [0.35, 0.5, 0.65, 0.2, 0.8]) {
      g.facts.letterTaps.push(fx);
      await g.tap([width * fx, height * 0.55], 3000);
      if (g.count(SceneLoaded) > loaded) break;
    }
    await g.waitForLine(SceneLoaded, 15, loaded + 1);
    await g.page.waitForTimeout(2000);
    await g.shot('letter-game-screen', true);
    if ((await g.canvasColours()) < 4) throw new Error('the game screen looks blank');
  },

  // Settings, then the parental gate answered by touch (the year 1980)
  // before the privacy page may open; it opens in a new tab.
  async parentalGate(g) {
    await g.open();
    await g.waitForLine(SceneLoaded, 20, 1);
    await g.page.waitForTimeout(1000);
    await g.tap(g.topRight(1190, 90), 1000);
    await g.shot('settings', true);
    await g.tap(g.centred(540, 603), 1000);
    await g.shot('gate', true);
    const popup = g.context.waitForEvent('page', { timeout: 8000 });
    for (const [x, y] of [[413, 420], [753, 527], [640, 527], [867, 527]]) await g.tap(g.centred(x, y), 300);
    await g.waitForLine(/Opening link: .*privacy\.html/, 5);
    const tab = await popup;
    await tab.waitForLoadState();
    if (!/\/pages\/privacy\.html$/.test(tab.url())) throw new Error('the link opened ' + tab.url());
    const opener = await tab.evaluate(() => window.opener === null);
    if (!opener) throw new Error('the new tab can reach the game through window.opener');
    await tab.close();
    await g.shot('after-gate', true);
  },

  // A stroke by touch in the colouring scene, saved; a reload keeps the
  // picture and the settings.
  async colouringAndReload(g) {
    await g.open('?colouring');
    await g.waitForLine(/^\[info\] Window /, 20);
    await g.page.waitForTimeout(4000);
    // The scene lays out its page and tools by the screen's shape: a stroke
    // across the house's front (the first page) and Save (the panel's
    // bottom right), as fractions of the screen.
    const layout = colouringLayout(g.device);
    const at = (point) => g.layout.at(point);
    const blank = await g.shot('colouring', true);
    await g.drag(at(layout.from), at(layout.to), { steps: 16 });
    await g.page.waitForTimeout(800);
    if (blank.equals(await g.page.screenshot())) throw new Error('the stroke painted nothing');
    await g.tap(at(layout.save), 1500);
    await g.shot('coloured', true);
    const picture = `${DataDir}/Paintings/House.png`;
    const saved = await g.page.evaluate((f) => { try { return Module.FS.stat(f).size; } catch (e) { return 0; } }, picture);
    if (!saved) throw new Error('Save wrote no picture');
    await g.page.waitForTimeout(1500);  // the write back to IndexedDB
    const prefsBefore = await g.readFile(`${DataDir}/preferences.json`);
    await g.reload();
    await g.waitForLine(/^\[info\] Window /, 20);
    await g.page.waitForTimeout(1000);
    const kept = await g.page.evaluate((f) => { try { return Module.FS.stat(f).size; } catch (e) { return 0; } }, picture);
    if (kept !== saved) throw new Error(`after a reload the picture is ${kept} bytes, not ${saved}`);
    const prefsAfter = await g.readFile(`${DataDir}/preferences.json`);
    if (prefsBefore !== null && prefsAfter === null) throw new Error('a reload lost the preferences');
    await g.shot('reloaded', true);
  },

  // Music turned off in the settings by touch stays off after a reload.
  async settingsKept(g) {
    await g.open();
    await g.waitForLine(SceneLoaded, 20, 1);
    await g.page.waitForTimeout(1000);
    const prefs = `${DataDir}/preferences.json`;
    const before = await g.readFile(prefs);
    await g.tap(g.topRight(1190, 90), 1000);
    await g.tap(g.centred(499, 199), 1500);  // the Music switch
    await g.shot('music-off', true);
    const changed = await g.readFile(prefs);
    if (changed === null || changed === before) throw new Error('turning music off saved nothing');
    await g.reload();
    await g.waitForLine(SceneLoaded, 20, 1);
    const kept = await g.readFile(prefs);
    if (kept !== changed) throw new Error(`after a reload the preferences are ${kept}, not ${changed}`);
    await g.page.waitForTimeout(1000);
    await g.tap(g.topRight(1190, 90), 1000);
    await g.shot('settings-after-reload', true);
  },

  // After one visit, the page opens again with no network.
  async offline(g) {
    await g.open();
    await g.waitForLine(SceneLoaded, 20, 1);
    await g.page.evaluate(() => navigator.serviceWorker.ready);
    await g.page.waitForTimeout(1000);
    await g.context.setOffline(true);
    g.offline = true;
    await g.reload();
    await g.waitForLine(SceneLoaded, 20, 1);
    await g.page.waitForTimeout(1000);
    await g.shot('offline', true);
    if ((await g.canvasColours()) < 4) throw new Error('the offline page looks blank');
  },

  // Where the browser wants a tap before sound, the page waits for one (the
  // splash included), then the game starts and asks for full screen. (A
  // headless browser never blocks sound: "?tap" makes the page wait as if.)
  async tapToPlay(g) {
    await g.open('?tap');
    await g.page.waitForTimeout(2000);
    const waiting = await g.page.evaluate(() => document.getElementById('status').textContent);
    if (waiting !== 'Tap to play') throw new Error(`the page shows "${waiting}" before a tap`);
    if (g.count(/^\[info\] Window /)) throw new Error('the game started before a tap');
    await g.shot('tap-to-play');
    const { width, height } = g.device.viewport;
    await g.tap([width / 2, height / 2], 500);
    await g.waitForLine(SceneLoaded, 20, 1);
    const full = await g.page.evaluate(() => document.fullscreenElement !== null);
    if (!full) throw new Error('the first tap did not ask for full screen');
    await g.page.waitForTimeout(1500);
    await g.shot('started', true);
  },

  // The game's own bots play letter A from the main screen to its end (the
  // seed makes their choices the desktop's), which leaves the next letter's
  // game screen on the canvas.
  async autoplay(g) {
    await g.open(`?autoplay=A&seed=${Seed}`);
    await g.waitForLine(/^Autoplay: (letters|stopped)/, 400);
    const summary = g.lines.find((l) => /^Autoplay: /.test(l));
    if (!/^Autoplay: letters A \(1\)/.test(summary)) throw new Error(summary);
    await g.shot('autoplay-end', true);
  },

  // An idle screen lets the browser's animation frames go (the game ticks
  // from a timer then), and a tap brings them back at once and is played:
  // Play still opens the letters.
  async idlePacing(g) {
    await g.page.addInitScript(() => {
      const request = window.requestAnimationFrame.bind(window);
      window.animationFramesAsked = 0;
      window.requestAnimationFrame = (f) => { ++window.animationFramesAsked; return request(f); };
    });
    await g.open();
    await g.waitForLine(SceneLoaded, 20, 1);
    const asked = () => g.page.evaluate(() => window.animationFramesAsked);
    let idle = false;
    for (let i = 0; i < 20 && !idle; ++i) {
      const from = await asked();
      await g.page.waitForTimeout(1000);
      idle = (await asked()) - from <= 2;
    }
    if (!idle) throw new Error('the still main screen asks for every animation frame');
    const before = await asked();
    await g.page.touchscreen.tap(...g.centred(640, 440));
    const woken = await asked();
    if (woken === before) throw new Error('the tap did not bring the animation frames back');
    await g.page.waitForTimeout(300);
    if ((await asked()) - woken < 10) throw new Error('the game is not on every animation frame after a tap');
    await g.waitForLine(SceneLoaded, 10, 2);
    await g.shot('letters-after-idle');
  },

  // A promotion catalogue larger than the game takes fails with the
  // desktop's words (the desktop program's own line against the same server
  // when DESKTOP_GAME names it), and its download stops there, whether the
  // server announced its length or not.
  async oversizedDownload(g) {
    const failed = /^\[error\] More apps: the download of the catalogue failed/;
    for (const prefix of ['big-promo', 'big-promo-unannounced']) {
      const server = `${g.base}/${prefix}`;
      let expected = '[error] More apps: the download of the catalogue failed (response larger than ' +
        'the limit of 1048576 bytes); the cache is kept';
      if (process.env.DESKTOP_GAME) {
        const data = fs.mkdtempSync(path.join(os.tmpdir(), 'alphabet-web-oversized-'));
        const log = await new Promise((resolve, reject) => {
          // A window on the offscreen driver keeps to the real clock, which the download needs.
          const run = childProcess.spawn(process.env.DESKTOP_GAME,
            ['--seconds', '4', '--promo-server', server, '--data-dir', data],
            { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
          let text = '';
          run.stdout.on('data', (d) => { text += d; });
          run.stderr.on('data', (d) => { text += d; });
          run.on('error', reject);
          run.on('close', () => resolve(text));
        });
        fs.rmSync(data, { recursive: true, force: true });
        const line = log.split('\n').find((l) => failed.test(l));
        if (!line) throw new Error(`the desktop program reported no failed catalogue from ${prefix}`);
        if (oversized.ended) throw new Error(`the desktop program read all of ${prefix}'s catalogue`);
        expected = line.trim();
      }
      const from = g.lines.length;
      await g.open(`?promo-server=${encodeURIComponent(server)}`);
      const until = Date.now() + 20000;
      while (!g.lines.slice(from).some((l) => failed.test(l))) {
        if (Date.now() > until) throw new Error(`no failed catalogue from ${prefix}`);
        await g.page.waitForTimeout(100);
      }
      const line = g.lines.slice(from).find((l) => failed.test(l));
      if (line !== expected) throw new Error(`the page says "${line}", the desktop "${expected}"`);
      await g.page.waitForTimeout(1000);
      if (!oversized.hungUp || oversized.ended || oversized.sent > 2 * 1024 * 1024)
        throw new Error(`the download went on: ${oversized.sent} bytes sent (${JSON.stringify(oversized)})`);
      // The failure was expected: it is no error of this check.
      g.errors = g.errors.filter((e) => !failed.test(e));
      await g.page.goto('about:blank');
    }
  },
};

// ---------------------------------------------------------------------------
// The desktop's frames of the same steps. For each check, the headless runs
// of the desktop program that repeat its steps at the canvas's pixel size:
// the same taps and drags (in device pixels) at the game times the page's
// waits come to, and a screenshot of each step the check compares. Runs of
// one check share a data folder, in order (a reload is the next run). Runs
// with the same options and input are made once, with all their shots.
//
// The desktop's splash plays its 2.5 s video; its main screen has loaded,
// faded in, at this game time. The page's splash has no video, so its
// waits count from its own "Scene Loaded" line instead.
const MainLoaded = 3.1;
// The seed of both sides' random choices (mini-games, the bots' moves).
const Seed = 1;
// The splash's moment compared: late in its title animation, when only the
// cloud still drifts (the page draws the title live, the desktop plays the
// video rendered from the same animation).
const SplashAt = 2.3;
// A shot at the end of a run that ends by itself (the autoplay's).
const AtEnd = 'end';

const tap = (layout, point, at) => ['--tap', `${layout.pixels(point)}@${at}`];
const drag = (layout, from, to, at, length) =>
  ['--drag', `${layout.pixels(from)},${layout.pixels(to)}@${at}+${length}`];

const desktopRuns = {
  mainScreen: () => [{ shots: { splash: SplashAt, 'main-screen': MainLoaded + 1.5 } }],

  // The letter taps as the page's: 3 s apart, the last one opening a letter.
  selection: (l, facts) => {
    const t = MainLoaded + 1;
    const letters = facts.letterTaps.flatMap((fx, i) => tap(l, l.at([fx, 0.55]), t + 4.8 + 3 * i));
    return [{
      args: ['--seed', String(Seed)],
      input: [...tap(l, l.centred(640, 440), t),
              ...drag(l, l.at([0.8, 0.55]), l.at([0.3, 0.55]), t + 2.7, 0.45), ...letters],
      shots: { selection: t + 2.6, swiped: t + 4.7,
               'letter-game-screen': t + 4.8 + 3 * (facts.letterTaps.length - 1) + 5 },
    }];
  },

  parentalGate: (l) => {
    const t = MainLoaded + 1;
    const year = [[413, 420], [753, 527], [640, 527], [867, 527]]
      .flatMap(([x, y], i) => tap(l, l.centred(x, y), t + 2.1 + 0.35 * i));
    return [{
      input: [...tap(l, l.topRight(1190, 90), t), ...tap(l, l.centred(540, 603), t + 1.05), ...year],
      shots: { settings: t + 1, gate: t + 2.05, 'after-gate': t + 5 },
    }];
  },

  colouringAndReload: (l) => {
    const layout = colouringLayout(l.device);
    return [{
      args: ['--colouring'],
      input: [...drag(l, l.at(layout.from), l.at(layout.to), 4.1, 0.6),
              ...tap(l, l.at(layout.save), 5.5)],
      shots: { colouring: 4, coloured: 7 },
    }, { args: ['--colouring'], shots: { reloaded: 1 } }];
  },

  settingsKept: (l) => {
    const t = MainLoaded + 1;
    const settings = l.topRight(1190, 90);
    return [{
      input: [...tap(l, settings, t), ...tap(l, l.centred(499, 199), t + 1)],
      shots: { 'music-off': t + 2.5 },
    }, { input: tap(l, settings, t), shots: { 'settings-after-reload': t + 1 } }];
  },

  offline: () => [{ shots: { offline: MainLoaded + 1 } }],
  tapToPlay: () => [{ shots: { started: MainLoaded + 1.5 } }],
  autoplay: () => [{ args: ['--autoplay', 'A', '--seed', String(Seed)], shots: { 'autoplay-end': AtEnd } }],
};

// How far a step's screenshot may differ from the desktop's frame: the root
// mean square difference of the two scaled down to CompareWidth pixels
// wide, 0 to 1.
const CompareWidth = 64;
const Tolerance = 0.01;
// How sharp a page's screenshot must be beside the desktop's frame.
const Sharpness = 0.85;

// Makes the desktop's frames for the checks that ran (name -> facts) on one
// device, with the page's promotion server: step -> PNG file.
async function makeDesktopFrames(game, device, ran, promoServer) {
  const layout = new Layout(device);
  const [w, h] = layout.pixelSize();
  // Sequences of runs; a lone run with the same options and input as
  // another is made once with both shot lists.
  const sequences = [];
  const lone = new Map();
  for (const [name, facts] of ran) {
    if (!desktopRuns[name]) continue;
    const runs = desktopRuns[name](layout, facts).map((r) => ({ args: [], input: [], ...r, shots: { ...r.shots } }));
    const key = runs.length === 1 ? JSON.stringify([runs[0].args, runs[0].input]) : null;
    if (key && lone.has(key)) Object.assign(lone.get(key).shots, runs[0].shots);
    else {
      if (key) lone.set(key, runs[0]);
      sequences.push({ name, runs });
    }
  }
  const frames = {};
  for (const { name, runs } of sequences) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'web-desktop-'));
    try {
      for (const [i, run] of runs.entries()) {
        const times = Object.values(run.shots);
        const shots = Object.entries(run.shots).flatMap(([step, at]) => {
          frames[step] = path.join(out, `${device.label}-desktop-${step}.png`);
          return ['--screenshot', frames[step], '--at', String(at === AtEnd ? 86400 : at)];
        });
        const seconds = times.includes(AtEnd) ? [] : ['--seconds', String(Math.max(...times) + 0.1)];
        await runDesktop(game, ['--headless', '--size', `${w}x${h}`, ...seconds,
          '--data-dir', path.join(work, 'data'), '--promo-server', promoServer,
          ...run.args, ...run.input, ...shots], path.join(out, `${device.label}-desktop-${name}-${i + 1}.txt`));
      }
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  }
  return frames;
}

// Runs the desktop program with `args`, its output into `log`; throws when it
// fails. Asynchronous, as the promotion server answers from this process.
function runDesktop(game, args, log) {
  return new Promise((resolve, reject) => {
    const output = fs.openSync(log, 'w');
    const run = childProcess.spawn(game, args, {
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
      stdio: ['ignore', output, output],
    });
    run.on('error', reject);
    run.on('exit', (code) => {
      fs.closeSync(output);
      if (code === 0) resolve();
      else reject(new Error(`the desktop's run exited with ${code}: see ${log}`));
    });
  });
}

// How a page's screenshot compares with the desktop's frame, both cut to
// the part they share (the canvas is at the page's top left; the page's
// screenshot rounds its size up): the root mean square difference of the
// two scaled down to CompareWidth pixels wide (0 to 1), and how sharp the
// page is beside the desktop, as the ratio of the mean squared differences
// of neighbouring pixels, across rows and along them (a picture the browser
// stretches by a fraction of a pixel spreads each edge over two pixels:
// well under 1).
async function difference(page, web, desktop) {
  return page.evaluate(async ([x, y, width]) => {
    const decode = async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      return image;
    };
    const [a, b] = [await decode(x), await decode(y)];
    const w = Math.min(a.width, b.width);
    const h = Math.min(a.height, b.height);
    const pixels = (image) => {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, w, h).data;
    };
    // Scaled down by averaging each cell's pixels (a browser's own scaling
    // samples a few, so a shift of one pixel could change a cell whole).
    const th = Math.max(1, Math.round(width * h / w));
    const thumbnail = (d) => {
      const sums = new Float64Array(width * th * 3);
      const counts = new Float64Array(width * th);
      for (let row = 0; row < h; ++row) {
        const cy = Math.floor(row * th / h);
        for (let col = 0; col < w; ++col) {
          const cell = cy * width + Math.floor(col * width / w);
          const i = (row * w + col) * 4;
          for (let k = 0; k < 3; ++k) sums[cell * 3 + k] += d[i + k];
          ++counts[cell];
        }
      }
      return sums.map((v, i) => v / counts[Math.floor(i / 3)]);
    };
    const edges = (d) => {
      let across = 0, along = 0;
      for (let row = 0; row + 1 < h; ++row)
        for (let col = 0; col + 1 < w; ++col) {
          const i = (row * w + col) * 4;
          for (let k = 0; k < 3; ++k) {
            across += (d[i + k] - d[i + w * 4 + k]) ** 2;
            along += (d[i + k] - d[i + 4 + k]) ** 2;
          }
        }
      return [across, along];
    };
    const [pa, pb] = [pixels(a), pixels(b)];
    const [ta, tb] = [thumbnail(pa), thumbnail(pb)];
    let sum = 0;
    for (let i = 0; i < ta.length; ++i) sum += ((ta[i] - tb[i]) / 255) ** 2;
    // A floor of one grey level per pixel keeps flat frames (a plain sky)
    // from giving ratios of noise.
    const floor = w * h * 3;
    const [aa, al] = edges(pa);
    const [ba, bl] = edges(pb);
    return { rms: Math.sqrt(sum / ta.length), across: (aa + floor) / (ba + floor),
             along: (al + floor) / (bl + floor) };
  }, [web.toString('base64'), desktop.toString('base64'), CompareWidth]);
}

// Compares each step the checks saved (name -> { step -> PNG }) with the
// desktop's frame of it; the number of steps that differ too much.
async function compareWithDesktop(browser, device, ran, promoServer) {
  const game = process.env.DESKTOP_GAME;
  if (!game) return 0;
  let desktop;
  try {
    desktop = await makeDesktopFrames(game, device, [...ran].map(([name, g]) => [name, g.facts]), promoServer);
  } catch (e) {
    console.log(`FAIL ${device.label} the desktop's frames: ${e.message}`);
    return 1;
  }
  const page = await browser.newPage();
  let failed = 0;
  for (const [name, g] of ran) {
    for (const [step, png] of Object.entries(g.frames)) {
      if (!desktop[step] || !fs.existsSync(desktop[step])) {
        ++failed;
        console.log(`FAIL ${device.label} ${name} ${step}: no desktop frame of this step`);
        continue;
      }
      const d = await difference(page, png, fs.readFileSync(desktop[step]));
      const sharp = Math.min(d.across, d.along);
      const ok = d.rms <= Tolerance && sharp >= Sharpness;
      if (!ok) ++failed;
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${device.label} ${name} ${step} as on the desktop: ` +
                  `differs by ${d.rms.toFixed(4)} (at most ${Tolerance}), edges ` +
                  `${d.across.toFixed(2)} across and ${d.along.toFixed(2)} along rows (at least ${Sharpness})`);
    }
  }
  await page.close();
  return failed;
}

// ---------------------------------------------------------------------------
async function main() {
  const server = await startServer();
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    // WebGL on the CPU (no GPU on a build machine); sound allowed from the
    // start, as after a tap.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required'],
  });
  let failed = 0;
  for (const [label, device] of Object.entries(devices)) {
    if (onlyDevice && label !== onlyDevice) continue;
    const ran = new Map();  // check -> its page, for the comparison with the desktop
    for (const [name, check] of Object.entries(checks)) {
      if (only && name !== only) continue;
      const context = await browser.newContext({ ...device, isMobile: true, hasTouch: true });
      const g = new GamePage(context, await context.newPage(), { ...device, label }, name);
      g.base = `${base}`;
      const from = Date.now();
      try {
        await check(g);
        if (g.errors.length) throw new Error('console error: ' + g.errors.join(' | '));
        console.log(`ok   ${label} ${name} (${((Date.now() - from) / 1000).toFixed(1)} s)`);
        ran.set(name, g);
      } catch (e) {
        ++failed;
        console.log(`FAIL ${label} ${name}: ${e.message}`);
        await g.shot('failed').catch(() => {});
        fs.writeFileSync(path.join(out, `${label}-${name}-console.txt`), g.lines.join('\n'));
      }
      await context.close();
    }
    failed += await compareWithDesktop(browser, { ...device, label }, ran, `${base}/promo`);
  }
  await browser.close();
  server.close();
  if (failed) console.log(`${failed} check(s) failed; screenshots and logs in ${out}`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
