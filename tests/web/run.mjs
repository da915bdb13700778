// Plays the web build in headless Chromium as a phone held sideways; started by tests/web/run.
//
//   node tests/web/run.mjs --site build/web --shots docs/screenshots
//
// Every check prints one line; any console error, page error, failed request or HTTP error fails
// the run. Nothing here calls into the page before the first tap: puppeteer's evaluate counts as
// a user's gesture and would let the audio start by itself, so the page is read through its
// console lines until then.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const PHONE_UPRIGHT = { ...PHONE, width: 390, height: 844, isLandscape: false };
const READY_MS = 60000;
const STEP_MS = 15000;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
}
const site = path.resolve(option('--site', 'build/web'));
const shots = path.resolve(option('--shots', 'docs/screenshots'));

let failures = 0;
function check(name, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
  return ok;
}
function figure(name, value) {
  console.log(`     ${name}: ${value}`);
}

function findBrowser() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (install it with scripts/setup-web or set CHROMIUM)');
}

// ---------------------------------------------------------------- the page's files, served here
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
let served = 0;
const server = http.createServer((req, res) => {
  served++;
  let name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (err, body) => {
    if (err) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    res.end(body);
  });
});

function downloadSizes() {
  let raw = 0;
  let packed = 0;
  for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    const body = fs.readFileSync(path.join(site, name));
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    raw += body.length;
    packed += gz;
    figure(name, `${(body.length / 1024).toFixed(0)} KiB, ${(gz / 1024).toFixed(0)} KiB gzipped`);
  }
  figure('download', `${(raw / 1048576).toFixed(2)} MiB, ${(packed / 1048576).toFixed(2)} MiB gzipped`);
}

// ---------------------------------------------------------------- console lines, awaited by pattern
const lines = [];
const problems = [];
const waiters = [];
function heard(line) {
  lines.push(line);
  for (const w of [...waiters]) {
    if (w.pattern.test(line.text)) {
      waiters.splice(waiters.indexOf(w), 1);
      clearTimeout(w.timer);
      w.resolve(line.text);
    }
  }
}
/** Resolves with the first console line after `mark` that matches; rejects after ms. */
function waitForLine(pattern, ms, mark = 0) {
  const old = lines.slice(mark).find((l) => pattern.test(l.text));
  if (old) return Promise.resolve(old.text);
  return new Promise((resolve, reject) => {
    const w = { pattern, resolve };
    w.timer = setTimeout(() => {
      waiters.splice(waiters.indexOf(w), 1);
      reject(new Error(`no console line like ${pattern} within ${ms / 1000} s`));
    }, ms);
    waiters.push(w);
  });
}
/** The page reports a failure on its own screen and as a console error. */
function waitForReady(mark) {
  return Promise.race([
    waitForLine(/^tapway: ready/, READY_MS, mark),
    waitForLine(/^tapway: (Tapway|This browser|The graphics)/, READY_MS, mark).then((text) => {
      throw new Error(text);
    }),
  ]);
}
const firstFrameMs = (text) => Number((/first frame (\d+) ms/.exec(text) || [])[1]);

/** A page of its own browser context (own storage, no service worker yet) whose console lines
 *  are kept apart: the failures provoked here are expected to print errors. */
async function separatePage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(PHONE);
  const own = [];
  page.on('console', (m) => own.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => own.push({ type: 'pageerror', text: e.message }));
  return { context, page, own };
}

async function loadingChecks(browser, url) {
  // On a slow line the bar fills with the bytes received and the game still starts.
  {
    const { context, page, own } = await separatePage(browser);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 40, downloadThroughput: 1.5 * 1048576, uploadThroughput: 1048576,
    });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const midway = await page
      .waitForFunction(() => {
        const n = Number(document.getElementById('loading').getAttribute('aria-valuenow'));
        return n >= 30 && n <= 70 ? n : 0;
      }, { timeout: READY_MS, polling: 50 })
      .then((h) => h.jsonValue(), () => 0);
    check('on a slow line the bar shows the bytes received', midway > 0, `${midway} % shown midway`);
    await page.screenshot({ path: path.join(shots, 'web-loading.png') });
    console.log('     screenshot docs/screenshots/web-loading.png');
    const started = await page
      .waitForFunction(() => document.documentElement.dataset.tapway !== 'loading', { timeout: READY_MS })
      .then(() => page.evaluate(() => document.documentElement.dataset.tapway), () => 'loading');
    const shown = await page.evaluate(() => document.getElementById('loading').getAttribute('aria-valuenow'));
    check('on a slow line the game starts after a full bar', started === 'running' && shown === '100',
        `state ${started}, bar at ${shown} %`);
    const errors = own.filter((l) => l.type === 'error' || l.type === 'pageerror');
    check('on a slow line nothing goes wrong', errors.length === 0, errors.map((l) => l.text).join('; '));
    await context.close();
  }

  // A file that does not arrive, and one that is no WebAssembly, each end on a message that says so.
  const cases = [
    { name: 'a missing game file', respond: { status: 404, body: 'gone' }, title: /could not be downloaded/, shot: 'web-failed.png' },
    { name: 'a broken WebAssembly file', respond: { status: 200, contentType: 'application/wasm', body: 'not wasm' }, title: /stopped/ },
  ];
  for (const c of cases) {
    const { context, page, own } = await separatePage(browser);
    await page.setRequestInterception(true);
    page.on('request', (r) => (r.url().endsWith('/index.wasm') ? r.respond(c.respond) : r.continue()));
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const state = await page
      .waitForFunction(() => document.documentElement.dataset.tapway === 'failed', { timeout: STEP_MS })
      .then(() => 'failed', () => 'not failed');
    const title = await page.$eval('#failure-title', (e) => (e.offsetParent ? e.textContent : ''));
    const said = own.some((l) => l.type === 'error' && /^tapway: /.test(l.text));
    check(`${c.name} shows why the game cannot start`, state === 'failed' && c.title.test(title) && said,
        `"${title}"${said ? '' : ', no console error'}`);
    if (c.shot) {
      await page.screenshot({ path: path.join(shots, c.shot) });
      console.log(`     screenshot docs/screenshots/${c.shot}`);
    }
    await context.close();
  }
}

