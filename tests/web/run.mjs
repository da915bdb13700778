// Plays the web build in headless Chromium as a phone held sideways; started by tests/web/run.
//
//   node tests/web/run.mjs --site build/web --shots docs/screenshots --assets assets
//
// The road: the menu, PLAY, level 1 and GO! as real touch events; a hidden page opening the
// drawer; level 1 played to its score panel by the game's own winning replay given through the
// page's address (the engine on its simulated clock, so the taps land on their frames); the best
// score read back from the browser's storage after a reload. Then the page itself: the portrait
// overlay, the offline start, the loading bar, the failure screens, a browser that refuses storage.
// Every check prints one line; any console error, page error, failed request or HTTP error on the
// game's own page fails the run. Nothing calls into the page before the first tap: puppeteer's
// evaluate counts as a user's gesture and would let the audio start by itself, so until then the
// page is read through its console lines (the game's --report-screens lines among them).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const PHONE_UPRIGHT = { ...PHONE, width: 390, height: 844, isLandscape: false };
const PHONE_WIDE = { ...PHONE, width: 1040, height: 390 };  // 2.67:1, wider than the view's 12:5
const READY_MS = 60000;
const STEP_MS = 20000;
const SETTLED_MS = 400;   // a screen is settled when its report has not changed for this long
const REPLAY_MS = 180000; // a whole level at SwiftShader's frame rate on a busy machine
const SAVE_DIR = '/libsdl/tapway/tapway';
const REPLAY = 'assets/replays/TileMap_1.replay';

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && process.argv[at + 1] ? process.argv[at + 1] : fallback;
}
const site = path.resolve(option('--site', 'build/web'));
const shots = path.resolve(option('--shots', 'build/web-shots'));
fs.mkdirSync(shots, { recursive: true });
const assets = path.resolve(option('--assets', 'assets'));

let failures = 0;
function check(name, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
  return ok;
}
function figure(name, value) {
  console.log(`     ${name}: ${value}`);
}
async function shoot(page, name) {
  await page.screenshot({ path: path.join(shots, name) });
  console.log(`     screenshot ${path.join(shots, name)}`);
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

/** The replay's header fields ("# key=value"). */
function replayHeaders(file) {
  const headers = {};
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const m = /^#\s*(\w+)=(\S+)/.exec(line);
    if (m) headers[m[1]] = m[2];
  }
  return headers;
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
  check('the download is under 8 MB gzipped', packed < 8 * 1000 * 1000, `${(packed / 1e6).toFixed(2)} MB`);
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
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---------------------------------------------------------------- the game's screen reports
const REPORT = /^tapway: screen (\{.*\})$/;
function reports(mark = 0) {
  const out = [];
  lines.slice(mark).forEach((l, i) => {
    const m = REPORT.exec(l.text);
    if (m) out.push({ at: mark + i, time: l.time, ...JSON.parse(m[1]) });
  });
  return out;
}
const button = (report, name) => report.buttons.find((b) => b[0] === name);

/** Waits for a report after `mark` that `wanted` accepts and that then stays the last one for
 *  SETTLED_MS (no panel still sliding in); resolves with it. */
async function waitForScreen(wanted, what, mark, ms = STEP_MS) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const all = reports(mark);
    const last = all[all.length - 1];
    if (last && wanted(last) && Date.now() - last.time >= SETTLED_MS) return last;
    await sleep(50);
  }
  const all = reports(mark);
  const last = all[all.length - 1];
  throw new Error(`no settled screen with ${what} within ${ms / 1000} s (last: ${last ? JSON.stringify(last) : 'none'})`);
}

/** A real touch (CDP touch events) on a reported button, at its centre in CSS pixels: the screen
 *  sits in the window at `view` (letterbox bars), and the canvas fills the viewport. */
async function tapButton(page, report, name, viewport = PHONE) {
  const b = button(report, name);
  const [w, h] = report.window;
  const x = ((report.view[0] + b[1]) * viewport.width) / w;
  const y = ((h - report.view[1] - b[2]) * viewport.height) / h;
  await page.touchscreen.tap(x, y);
}

/** Listens for the events a tap makes, from before the page's own scripts run. */
function countEvents() {
  const names = ['touchstart', 'touchend', 'mousedown', 'mouseup', 'click'];
  const counts = Object.fromEntries(names.map((n) => [n, 0]));
  window.tapwayTestEvents = counts;
  for (const n of names) window.addEventListener(n, () => counts[n]++, { capture: true, passive: true });
}

