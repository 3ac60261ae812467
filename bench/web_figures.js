// The web build's figures, in headless Chromium without a GPU (WebGL on its
// software rasteriser), the page served from 127.0.0.1:
//   - the download: every file of the site, raw, gzip -9 and brotli;
//   - the first screen: from the start of the page's load to the splash's
//     window (its first frame follows), and to the main screen's scene
//     after the splash (phone size), median of RUNS fresh loads;
//   - idle CPU: the main thread's busy share on the still main screen,
//     median of RUNS loads;
//   - frames a second in each mini-game at 1280x720, played by its bot.
//
//     node bench/web_figures.js build-web/site [RUNS]    (bench/web_figures.sh)
//   - what a frame costs with partial redraws on and off, in three games.
//
//     ONLY=idle node bench/web_figures.js build-web/site 5     # the idle figure only
//     ONLY=redraw node bench/web_figures.js build-web/site 3   # idle and the frame costs
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require(path.join(__dirname, '..', 'tests', 'web', 'node_modules', 'playwright-core'));

const site = path.resolve(process.argv[2] || 'build-web/site');
const runs = Number(process.argv[3] || 3);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

function files(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? files(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

// CPU seconds used so far by every descendant of a process (Linux /proc):
// of this script, the browser's processes, so that those besides the
// page's (the GPU process that composites each frame, the audio service)
// count too.
function treeCpuSeconds(root) {
  const parent = new Map();
  const cpu = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8'); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(name), Number(fields[1]));
    cpu.set(Number(name), Number(fields[11]) + Number(fields[12]));
  }
  let ticks = 0;
  for (const [pid, used] of cpu) {
    if (pid === root) continue;
    for (let p = pid; p > 1; p = parent.get(p)) {
      if (p === root) { ticks += used; break; }
      if (!parent.has(p)) break;
    }
  }
  return ticks / 100;  // USER_HZ
}

function sizes() {
  let raw = 0, gz = 0, br = 0;
  const rows = [];
  for (const f of files(site)) {
    const data = fs.readFileSync(f);
    const g = zlib.gzipSync(data, { level: 9 }).length;
    const b = zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += data.length; gz += g; br += b;
    rows.push([path.relative(site, f), data.length, g, b]);
  }
  rows.sort((a, b) => b[1] - a[1]);
  const mb = (n) => (n / 1e6).toFixed(2);
  console.log('== download (MB): raw, gzip -9, brotli 11');
  for (const [name, r, g, b] of rows.slice(0, 6)) console.log(`${name.padEnd(28)} ${mb(r).padStart(7)} ${mb(g).padStart(7)} ${mb(b).padStart(7)}`);
  console.log(`${'whole site'.padEnd(28)} ${mb(raw).padStart(7)} ${mb(gz).padStart(7)} ${mb(br).padStart(7)}`);
}

function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (url.pathname.startsWith('/promo/')) { res.writeHead(404); res.end(); return; }
    let file = path.normalize(path.join(site, decodeURIComponent(url.pathname)));
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    if (!file.startsWith(site) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(fs.readFileSync(file));
  });
  // PORT picks the port (any free one when not given).
  return new Promise((resolve) => server.listen(Number(process.env.PORT || 0), '127.0.0.1', () => resolve(server)));
}

async function main() {
  if (!process.env.ONLY) sizes();
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const phone = { viewport: { width: 914, height: 411 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
  // The promotion server is absent: the game goes without its panel.
  const query = `promo-server=${encodeURIComponent(base + '/promo')}`;

  const only = process.env.ONLY || '';
  const firsts = [];
  const mains = [];
  const idles = [];
  const wholes = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    // The splash is the first screen; its window opens just before its
    // first frame. The main screen follows once the splash has played.
    let opened = 0;
    const seen = new Promise((resolve) => page.on('console', (m) => {
      if (!opened && /^\[info\] Window \d+x\d+/.test(m.text())) opened = Date.now();
      if (/Scene Loaded/.test(m.text())) resolve(Date.now());
    }));
    await page.goto(`${base}/?${query}`);
    const loaded = await seen;
    const main = await page.evaluate(() => performance.now());
    firsts.push(main - (loaded - opened));
    mains.push(main);
    // Idle: the still main screen, after it has settled.
    await page.waitForTimeout(5000);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const a = await metric();
    const cpuFrom = treeCpuSeconds(process.pid);
    await page.waitForTimeout(10000);
    const b = await metric();
    const cpuTo = treeCpuSeconds(process.pid);
    idles.push(100 * (b.TaskDuration - a.TaskDuration) / (b.Timestamp - a.Timestamp));
    wholes.push(100 * (cpuTo - cpuFrom) / (b.Timestamp - a.Timestamp));
    await context.close();
  }
  const percents = (xs) => `median ${median(xs).toFixed(2)} of ${runs} (${xs.map((t) => t.toFixed(2)).join(', ')})`;
  console.log(`== idle main screen (phone size, music playing), % of a core: the page's main thread busy ${percents(idles)}`);
  console.log(`   the whole browser (every process) ${percents(wholes)}`);
  if (only === 'idle') {
    await browser.close();
    server.close();
    return;
  }
  if (only !== 'redraw') await timesAndRates(browser, base, query, firsts, mains);
  await frameCosts(browser, base, query);
  await browser.close();
  server.close();
}

// A page at 1280x720 playing one mini-game by its bot; null when not wanted.
async function playing(browser, base, query, game, extra, onLine) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  if (onLine) page.on('console', (m) => onLine(m.text()));
  await page.goto(`${base}/?${query}&start-letter=A&game=${game}&autoplay=A${extra}`);
  await page.waitForTimeout(4000);
  return { context, page };
}

