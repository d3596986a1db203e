// Plays the web build in headless Chromium emulating a 390 x 844 phone with a touch screen, served by
// scripts/serve-web from a copy of the build:
//   1. the server: compressed files as asked, types, cache headers, revalidation, nothing outside the page;
//   2. the first visit: the manifest and its icons, Play, level 1 solved with one stroke while a second
//      finger touches elsewhere, the level-complete screen, the browser asked to keep the storage;
//   3. the page hidden and shown: the game pauses and its sound stops, then both resume;
//   4. offline (the server stopped): a reload comes from the service worker, Play finds level 2, a web
//      request of the game's own fails as without signal;
//   5. a new build deployed: the old build plays on until its tab closes, then the whole new one;
//   6. a tab closed while a solve is being saved: the progress before it is kept, nothing is damaged;
//   7. a phone with a notch: the game's controls keep clear of it;
//   8. the level pictures failing to download: the start screen stays until a later try brings them.
//
//   node browser-test.mjs [--shots DIR] [--start-runs N]
// PENSTROKE_WEB_DIR: the build (default ../../build/web); PENSTROKE_CHROMIUM: the browser (default
// chromium on PATH). --start-runs N also loads the page N more times in fresh profiles and N more times
// from the service worker and reports the medians and ranges of the time from navigation to the first
// frame. Prints one JSON line of figures at the end.
import { spawn, spawnSync } from 'node:child_process';
import { EventEmitter, once } from 'node:events';
import { cp, mkdtemp, readFile, rm, stat, writeFile, access, mkdir } from 'node:fs/promises';
import { createHash } from 'node:crypto';
import { request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const webDir = path.resolve(process.env.PENSTROKE_WEB_DIR || path.join(repo, 'build', 'web'));
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const phoneAgent =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36';
const notch = { top: 47, bottom: 34, left: 0, right: 0 }; // CSS pixels, as on a phone with a notch
const stepCssPixels = 6; // a finger's samples along the stroke, about one a frame
const loadLimitMs = 90_000;
const stepLimitMs = 30_000;
const notPageFile = 'not-a-page-file.json'; // asked for offline: the browser reports its failure

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

function fail(message) {
  console.error(`browser-test: FAILED: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

function expect(condition, message) {
  if (!condition) fail(message);
}

function findChromium() {
  if (process.env.PENSTROKE_CHROMIUM) return process.env.PENSTROKE_CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' });
  const chromium = found.stdout.trim();
  if (!chromium) fail('no chromium on PATH (scripts/setup-web installs it; or set PENSTROKE_CHROMIUM)');
  return chromium;
}

// scripts/serve-web over a folder; port 0 takes a free one. Resolves once it prints its address.
async function startServer(folder, port = 0) {
  const child = spawn('python3', [path.join(repo, 'scripts', 'serve-web'), String(port), folder], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const errors = [];
  child.stderr.on('data', (chunk) => errors.push(chunk.toString()));
  const lines = createInterface({ input: child.stdout });
  const ended = once(child, 'exit').then(([code]) => ({ code }));
  const first = await Promise.race([once(lines, 'line'), ended]);
  if (!Array.isArray(first)) fail(`serve-web ended (${first.code}) before serving: ${errors.join('')}`);
  const [line] = first;
  const url = /http:\/\/127\.0\.0\.1:\d+\/penstroke\.html/.exec(line);
  expect(url, `serve-web printed no address: ${line}`);
  return {
    url: url[0],
    port: Number(new URL(url[0]).port),
    async stop() {
      if (child.exitCode !== null) return;
      child.kill('SIGTERM');
      await once(child, 'exit');
    },
  };
}

// A raw GET (no decoding), for what the server sends as it is.
function rawGet(url, headers = {}) {
  return new Promise((resolve, reject) => {
    httpRequest(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    })
      .on('error', reject)
      .end();
  });
}

async function checkServer(base, folder) {
  const wasm = new URL('penstroke.wasm', base).href;
  const { size } = await stat(path.join(folder, 'penstroke.wasm'));
  const cases = [
    { asks: 'gzip, deflate, br', encoding: 'br', file: 'penstroke.wasm.br' },
    { asks: 'gzip', encoding: 'gzip', file: 'penstroke.wasm.gz' },
    { asks: 'br;q=0, gzip;q=1', encoding: 'gzip', file: 'penstroke.wasm.gz' },
    { asks: '', encoding: undefined, file: 'penstroke.wasm' },
  ];
  for (const { asks, encoding, file } of cases) {
    const answer = await rawGet(wasm, { 'Accept-Encoding': asks });
    const expected = await readFile(path.join(folder, file));
    expect(answer.status === 200, `penstroke.wasm asking "${asks}": HTTP ${answer.status}`);
    expect(answer.headers['content-encoding'] === encoding, `asking "${asks}" sent encoding ${answer.headers['content-encoding']}`);
    expect(answer.body.equals(expected), `asking "${asks}" did not send ${file}`);
    expect(answer.headers['content-type'] === 'application/wasm', `penstroke.wasm went out as ${answer.headers['content-type']}`);
    expect(answer.headers['cache-control'] === 'no-cache', `penstroke.wasm: Cache-Control ${answer.headers['cache-control']}`);
    expect(/accept-encoding/i.test(answer.headers.vary || ''), 'the answer does not vary by Accept-Encoding');
  }
  const plain = await rawGet(wasm);
  expect(Number(plain.headers['content-length']) === size, 'the plain wasm has the wrong length');
  const again = await rawGet(wasm, { 'If-None-Match': plain.headers.etag });
  expect(again.status === 304 && again.body.length === 0, `an unchanged file asked again: HTTP ${again.status}`);
  const types = {
    'manifest.webmanifest': 'application/manifest+json',
    'service-worker.js': 'text/javascript; charset=utf-8',
    'penstroke.html': 'text/html; charset=utf-8',
    'icons/icon-192.png': 'image/png',
  };
  for (const [name, type] of Object.entries(types)) {
    const answer = await rawGet(new URL(name, base).href);
    expect(answer.status === 200 && answer.headers['content-type'] === type, `${name}: HTTP ${answer.status}, ${answer.headers['content-type']}`);
  }
  for (const outside of ['/../README.md', '/%2e%2e/README.md', '/CMakeCache.txt', '/penstroke.wasm.br']) {
    const answer = await rawGet(new URL(base).origin + outside);
    expect(answer.status === 404, `${outside} outside the page was served (HTTP ${answer.status})`);
  }
}

async function launch(chromium, profile) {
  const args = ['--use-angle=swiftshader-webgl', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // Chromium refuses root otherwise
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
}

// Plays `play(browser, log)` in a browser on a profile of its own, closed and removed afterwards; a failure
// prints the page's last log lines first.
async function withBrowser(chromium, play) {
  const profile = await mkdtemp(path.join(tmpdir(), 'penstroke-browser-'));
  const browser = await launch(chromium, profile);
  const log = [];
  try {
    return await play(browser, log);
  } catch (error) {
    console.error(log.slice(-40).join('\n'));
    throw error;
  } finally {
    await browser.close();
    await rm(profile, { recursive: true, force: true });
  }
}

async function openPhonePage(browser, log) {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: phoneAgent });
  page.on('console', (message) => {
    // The outside services of the settings (currency feeds) do not exist here; the game falls back.
    const from = message.location().url || '';
    const outside = from !== '' && !from.startsWith('http://127.0.0.1:');
    log.push(`${outside ? 'outside ' : ''}${message.type()}: ${message.text()}${from ? ` (${from})` : ''}`);
    logLines.emit('line');
  });
  page.on('pageerror', (error) => {
    log.push(`pageerror: ${error.stack || error.message}`);
    logLines.emit('line');
  });
  return page;
}

async function untilFirstFrame(page) {
  await page.waitForFunction(() => globalThis.Module && Module.penstrokeFirstFrameAt !== undefined, { timeout: loadLimitMs });
  return page.evaluate(() => ({
    ms: Module.penstrokeFirstFrameAt,
    build: Module.penstrokeBuild,
    fromOfflineCopy: Module.penstrokeFromOfflineCopy,
  }));
}

async function load(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  return untilFirstFrame(page);
}

async function reload(page) {
  await page.reload({ waitUntil: 'load' });
  return untilFirstFrame(page);
}

// Game screen pixels (origin bottom left) to the page's CSS pixels.
function toCss(page, points) {
  return page.evaluate((points) => {
    const canvas = Module.canvas;
    const box = canvas.getBoundingClientRect();
    return points.map(([x, y]) => [
      box.left + (x / canvas.width) * box.width,
      box.top + ((canvas.height - y) / canvas.height) * box.height,
    ]);
  }, points);
}

function probe(page) {
  return page.evaluate(() => JSON.parse(Module.ccall('penstroke_probe', 'string', [], [])));
}

async function nextFrames(page, count) {
  await page.evaluate(
    (count) =>
      new Promise((resolve) => {
        const step = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => step(left - 1)));
        step(count);
      }),
    count,
  );
}

async function locate(page, objectName) {
  const centre = await page.evaluate(
    (name) => JSON.parse(Module.ccall('penstroke_locate', 'string', ['string'], [name])),
    objectName,
  );
  if (!centre) fail(`no active control named ${objectName} on screen`);
  return (await toCss(page, [centre]))[0];
}

async function tap(page, objectName) {
  const [x, y] = await locate(page, objectName);
  await page.touchscreen.tap(x, y);
}

async function waitFor(page, what, test, limitMs = stepLimitMs) {
  const until = Date.now() + limitMs;
  for (;;) {
    const state = await probe(page);
    if (test(state)) return state;
    if (Date.now() > until) fail(`${what} did not happen within ${limitMs / 1000} s (last state ${JSON.stringify(state)})`);
    await nextFrames(page, 5);
  }
}

// Woken by each new line of any page's log.
const logLines = new EventEmitter();

async function waitForLog(log, what, text, from = 0) {
  const limit = new AbortController();
  const timer = setTimeout(() => limit.abort(), stepLimitMs);
  try {
    while (!log.slice(from).some((line) => line.includes(text))) {
      await once(logLines, 'line', { signal: limit.signal }).catch(() =>
        fail(`${what}: no log line with "${text}" within ${stepLimitMs / 1000} s`),
      );
    }
  } finally {
    clearTimeout(timer);
  }
}

// The stroke as a finger draws it: samples every few pixels along the lines through the points.
function samplesAlong(points) {
  const samples = [points[0]];
  for (let i = 1; i < points.length; ++i) {
    const [x0, y0] = points[i - 1];
    const [x1, y1] = points[i];
    const steps = Math.max(1, Math.ceil(Math.hypot(x1 - x0, y1 - y0) / stepCssPixels));
    for (let s = 1; s <= steps; ++s) samples.push([x0 + ((x1 - x0) * s) / steps, y0 + ((y1 - y0) * s) / steps]);
  }
  return samples;
}

// One finger draws the samples; with `second`, another finger lands there a third of the way through
// and lifts at two thirds, moving a little, as a hand resting on the screen does.
async function stroke(page, points, second) {
  const touch = await page.createCDPSession();
  const finger = ([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });
  const samples = samplesAlong(points);
  const secondFrom = Math.floor(samples.length / 3);
  const secondTo = Math.floor((2 * samples.length) / 3);
  const fingers = (i) => {
    const down = [finger(samples[i], 1)];
    if (second && i >= secondFrom && i < secondTo) down.push(finger([second[0], second[1] + (i - secondFrom) % 7], 2));
    return down;
  };
  await page.evaluate(() => (Module.penstrokeFrameTimes = []));
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(0) });
  for (let i = 1; i < samples.length; ++i) {
    await nextFrames(page, 1);
    const type = second && (i === secondFrom || i === secondTo) ? (i === secondFrom ? 'touchStart' : 'touchEnd') : 'touchMove';
    await touch.send('Input.dispatchTouchEvent', { type, touchPoints: fingers(i) });
  }
  await nextFrames(page, 1);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const times = await page.evaluate(() => {
    const times = Module.penstrokeFrameTimes;
    Module.penstrokeFrameTimes = undefined;
    return times;
  });
  await touch.detach();
  return { samples: samples.length, times };
}

async function openLevel(page, what) {
  await tap(page, 'PlayButton');
  const level = await waitFor(page, what, (s) => s.level !== '' && s.solve);
  await nextFrames(page, 10);
  return level;
}

async function solve(page, level, second) {
  const drawn = await stroke(page, await toCss(page, level.solve), second);
  await waitFor(page, `the level-complete screen after ${level.level}`, (s) => s.screens.includes('LevelCompleteScreen'));
  return drawn;
}

function untilSaved(page) {
  return page.waitForFunction(() => Module.penstrokeSaves > 0 && !Module.penstrokeSaving(), { timeout: stepLimitMs });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function spread(values) {
  return { median: median(values), min: Math.min(...values), max: Math.max(...values), runs: values.length };
}

async function shoot(page, shots, name) {
  const file = path.join(shots, name);
  await page.screenshot({ path: file });
  console.log(`browser-test: ${file}`);
}

async function checkManifest(page) {
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    if (!link) return null;
    const response = await fetch(link.href);
    const json = await response.json();
    const icons = [];
    for (const icon of json.icons || []) {
      const answer = await fetch(new URL(icon.src, link.href));
      const picture = answer.ok ? await createImageBitmap(await answer.blob()) : null;
      icons.push({ ...icon, status: answer.status, type: answer.headers.get('Content-Type'), drawn: picture && `${picture.width}x${picture.height}` });
    }
    return { type: response.headers.get('Content-Type'), json, icons };
  });
  expect(manifest, 'the page links no manifest');
  expect(manifest.type === 'application/manifest+json', `the manifest went out as ${manifest.type}`);
  const { json } = manifest;
  for (const [member, value] of Object.entries({ name: 'Penstroke', short_name: 'Penstroke', display: 'standalone', orientation: 'portrait' })) {
    expect(json[member] === value, `manifest ${member} is ${JSON.stringify(json[member])}, not ${value}`);
  }
  for (const member of ['theme_color', 'background_color']) {
    expect(/^#[0-9a-f]{6}$/i.test(json[member] || ''), `manifest ${member} is ${JSON.stringify(json[member])}`);
  }
  expect(json.start_url && json.scope, 'the manifest has no start_url or scope');
  for (const icon of manifest.icons) {
    expect(icon.status === 200 && icon.type === 'image/png', `icon ${icon.src}: HTTP ${icon.status}, ${icon.type}`);
    expect(icon.drawn === icon.sizes, `icon ${icon.src} is ${icon.drawn}, the manifest says ${icon.sizes}`);
  }
  for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]) {
    expect(manifest.icons.some((i) => i.sizes === size && (i.purpose || 'any').split(' ').includes(purpose)), `no ${purpose} icon of ${size}`);
  }
  return json;
}

// Another tab in front hides this one, as the home button does on a phone.
async function hideAndShow(browser, page, log) {
  const from = log.length;
  const soundBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'hidden', { timeout: stepLimitMs });
  await waitForLog(log, 'the page hidden', 'Page hidden: the game is paused and its sound stopped', from);
  await waitForLog(log, 'the page hidden', 'Report event: background_app', from);
  const soundHidden = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  await other.close();
  await page.bringToFront();
  await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: stepLimitMs });
  await waitForLog(log, 'the page shown', 'Page shown: the game resumes', from);
  await waitForLog(log, 'the page shown', 'Report event: foreground_app', from);
  await nextFrames(page, 3);
  const soundShown = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  if (soundBefore === 'running') {
    expect(soundHidden !== 'running', `the sound went on while the page was hidden (${soundHidden})`);
    expect(soundShown === 'running', `the sound did not come back with the page (${soundShown})`);
  }
  // Up to the page coming back: an app-open ad shown then takes the focus itself, as on a phone.
  const lines = log.slice(from);
  const away = lines.slice(0, lines.findIndex((line) => line.includes('Page shown')) + 1);
  for (const text of ['Page hidden', 'Report event: background_app', 'Page shown', 'Report event: foreground_app']) {
    const count = away.filter((line) => line.includes(text)).length;
    expect(count === 1, `"${text}" ${count} times for one hiding`);
  }
  const appOpenAd = log.slice(from).some((line) => line.includes('OnAdOpen: DefaultAppOpen'));
  return { soundBefore, soundHidden, soundShown, appOpenAd };
}

async function workerBuild(page) {
  return page.evaluate(async (limit) => {
    const registration = await navigator.serviceWorker.getRegistration();
    const until = Date.now() + limit;
    while (!(registration.waiting || registration.active) && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
    const ask = (worker) =>
      new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (event) => resolve(event.data);
        worker.postMessage('build', [channel.port2]);
      });
    return { active: registration.active && (await ask(registration.active)), waiting: registration.waiting && (await ask(registration.waiting)) };
  }, stepLimitMs);
}

// The worker of the first visit is in place (it controls the next load).
function untilOfflineCopy(page) {
  return page.evaluate(() => navigator.serviceWorker.ready.then((registration) => registration.active.state));
}

// A new build in the served folder, as a deploy makes it: a changed page under a new stamp, listed with
// its digest in a new worker.
async function deployNewBuild(folder, oldStamp) {
  const newStamp = createHash('sha256').update(`${oldStamp} deployed again`).digest('hex').slice(0, 16);
  const htmlFile = path.join(folder, 'penstroke.html');
  const html = (await readFile(htmlFile, 'utf8')).replaceAll(oldStamp, newStamp).replace('</body>', '<!-- deployed again -->\n</body>');
  const oldDigest = createHash('sha256').update(await readFile(htmlFile)).digest('hex');
  const newDigest = createHash('sha256').update(html).digest('hex');
  const workerFile = path.join(folder, 'service-worker.js');
  const worker = (await readFile(workerFile, 'utf8')).replaceAll(oldStamp, newStamp).replace(oldDigest, newDigest);
  expect(worker.includes(newDigest), 'the service worker does not list the page by its digest');
  await writeFile(htmlFile, html);
  await writeFile(workerFile, worker);
  // The compressed copies go with them, or the server would send the old page.
  await rm(`${htmlFile}.br`, { force: true });
  await rm(`${htmlFile}.gz`, { force: true });
  await rm(`${workerFile}.br`, { force: true });
  await rm(`${workerFile}.gz`, { force: true });
  return newStamp;
}

// Tabs of the old build block the new one until they close: open the page until it is the new build.
async function openNewBuild(browser, url, stamp, log) {
  const until = Date.now() + stepLimitMs;
  for (;;) {
    const page = await openPhonePage(browser, log);
    const loaded = await load(page, url);
    if (loaded.build === stamp) return { page, loaded };
    await page.close();
    if (Date.now() > until) fail(`the new build ${stamp} never took over (the page stayed ${loaded.build})`);
  }
}

// A phone with a notch reports its insets from the start: the canvas stays inside them, and the game
// lays itself out for the canvas it gets.
async function checkNotch(browser, url, log, shots) {
  const page = await openPhonePage(browser, log);
  const session = await page.createCDPSession();
  await session.send('Emulation.setSafeAreaInsetsOverride', { insets: notch });
  await load(page, url);
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { top: r.top, bottom: innerHeight - r.bottom, pixels: [Module.canvas.width, Module.canvas.height] };
  });
  expect(Math.abs(box.top - notch.top) < 1 && Math.abs(box.bottom - notch.bottom) < 1, `the canvas ignores the insets: ${JSON.stringify(box)}`);
  await waitFor(page, 'the game laid out for the canvas inside the insets', (s) => s.screen[0] === box.pixels[0] && s.screen[1] === box.pixels[1]);
  const [, playY] = await locate(page, 'PlayButton');
  expect(playY > notch.top && playY < phone.height - notch.bottom, `the Play button is under the notch or the home bar (y ${playY})`);
  await nextFrames(page, 10);
  await shoot(page, shots, 'web-5-notch.png');
  await page.close();
  return { insets: notch, canvas: box.pixels };
}

// The level pictures failing to download: the game scene waits at the start screen, with an error line,
// and opens once a later try brings them.
async function checkMissingPictures(chromium, webFolder) {
  const folder = await mkdtemp(path.join(tmpdir(), 'penstroke-page-'));
  await copyPage(webFolder, folder);
  const pictures = path.join(folder, 'penstroke-levels.data');
  const away = `${pictures}.away`;
  await cp(pictures, away);
  for (const suffix of ['', '.br', '.gz']) await rm(`${pictures}${suffix}`, { force: true });
  const server = await startServer(folder);
  try {
    return await withBrowser(chromium, async (browser, log) => {
        const page = await openPhonePage(browser, log);
        await load(page, server.url);
        await waitForLog(log, 'the missing pictures', 'The level pictures could not be loaded (trying again in');
        await tap(page, 'PlayButton');
        await waitForLog(log, 'the game scene waiting', 'Scene Game waits for its resources to arrive');
        const waiting = await probe(page);
        expect(waiting.scene === 'Loader', `without its pictures the game went on to ${waiting.scene}`);
        await cp(away, pictures);
        const level = await waitFor(page, 'a level opening once its pictures came', (s) => s.level !== '' && s.solve);
        await waitForLog(log, 'the pictures after a retry', 'Level pictures in');
        return level.level;
    });
  } finally {
    await server.stop();
    await rm(folder, { recursive: true, force: true });
  }
}

async function copyPage(from, to) {
  const pageFile = /^(penstroke[.-]|service-worker\.js|manifest\.webmanifest|icons)/;
  await cp(from, to, { recursive: true, filter: (source) => source === from || pageFile.test(path.relative(from, source)) });
}

async function playThrough(chromium, folder, shots) {
  let server = await startServer(folder);
  await checkServer(server.url, folder);
  const url = server.url;
  try {
    return await withBrowser(chromium, async (browser, log) => {
        // The first visit.
        let page = await openPhonePage(browser, log);
        const first = await load(page, url);
        expect(!first.fromOfflineCopy, 'the first visit claims to come from the offline copy');
        await shoot(page, shots, 'web-1-loaded.png');
        const manifest = await checkManifest(page);

        const level1 = await openLevel(page, 'the first level opening');
        await shoot(page, shots, 'web-2-level1.png');
        // The second finger rests on the screen's top corner, far outside the figure's area.
        const drawn = await solve(page, level1, [12, 60]);
        await untilSaved(page);
        await page.waitForFunction(() => typeof Module.penstrokePersisted === 'boolean', { timeout: stepLimitMs });
        const persisted = await page.evaluate(() => Module.penstrokePersisted);
        await waitForLog(log, 'the persistence answer', "Asked the browser to keep the game's storage");
        await nextFrames(page, 150); // the solved figure's animation, then the screen's own
        await shoot(page, shots, 'web-3-complete.png');

        const sound = await hideAndShow(browser, page, log);
        expect((await untilOfflineCopy(page)) === 'activated', 'the offline copy was not set up on the first visit');

        // Offline: nothing answers on the page's address any more.
        await server.stop();
        const offline = await reload(page);
        expect(offline.fromOfflineCopy && offline.build === first.build, `offline the page came from ${JSON.stringify(offline)}`);
        const passedThrough = await page.evaluate((name) => fetch(name).then(() => 'answered', () => 'failed'), notPageFile);
        expect(passedThrough === 'failed', `a request outside the page's files was ${passedThrough} offline: the worker answered it`);
        const level2 = await openLevel(page, 'a level opening offline');
        expect(level2.level !== level1.level, `offline the game opened ${level2.level} again: progress was lost`);
        await shoot(page, shots, 'web-4-offline-level2.png');
        const fromWorker = [offline.ms];
        for (let i = 1; i < Number(option('--start-runs', '1')); ++i) fromWorker.push((await reload(page)).ms);

        // A new build deployed on the same address.
        const newStamp = await deployNewBuild(folder, first.build);
        server = await startServer(folder, server.port);
        const stillOld = await reload(page);
        expect(stillOld.build === first.build, 'a tab of the old build changed build on a reload while it was open');
        await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.waiting)), {
          timeout: stepLimitMs,
          polling: 100,
        });
        const workers = await workerBuild(page);
        expect(workers.active === first.build && workers.waiting === newStamp, `workers after the deploy: ${JSON.stringify(workers)}`);
        await page.close();
        const opened = await openNewBuild(browser, url, newStamp, log);
        page = opened.page;
        const served = await workerBuild(page);
        expect(served.active === newStamp, `the new build's page is served by the worker of ${served.active}`);

        // A solve whose save is cut off by closing the tab.
        const level2Again = await openLevel(page, 'level 2 in the new build');
        expect(level2Again.level === level2.level, `the new build opened ${level2Again.level}, not ${level2.level}`);
        const savesBefore = await page.evaluate(() => Module.penstrokeSavesStarted);
        await stroke(page, await toCss(page, level2Again.solve));
        await page.waitForFunction((before) => Module.penstrokeSavesStarted > before, { timeout: stepLimitMs, polling: 'raf' }, savesBefore);
        await page.close({ runBeforeUnload: false });
        page = await openPhonePage(browser, log);
        await load(page, url);
        const afterClose = await openLevel(page, 'a level opening after the tab was closed mid-save');
        expect(afterClose.level !== level1.level, `after the cut-off save the game opened ${afterClose.level}: more than the solve was lost`);
        expect(!log.some((line) => /damaged/i.test(line)), 'the settings were found damaged after the cut-off save');

        await page.close();
        const notchFit = await checkNotch(browser, url, log, shots);

        const errors = log.filter((line) => (line.startsWith('pageerror') || line.startsWith('error')) && !line.includes(notPageFile));
        if (errors.length) fail(`the page reported errors:\n${errors.join('\n')}`);
        return {
          firstLevel: level1.level,
          afterReload: level2.level,
          afterCutOffSave: afterClose.level,
          manifest: manifest.name,
          persisted,
          sound,
          notch: notchFit,
          screen: level1.screen,
          firstFrameMs: first.ms,
          fromWorkerMs: spread(fromWorker),
          strokeSamples: drawn.samples,
          strokeFrames: drawn.times.length,
          frameMedianMs: median(drawn.times),
          frameP95Ms: percentile(drawn.times, 95),
        };
    });
  } finally {
    await server.stop();
  }
}

