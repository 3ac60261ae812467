// The web build's figures, in headless Chromium without a GPU (WebGL on its
// software rasteriser), the page served from 127.0.0.1:
//   - the download: every file of the site, raw, gzip -9 and brotli;
//   - the first screen: from the start of the page's load to the main
//     screen's scene (phone size), median of RUNS fresh loads;
//   - idle CPU: the main thread's busy share on the still main screen;
//   - frames a second in each mini-game at 1280x720, played by its bot.
//
//     node bench/web_figures.js build-web/site [RUNS]    (bench/web_figures.sh)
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
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function main() {
  sizes();
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const phone = { viewport: { width: 914, height: 411 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
  // The promotion server is absent: the game goes without its panel.
  const query = `promo-server=${encodeURIComponent(base + '/promo')}`;

  const firsts = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const seen = new Promise((resolve) => page.on('console', (m) => {
      if (/Scene Loaded/.test(m.text())) resolve();
    }));
    await page.goto(`${base}/?${query}`);
    await seen;
    firsts.push(await page.evaluate(() => performance.now()));
    if (i === runs - 1) {
      // Idle: the still main screen, after it has settled.
      await page.waitForTimeout(5000);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
      const a = await metric();
      await page.waitForTimeout(10000);
      const b = await metric();
      const busy = (b.TaskDuration - a.TaskDuration) / (b.Timestamp - a.Timestamp);
      console.log(`== idle main screen (phone size): main thread busy ${(busy * 100).toFixed(2)} % of a core`);
    }
    await context.close();
  }
  console.log(`== first screen (phone size, from the start of the load to the main screen), ms: median ${median(firsts).toFixed(0)} of ${runs} (${firsts.map((t) => t.toFixed(0)).join(', ')})`);

  console.log('== frames a second per mini-game at 1280x720 (bot playing), median of ' + runs);
  const games = ['UpperTappingGame_0', 'UpperTappingGame_1', 'TracingGame_0', 'UpperObjectGame_0&seed=5',
    'UpperObjectGame_0&seed=1', 'UpperObjectGame_0&seed=3', 'UpperObjectGame_0&seed=4',
    'SortingGame_0&seed=5', 'SortingGame_0&seed=1', 'SortingGame_0&seed=4'];
  for (const game of games) {
    const rates = [];
    let name = game;
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
      const page = await context.newPage();
      page.on('console', (m) => {
        const found = /Autoplay: ([a-z -]+) on letter A$/.exec(m.text());
        if (found) name = found[1];
      });
      await page.goto(`${base}/?${query}&start-letter=A&game=${game}&autoplay=A`);
      await page.waitForTimeout(4000);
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
  await browser.close();
  server.close();
}

main().catch((e) => { console.error(e); process.exit(1); });
