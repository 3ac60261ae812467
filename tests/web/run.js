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
// the desktop build's program, the main screen and the colouring scene are
// also compared with the desktop's own frame at the same pixel size.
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

  async shot(step) {
    const file = path.join(out, `${this.device.label}-${this.name}-${++this.shots}-${step}.png`);
    await this.page.screenshot({ path: file });
    return file;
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

  // Compares the page with the desktop program's headless frame of the same
  // screen at the canvas's pixel size (after `seconds` of game time with
  // `args`): the root mean square difference of the two, scaled down to 64
  // pixels wide, must stay within `tolerance` (0 to 1). Nothing without
  // DESKTOP_GAME.
  async compareWithDesktop(step, seconds, args = [], tolerance = 0.02) {
    const game = process.env.DESKTOP_GAME;
    if (!game) return;
    const { w, h } = await this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height };
    });
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'web-desktop-'));
    const file = path.join(out, `${this.device.label}-${this.name}-desktop-${step}.png`);
    try {
      childProcess.execFileSync(game, ['--headless', '--size', `${w}x${h}`, '--seconds', String(seconds + 0.1),
        '--screenshot', file, '--at', String(seconds), '--data-dir', path.join(work, 'data'), ...args],
      { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
    const page = (await this.page.screenshot()).toString('base64');
    const desktop = fs.readFileSync(file).toString('base64');
    const difference = await this.page.evaluate(async ([a, b]) => {
      const grid = async (data) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + data;
        await image.decode();
        const c = document.createElement('canvas');
        c.width = 64;
        c.height = Math.max(1, Math.round(64 * image.height / image.width));
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0, c.width, c.height);
        return g.getImageData(0, 0, c.width, c.height).data;
      };
      const [x, y] = [await grid(a), await grid(b)];
      if (x.length !== y.length) return 1;
      let sum = 0;
      for (let i = 0; i < x.length; i += 4)
        for (let k = 0; k < 3; ++k) sum += ((x[i + k] - y[i + k]) / 255) ** 2;
      return Math.sqrt(sum / (x.length / 4 * 3));
    }, [page, desktop]);
    if (difference > tolerance)
      throw new Error(`${step} differs from the desktop's frame by ${difference.toFixed(3)} (at most ${tolerance})`);
  }

  async readFile(file) {
    return this.page.evaluate((f) => {
      try { return new TextDecoder().decode(Module.FS.readFile(f)); } catch (e) { return null; }
    }, file);
  }
}

const DataDir = '/home/web_user/.local/share/alphabet-game';
const SceneLoaded = /Plugin Manager: Scene Loaded/;