// What a frame costs with partial redraws on and with every changed frame
// redrawn whole (?full-redraw), the bot playing: the game's frame callback
// on the page's main thread (its WebGL calls included; the browser's GPU
// process draws them after), and the whole browser's CPU (every process,
// the drawing on the software rasteriser included), over 6 s.
async function frameCosts(browser, base, query) {
  console.log(`== frame cost at 1280x720, bot playing, partial redraws on / off (?full-redraw), median of ${runs}`);
  for (const game of ['TracingGame_0', 'UpperTappingGame_1', 'SortingGame_0&seed=5']) {
    for (const extra of ['', '&full-redraw']) {
      const p50s = [], p90s = [], cpus = [], rates = [];
      for (let i = 0; i < runs; ++i) {
        const { context, page } = await playing(browser, base, query, game, extra);
        await page.evaluate(() => {
          window.frameTimes = [];
          let start = 0;
          Module.preMainLoop = () => { start = performance.now(); };
          Module.postMainLoop = () => { window.frameTimes.push(performance.now() - start); };
        });
        const cpuFrom = treeCpuSeconds(process.pid);
        const from = Date.now();
        await page.waitForTimeout(6000);
        const cpuTo = treeCpuSeconds(process.pid);
        const seconds = (Date.now() - from) / 1000;
        const times = await page.evaluate(() => window.frameTimes.sort((a, b) => a - b));
        p50s.push(times[Math.floor(times.length / 2)]);
        p90s.push(times[Math.floor(times.length * 0.9)]);
        cpus.push(100 * (cpuTo - cpuFrom) / seconds);
        rates.push(times.length / seconds);
        await context.close();
      }
      const name = `${game}${extra ? ' full' : ' partial'}`;
      console.log(`${name.padEnd(34)} frame ms p50 ${median(p50s).toFixed(2)} p90 ${median(p90s).toFixed(2)}; ` +
        `${median(rates).toFixed(1)} game frames/s; whole browser ${median(cpus).toFixed(0)} % of a core ` +
        `(p50s ${p50s.map((t) => t.toFixed(2)).join(', ')}; cpu ${cpus.map((t) => t.toFixed(0)).join(', ')})`);
    }
  }
}

async function timesAndRates(browser, base, query, firsts, mains) {
  const list = (xs) => `median ${median(xs).toFixed(0)} of ${runs} (${xs.map((t) => t.toFixed(0)).join(', ')})`;
  console.log(`== first screen (phone size, from the start of the load to the splash's window), ms: ${list(firsts)}`);
  console.log(`== main screen (phone size, from the start of the load, after the splash), ms: ${list(mains)}`);

  console.log('== frames a second per mini-game at 1280x720 (bot playing), median of ' + runs);
  const games = ['UpperTappingGame_0', 'UpperTappingGame_1', 'TracingGame_0', 'UpperObjectGame_0&seed=5',
    'UpperObjectGame_0&seed=1', 'UpperObjectGame_0&seed=3', 'UpperObjectGame_0&seed=4',
    'SortingGame_0&seed=5', 'SortingGame_0&seed=1', 'SortingGame_0&seed=4'];
  for (const game of games) {
    const rates = [];
    let name = game;
    for (let i = 0; i < runs; ++i) {
      const { context, page } = await playing(browser, base, query, game, '', (text) => {
        const found = /Autoplay: ([a-z -]+) on letter A$/.exec(text);
        if (found) name = found[1];
      });
      rates.push(await page.evaluate(() => new Promise((resolve) => {
        let frames = 0;
        const from = performance.now();
        const tick = () => {
          ++frames;
          if (performance.now() - from < 6000) requestAnimationFrame(tick);
          else resolve(frames / ((performance.now() - from) / 1000));
        };
        requestAnimationFrame(tick);
      })));
      await context.close();
    }
    console.log(`${name.padEnd(24)} ${median(rates).toFixed(1)} fps (${rates.map((r) => r.toFixed(1)).join(', ')})`);
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