async function main() {
  for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data', 'sw.js', 'manifest.webmanifest']) {
    if (!fs.existsSync(path.join(site, name))) throw new Error(`${site}/${name} is missing (run scripts/web --build)`);
  }
  fs.mkdirSync(shots, { recursive: true });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  downloadSizes();

  const args = [
    '--enable-unsafe-swiftshader',  // WebGL in headless runs on SwiftShader
    '--autoplay-policy=document-user-activation-required',
    '--no-first-run',
    '--no-default-browser-check',
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tapway-web-'));
  const browser = await puppeteer.launch({ executablePath: findBrowser(), headless: true, args, userDataDir: profile });
  let offline = false;
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    page.on('console', (m) => {
      const line = { type: m.type(), text: m.text() };
      if (line.type === 'error') problems.push(`console error: ${line.text}`);
      if (line.type === 'warn') console.log(`     (console warning) ${line.text}`);
      heard(line);
    });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => {
      if (!offline) problems.push(`request failed: ${r.url()} (${r.failure() && r.failure().errorText})`);
    });
    page.on('response', (r) => {
      if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
    });

    // The page loads, downloads, starts the game and draws its first frame.
    const ready = waitForReady(0).catch((e) => e);
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const readyText = await ready;
    if (!check('the page starts the game', typeof readyText === 'string', readyText.message || readyText)) return;
    figure('first frame (cold, localhost)', `${firstFrameMs(readyText)} ms after navigation start`);
    const steady = await waitForLine(/^tapway: 60 frames/, STEP_MS).catch((e) => e);
    check('the game keeps drawing', typeof steady === 'string', steady.message || steady.replace(/^tapway: /, ''));
    check('the audio waits for a first tap', lines.some((l) => l.text === 'tapway: audio waits for a tap'),
        'under an autoplay policy that wants a gesture');
    await page.screenshot({ path: path.join(shots, 'web-menu.png') });
    console.log('     screenshot docs/screenshots/web-menu.png');

    // The first tap (on Play, in the middle of the screen) brings the sound in at once.
    const mark = lines.length;
    const audio = waitForLine(/^tapway: audio running/, STEP_MS, mark).catch((e) => e);
    await page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.57);
    const unlocked = await audio;
    check('the first tap starts the audio', typeof unlocked === 'string', unlocked.message || '');

    // Upright, the page asks for the phone to be turned; sideways again, it gets out of the way.
    await page.setViewport(PHONE_UPRIGHT);
    const upright = await page.$eval('#turn', (e) => getComputedStyle(e).display);
    check('a phone held upright is asked to turn', upright !== 'none', `#turn display ${upright}`);
    await page.screenshot({ path: path.join(shots, 'web-portrait.png') });
    console.log('     screenshot docs/screenshots/web-portrait.png');
    await page.setViewport(PHONE);
    const sideways = await page.$eval('#turn', (e) => getComputedStyle(e).display);
    check('sideways, the game is not covered', sideways === 'none', `#turn display ${sideways}`);

    // The service worker keeps the build: with the network gone, a reload still starts the game
    // and the server sees no request.
    const controlled = await page
      .waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: STEP_MS })
      .then(() => true, () => false);
    if (check('the service worker takes the page over', controlled)) {
      const before = served;
      const again = lines.length;
      offline = true;
      await page.setOfflineMode(true);
      const readyOffline = waitForReady(again).catch((e) => e);
      await page.reload({ waitUntil: 'domcontentloaded' });
      const text = await readyOffline;
      check('offline, a reload starts the game from the cache', typeof text === 'string', text.message || '');
      check('offline, nothing was asked of the server', served === before, `${served - before} requests`);
      if (typeof text === 'string') figure('first frame (offline, from the cache)', `${firstFrameMs(text)} ms`);
      await page.setOfflineMode(false);
      offline = false;
    }

    await loadingChecks(browser, url);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  check('no console errors, page errors or failed requests', problems.length === 0, problems.join('; '));
}

main()
  .catch((e) => check('the run finishes', false, e.stack || String(e)))
  .then(() => {
    console.log(failures ? `web test: ${failures} check(s) failed` : 'web test: all checks passed');
    process.exit(failures ? 1 : 0);
  });