// ---------------------------------------------------------------------------
// The checks, each given a fresh page.
const checks = {
  // The splash, then the main screen, drawn at the device's own pixels.
  async mainScreen(g) {
    await g.open();
    await g.waitForLine(SceneLoaded, 20, 1);  // the main screen, after the splash
    await g.page.waitForTimeout(1500);
    await g.shot('main-screen');
    const size = await g.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio };
    });
    if (Math.abs(size.w - Math.floor(size.cw * size.dpr)) > 1 || Math.abs(size.h - Math.floor(size.ch * size.dpr)) > 1)
      throw new Error(`the canvas is ${size.w}x${size.h}, not its CSS size times the pixel ratio (${JSON.stringify(size)})`);
    if ((await g.canvasColours()) < 4) throw new Error('the main screen looks blank');
    await g.compareWithDesktop('main-screen', 5);
  },

  // Play, a swipe through the letters (a second finger lands mid-swipe),
  // then a tap on a letter opens its game screen.
  async selection(g) {
    await g.open();
    await g.waitForLine(SceneLoaded, 20, 1);
    await g.page.waitForTimeout(1000);
    await g.tap(g.centred(640, 440), 2500);
    await g.waitForLine(SceneLoaded, 10, 2);
    await g.shot('selection');
    const { width, height } = g.device.viewport;
    const before = await g.page.screenshot();
    await g.drag([width * 0.8, height * 0.55], [width * 0.3, height * 0.55],
                 { secondFinger: [width * 0.5, height * 0.9] });
    await g.page.waitForTimeout(1500);
    await g.shot('swiped');
    const after = await g.page.screenshot();
    if (before.equals(after)) throw new Error('the swipe did not move the letters');
    // The letters stand on a page with gaps between them whose places
    // follow the screen's width: a tap in a gap does nothing, so the tap
    // moves on until one lands on a letter.
    const loaded = g.count(SceneLoaded);
    for (const fx of [0.35, 0.5, 0.65, 0.2, 0.8]) {
      await g.tap([width * fx, height * 0.55], 3000);
      if (g.count(SceneLoaded) > loaded) break;
    }
    await g.waitForLine(SceneLoaded, 15, loaded + 1);
    await g.page.waitForTimeout(2000);
    await g.shot('letter-game-screen');
    if ((await g.canvasColours()) < 4) throw new Error('the game screen looks blank');
  },

  // Settings, then the parental gate answered by touch (the year 1980)
  // before the privacy page may open; it opens in a new tab.
  async parentalGate(g) {
    await g.open();
    await g.waitForLine(SceneLoaded, 20, 1);
    await g.page.waitForTimeout(1000);
    await g.tap(g.topRight(1190, 90), 1000);
    await g.shot('settings');
    await g.tap(g.centred(540, 603), 1000);
    await g.shot('gate');
    const popup = g.context.waitForEvent('page', { timeout: 8000 });
    for (const [x, y] of [[413, 420], [753, 527], [640, 527], [867, 527]]) await g.tap(g.centred(x, y), 300);
    await g.waitForLine(/Opening link: .*privacy\.html/, 5);
    const tab = await popup;
    await tab.waitForLoadState();
    if (!/\/pages\/privacy\.html$/.test(tab.url())) throw new Error('the link opened ' + tab.url());
    const opener = await tab.evaluate(() => window.opener === null);
    if (!opener) throw new Error('the new tab can reach the game through window.opener');
    await tab.close();
    await g.shot('after-gate');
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
    const layout = g.device.label === 'phone'
      ? { from: [0.36, 0.45], to: [0.50, 0.50], save: [0.9656, 0.818] }
      : { from: [0.26, 0.45], to: [0.45, 0.50], save: [0.9425, 0.817] };
    const at = ([fx, fy]) => [fx * g.device.viewport.width, fy * g.device.viewport.height];
    await g.compareWithDesktop('colouring', 1.5, ['--colouring']);
    const blank = await g.page.screenshot();
    await g.drag(at(layout.from), at(layout.to), { steps: 16 });
    await g.page.waitForTimeout(800);
    if (blank.equals(await g.page.screenshot())) throw new Error('the stroke painted nothing');
    await g.tap(at(layout.save), 1500);
    await g.shot('coloured');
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
    await g.shot('reloaded');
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
    await g.shot('music-off');
    const changed = await g.readFile(prefs);
    if (changed === null || changed === before) throw new Error('turning music off saved nothing');
    await g.reload();
    await g.waitForLine(SceneLoaded, 20, 1);
    const kept = await g.readFile(prefs);
    if (kept !== changed) throw new Error(`after a reload the preferences are ${kept}, not ${changed}`);
    await g.page.waitForTimeout(1000);
    await g.tap(g.topRight(1190, 90), 1000);
    await g.shot('settings-after-reload');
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
    await g.shot('offline');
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
    await g.shot('started');
  },

  // The game's own bots play letter A from the main screen to its end.
  async autoplay(g) {
    await g.open('?autoplay=A');
    await g.waitForLine(/^Autoplay: (letters|stopped)/, 400);
    const summary = g.lines.find((l) => /^Autoplay: /.test(l));
    if (!/^Autoplay: letters A \(1\)/.test(summary)) throw new Error(summary);
    await g.shot('autoplay-end');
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
      } catch (e) {
        ++failed;
        console.log(`FAIL ${label} ${name}: ${e.message}`);
        await g.shot('failed').catch(() => {});
        fs.writeFileSync(path.join(out, `${label}-${name}-console.txt`), g.lines.join('\n'));
      }
      await context.close();
    }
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