/** The save file as the browser's storage holds it (not the page's memory). */
function storedPrefs(saveDir) {
  return new Promise((resolve) => {
    const open = indexedDB.open(saveDir);
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(null);
        return;
      }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(saveDir + '/prefs.txt');
      get.onsuccess = () => {
        db.close();
        resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      };
      get.onerror = () => {
        db.close();
        resolve(null);
      };
    };
  });
}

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

// ---------------------------------------------------------------- the road through the game
async function playRoad(browser, page, url) {
  await page.evaluateOnNewDocument(countEvents);

  // The page loads, downloads, starts the game and draws its first frame.
  const ready = waitForReady(0).catch((e) => e);
  await page.goto(url + '?report-screens', { waitUntil: 'domcontentloaded' });
  const readyText = await ready;
  if (!check('the page starts the game', typeof readyText === 'string', readyText.message || readyText)) return;
  figure('first frame (cold, localhost)', `${firstFrameMs(readyText)} ms after navigation start`);
  check('the first frame comes within 2 s', firstFrameMs(readyText) <= 2000, `${firstFrameMs(readyText)} ms`);
  const timing = await waitForLine(/^tapway: \d+ frames/, STEP_MS).catch((e) => e);
  if (check('the game keeps drawing', typeof timing === 'string', timing.message || '')) {
    figure('frames in the menu', timing.replace(/^tapway: /, ''));
  }
  check('the audio waits for a first tap', lines.some((l) => l.text === 'tapway: audio waits for a tap'),
      'under an autoplay policy that wants a gesture');

  // Menu -> level select -> level 1's instructions -> playing, by touch alone.
  const menu = await waitForScreen((r) => r.main === 'MENU' && button(r, 'Play'), 'the PLAY button', 0);
  check('the menu shows PLAY', true, `at ${button(menu, 'Play').slice(1).join(',')} of ${menu.size.join('x')}`);
  await shoot(page, 'web-menu.png');

  let mark = lines.length;
  const audio = waitForLine(/^tapway: audio running/, STEP_MS, mark).catch((e) => e);
  await tapButton(page, menu, 'Play');
  const unlocked = await audio;
  check('the first tap starts the audio', typeof unlocked === 'string', unlocked.message || '');
  const select = await waitForScreen((r) => button(r, 'Level 1'), 'the button of level 1', mark);
  // One tap is one press: the browser made no mouse events of its own from the touch, and the game
  // went one screen on (a second press would have gone on into level 1).
  const events = await page.evaluate(() => window.tapwayTestEvents);
  check('a tap is one touch and no mouse events', events.touchstart === 1 && events.touchend === 1 &&
      events.mousedown === 0 && events.mouseup === 0 && events.click === 0, JSON.stringify(events));
  check('one tap on PLAY opens the level select, and no more', select.main === 'MENU' && select.level === 0,
      `main ${select.main}, level ${select.level}`);

  mark = lines.length;
  await tapButton(page, select, 'Level 1');
  const instructions = await waitForScreen((r) => r.main === 'GAME' && button(r, 'Go'), 'GO!', mark, 30000);
  check('level 1 waits for GO!', instructions.level === 1 && instructions.best === 0,
      `level ${instructions.level}, best ${instructions.best}`);
  mark = lines.length;
  await tapButton(page, instructions, 'Go');
  const playing = await waitForScreen((r) => r.play === 'PLAYING', 'the level playing', mark);
  check('GO! starts level 1', playing.level === 1 && !button(playing, 'Go'), `play ${playing.play}`);
  await shoot(page, 'web-level.png');

  // The page hidden (another tab in front) counts as focus lost: the drawer opens, play pauses,
  // and the sound stops until the page is back.
  const audioStates = () => Object.values(AL.contexts).map((c) => c.audioCtx.state).join(',');
  mark = lines.length;
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(300);
  const hidden = await page.evaluate(() => document.visibilityState);
  const silent = await page.evaluate(audioStates);
  await page.bringToFront();
  await other.close();
  const drawer = await waitForScreen((r) => button(r, 'Resume'), 'the drawer open', mark).catch((e) => e);
  check('a hidden page opens the drawer during a level', !(drawer instanceof Error),
      drawer instanceof Error ? `${drawer.message} (the page read ${hidden} behind the other tab)` : `play ${drawer.play}`);
  await sleep(300);
  const sounding = await page.evaluate(audioStates);
  check('a hidden page is silent, and sounds again when back', hidden === 'hidden' && /^suspended(,suspended)*$/.test(silent) &&
      /^running(,running)*$/.test(sounding), `${hidden}: audio ${silent}; back: audio ${sounding}`);

  // Level 1 by its winning replay, through the page's address.
  const headers = replayHeaders(path.join(assets, 'replays/TileMap_1.replay'));
  mark = lines.length;
  const replayReady = waitForReady(mark).catch((e) => e);
  const started = Date.now();
  await page.goto(`${url}?level=1&replay=${encodeURIComponent(REPLAY)}&report-screens`, { waitUntil: 'domcontentloaded' });
  const again = await replayReady;
  if (!check('the replay address starts the game', typeof again === 'string', again.message || '')) return;
  const panel = await waitForScreen((r) => r.play === 'SCORE_PANEL', 'the score panel', mark, REPLAY_MS).catch((e) => e);
  if (!check('the replay reaches the score panel', !(panel instanceof Error), panel.message || '')) return;
  const first = reports(mark).find((r) => r.play === 'SCORE_PANEL');
  figure('replay', `${first.frame} frames in ${((first.time - started) / 1000).toFixed(1)} s of wall time`);
  check('on the frame and with the total the replay stores', first.frame === Number(headers.panel_frame) &&
      first.total === Number(headers.total), `frame ${first.frame} (stored ${headers.panel_frame}), total ${first.total} ` +
      `(stored ${headers.total})`);
  check('the total is the best score of level 1', panel.best === Number(headers.total), `best ${panel.best}`);
  for (const l of lines.slice(mark)) if (/^tapway: \d+ frames/.test(l.text)) figure('frames in the level', l.text.replace(/^tapway: /, ''));
  const tallied = await waitForScreen((r) => r.play === 'SCORE_PANEL' && r.shown === r.total, 'the tally counted', mark).catch((e) => e);
  check('the score panel counts up to the total', !(tallied instanceof Error), tallied.message || `shown ${tallied.shown}`);
  await shoot(page, 'web-score.png');

  // The save reached the browser's storage, and after a reload the game reads it back.
  let stored = null;
  for (let i = 0; i < 40 && !(stored && stored.includes(`ScoreLevel_1=${headers.total}`)); i++) {
    stored = await page.evaluate(storedPrefs, SAVE_DIR);
    if (!stored || !stored.includes(`ScoreLevel_1=${headers.total}`)) await sleep(100);
  }
  check('the best score is in the browser storage', Boolean(stored && stored.includes(`ScoreLevel_1=${headers.total}`)),
      stored ? stored.trim().split('\n').join(' ') : 'no prefs.txt in IndexedDB');
  mark = lines.length;
  await page.goto(url + '?report-screens', { waitUntil: 'domcontentloaded' });
  const back = await waitForScreen((r) => r.main === 'MENU' && button(r, 'Play'), 'the menu after a reload', mark, READY_MS);
  mark = lines.length;
  await tapButton(page, back, 'Play');
  const unlockedSelect = await waitForScreen((r) => button(r, 'Level 1'), 'the level select', mark);
  check('after a reload level 2 is open', Boolean(button(unlockedSelect, 'Level 2')),
      unlockedSelect.buttons.map((b) => b[0]).join(', '));
  mark = lines.length;
  await tapButton(page, unlockedSelect, 'Level 1');
  const kept = await waitForScreen((r) => r.main === 'GAME' && button(r, 'Go'), 'level 1 again', mark, 30000);
  check('after a reload the game reads the best score back', kept.best === Number(headers.total),
      `best ${kept.best} (stored ${headers.total})`);

  // A phone wider than the view's shapes: the view keeps its shape between bars, and a tap on GO!
  // still starts the level.
  mark = lines.length;
  await page.setViewport(PHONE_WIDE);
  const wide = await waitForScreen((r) => r.view[0] > 0 && button(r, 'Go'), 'the view letterboxed', mark);
  check('a wider phone letterboxes the view', wide.size[0] < wide.window[0] && wide.size[1] === wide.window[1],
      `screen ${wide.size.join('x')} in ${wide.window.join('x')}, bars ${wide.view[0]} px each`);
  await shoot(page, 'web-letterbox.png');
  mark = lines.length;
  await tapButton(page, wide, 'Go', PHONE_WIDE);
  const widePlay = await waitForScreen((r) => r.play === 'PLAYING', 'the level playing', mark).catch((e) => e);
  check('a tap beside the bars lands on its button', !(widePlay instanceof Error), widePlay.message || `play ${widePlay.play}`);
  await page.setViewport(PHONE);
}