async function freshStarts(chromium, folder, runs) {
  const server = await startServer(folder);
  const times = [];
  try {
    for (let i = 0; i < runs; ++i) {
      times.push(await withBrowser(chromium, async (browser, log) => (await load(await openPhonePage(browser, log), server.url)).ms));
    }
  } finally {
    await server.stop();
  }
  return times;
}

async function main() {
  await access(path.join(webDir, 'penstroke.html')).catch(() =>
    fail(`${webDir}/penstroke.html is missing: run scripts/web-build first`),
  );
  const shots = path.resolve(option('--shots', path.join(webDir, 'shots')));
  await mkdir(shots, { recursive: true });
  const chromium = findChromium();
  // The test deploys a new build into the served folder: a copy, so the build stays as it is.
  const folder = await mkdtemp(path.join(tmpdir(), 'penstroke-page-'));
  try {
    await copyPage(webDir, folder);
    const figures = await playThrough(chromium, folder, shots);
    figures.afterPicturesRetried = await checkMissingPictures(chromium, webDir);
    const runs = Number(option('--start-runs', '0'));
    if (runs > 0) figures.fresh = spread([figures.firstFrameMs, ...(await freshStarts(chromium, webDir, runs - 1))]);
    console.log(`browser-test: passed ${JSON.stringify(figures)}`);
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  if (!process.exitCode) console.error(`browser-test: FAILED: ${error.stack || error}`);
  process.exitCode = 1;
});