async function pageChecks(page) {
  // Upright, the page asks for the phone to be turned; sideways again, it gets out of the way.
  await page.setViewport(PHONE_UPRIGHT);
  const upright = await page.$eval('#turn', (e) => getComputedStyle(e).display);
  check('a phone held upright is asked to turn', upright !== 'none', `#turn display ${upright}`);
  await shoot(page, 'web-portrait.png');
  await page.setViewport(PHONE);
  const sideways = await page.$eval('#turn', (e) => getComputedStyle(e).display);
  check('sideways, the game is not covered', sideways === 'none', `#turn display ${sideways}`);
}

let offline = false;
async function offlineChecks(page) {
  // The service worker keeps the build: with the network gone, a reload still starts the game
  // and the server sees no request.
  const controlled = await page
    .waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: STEP_MS })
    .then(() => true, () => false);
  if (!check('the service worker takes the page over', controlled)) return;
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
    await shoot(page, 'web-loading.png');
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

  // A file that does not arrive, one that is no WebAssembly, and an address the game refuses each
  // end on a message that says so.
  const cases = [
    { name: 'a missing game file', wasm: { status: 404, body: 'gone' }, title: /could not be downloaded/, shot: 'web-failed.png' },
    { name: 'a broken WebAssembly file', wasm: { status: 200, contentType: 'application/wasm', body: 'not wasm' }, title: /stopped/ },
    { name: 'a level the game does not have', query: '?level=99', title: /could not start/, detail: /--level/ },
  ];
  for (const c of cases) {
    const { context, page, own } = await separatePage(browser);
    if (c.wasm) {
      await page.setRequestInterception(true);
      page.on('request', (r) => (r.url().endsWith('/index.wasm') ? r.respond(c.wasm) : r.continue()));
    }
    await page.goto(url + (c.query || ''), { waitUntil: 'domcontentloaded' });
    const state = await page
      .waitForFunction(() => document.documentElement.dataset.tapway === 'failed', { timeout: READY_MS })
      .then(() => 'failed', () => 'not failed');
    const title = await page.$eval('#failure-title', (e) => (e.offsetParent ? e.textContent : ''));
    const detail = await page.$eval('#failure-detail', (e) => e.textContent);
    const said = own.some((l) => l.type === 'error' && /^tapway: /.test(l.text));
    check(`${c.name} shows why the game cannot start`,
        state === 'failed' && c.title.test(title) && (!c.detail || c.detail.test(detail)) && said,
        `"${title}: ${detail}"${said ? '' : ', no console error'}`);
    if (c.shot) await shoot(page, c.shot);
    await context.close();
  }

  // A browser that refuses storage (a private window, blocked site data): one line, and the game
  // plays on.
  {
    const { context, page, own } = await separatePage(browser);
    await page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () {
        throw new DOMException('The user denied permission to access the database.', 'SecurityError');
      };
    });
    await page.goto(url + '?report-screens', { waitUntil: 'domcontentloaded' });
    const menu = await page
      .waitForFunction(() => document.documentElement.dataset.tapway !== 'loading', { timeout: READY_MS })
      .then(() => page.evaluate(() => document.documentElement.dataset.tapway), () => 'loading');
    await sleep(1000);
    const warnings = own.filter((l) => /keeps no saved progress/.test(l.text));
    const errors = own.filter((l) => l.type === 'error' || l.type === 'pageerror');
    const screens = own.filter((l) => /^tapway: screen .*"main":"MENU"/.test(l.text));
    check('a browser that refuses storage costs one line and the game plays on',
        menu === 'running' && warnings.length === 1 && warnings[0].type === 'warn' && errors.length === 0 && screens.length > 0,
        `${menu}; ${warnings.map((l) => l.text).join(' | ') || 'no warning'}${errors.length ? '; ' + errors.map((l) => l.text).join('; ') : ''}`);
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
  try {
    const page = await browser.newPage();
    await page.setViewport(PHONE);
    page.on('console', (m) => {
      const line = { type: m.type(), text: m.text(), time: Date.now() };
      if (line.type === 'error') problems.push(`console error: ${line.text}`);
      // Chromium's own notes: SwiftShader's read-back for screenshots, and the audio refused before
      // the first tap (the autoplay policy this test enforces).
      const expected = /GPU stall due to ReadPixels|AudioContext was not allowed to start/.test(line.text);
      if (line.type === 'warn' && !expected) console.log(`     (console warning) ${line.text}`);
      heard(line);
    });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => {
      if (!offline) problems.push(`request failed: ${r.url()} (${r.failure() && r.failure().errorText})`);
    });
    page.on('response', (r) => {
      if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
    });

    await playRoad(browser, page, url).catch((e) => check('the road through the game', false, e.message));
    await pageChecks(page);
    await offlineChecks(page);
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
