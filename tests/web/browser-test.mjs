// Plays the web build in headless Chromium emulating a 390 x 844 phone with a touch screen: the page
// loads, the loader's Play button is tapped, level 1 is solved with one touch stroke, the level-complete
// screen appears; after a reload the game opens level 2 (progress kept in browser storage).
//
//   node browser-test.mjs [--shots DIR] [--start-runs N]
// PENSTROKE_WEB_DIR: the build (default ../../build/web); PENSTROKE_CHROMIUM: the browser (default
// chromium on PATH). --start-runs N also loads the page N more times in fresh profiles and reports
// the median time from navigation to the first frame. Prints one JSON line of figures at the end.
import { spawnSync } from 'node:child_process';
import { createReadStream } from 'node:fs';
import { access, mkdir, mkdtemp, rm, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.PENSTROKE_WEB_DIR || path.join(here, '..', '..', 'build', 'web'));
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const phoneAgent =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36';
const stepCssPixels = 6; // a finger's samples along the stroke, about one a frame
const loadLimitMs = 90_000;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

function fail(message) {
  console.error(`browser-test: FAILED: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

function findChromium() {
  if (process.env.PENSTROKE_CHROMIUM) return process.env.PENSTROKE_CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' });
  const chromium = found.stdout.trim();
  if (!chromium) fail('no chromium on PATH (scripts/setup-web installs it; or set PENSTROKE_CHROMIUM)');
  return chromium;
}

const mimeTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// A static server on 127.0.0.1 for the build's files only.
function serve(root) {
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).replace(/^\/+/, '');
    const file = path.resolve(root, name || 'penstroke.html');
    const type = mimeTypes[path.extname(file)];
    if (request.method !== 'GET' || !file.startsWith(root + path.sep) || !type) {
      response.writeHead(404).end();
      return;
    }
    try {
      const { size } = await stat(file);
      response.writeHead(200, { 'Content-Type': type, 'Content-Length': size, 'Cache-Control': 'no-store' });
      createReadStream(file).pipe(response);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch(chromium, profile) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // Chromium refuses root otherwise
  return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
}

async function openPhonePage(browser, log) {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: phoneAgent });
  page.on('console', (message) => {
    // The outside services of the settings (currency feeds) do not exist here; the game falls back.
    const from = message.location().url || '';
    const outside = from !== '' && !from.startsWith('http://127.0.0.1:');
    log.push(`${outside ? 'outside ' : ''}${message.type()}: ${message.text()}${from ? ` (${from})` : ''}`);
  });
  page.on('pageerror', (error) => log.push(`pageerror: ${error.stack || error.message}`));
  return page;
}

async function load(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => globalThis.Module && Module.penstrokeFirstFrameAt !== undefined, {
    timeout: loadLimitMs,
  });
  return page.evaluate(() => Module.penstrokeFirstFrameAt);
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

async function tap(page, objectName) {
  const centre = await page.evaluate(
    (name) => JSON.parse(Module.ccall('penstroke_locate', 'string', ['string'], [name])),
    objectName,
  );
  if (!centre) fail(`no active control named ${objectName} on screen`);
  const [[x, y]] = await toCss(page, [centre]);
  await page.touchscreen.tap(x, y);
}

async function waitFor(page, what, test, limitMs = 20_000) {
  const until = Date.now() + limitMs;
  for (;;) {
    const state = await probe(page);
    if (test(state)) return state;
    if (Date.now() > until) fail(`${what} did not happen within ${limitMs / 1000} s (last state ${JSON.stringify(state)})`);
    await nextFrames(page, 5);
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

async function stroke(page, points) {
  const touch = await page.createCDPSession();
  const at = ([x, y]) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  const samples = samplesAlong(points);
  await page.evaluate(() => (Module.penstrokeFrameTimes = []));
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(samples[0]) });
  for (const sample of samples.slice(1)) {
    await nextFrames(page, 1);
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(sample) });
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

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function shoot(page, shots, name) {
  const file = path.join(shots, name);
  await page.screenshot({ path: file });
  console.log(`browser-test: ${file}`);
}

async function playThrough(chromium, url, shots) {
  const profile = await mkdtemp(path.join(tmpdir(), 'penstroke-browser-'));
  const log = [];
  const browser = await launch(chromium, profile);
  try {
    const page = await openPhonePage(browser, log);
    const firstFrameMs = await load(page, url);
    await shoot(page, shots, 'web-1-loaded.png');

    await tap(page, 'PlayButton');
    const level1 = await waitFor(page, 'the first level opening', (s) => s.level !== '' && s.solve);
    await nextFrames(page, 10);
    await shoot(page, shots, 'web-2-level1.png');

    const drawn = await stroke(page, await toCss(page, level1.solve));
    await waitFor(page, 'the level-complete screen', (s) => s.screens.includes('LevelCompleteScreen'));
    await page.waitForFunction(() => Module.penstrokeSaves > 0 && !Module.penstrokeSaving(), { timeout: 20_000 });
    await nextFrames(page, 150); // the solved figure's animation, then the screen's own
    await shoot(page, shots, 'web-3-complete.png');

    const reloadFirstFrameMs = await (async () => {
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => globalThis.Module && Module.penstrokeFirstFrameAt !== undefined, {
        timeout: loadLimitMs,
      });
      return page.evaluate(() => Module.penstrokeFirstFrameAt);
    })();
    await tap(page, 'PlayButton');
    const level2 = await waitFor(page, 'a level opening after the reload', (s) => s.level !== '' && s.solve);
    if (level2.level === level1.level) fail(`after the reload the game opened ${level2.level} again: progress was lost`);
    await nextFrames(page, 10);
    await shoot(page, shots, 'web-4-reloaded-level2.png');

    const errors = log.filter((line) => line.startsWith('pageerror') || line.startsWith('error'));
    if (errors.length) fail(`the page reported errors:\n${errors.join('\n')}`);
    return {
      firstLevel: level1.level,
      afterReload: level2.level,
      screen: level1.screen,
      firstFrameMs,
      reloadFirstFrameMs,
      strokeSamples: drawn.samples,
      strokeFrames: drawn.times.length,
      frameMedianMs: median(drawn.times),
      frameP95Ms: percentile(drawn.times, 95),
    };
  } catch (error) {
    console.error(log.slice(-40).join('\n'));
    throw error;
  } finally {
    await browser.close();
    await rm(profile, { recursive: true, force: true });
  }
}

async function startTimes(chromium, url, runs) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const profile = await mkdtemp(path.join(tmpdir(), 'penstroke-browser-'));
    const browser = await launch(chromium, profile);
    try {
      times.push(await load(await openPhonePage(browser, []), url));
    } finally {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    }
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
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/penstroke.html`;
  try {
    const figures = await playThrough(chromium, url, shots);
    const runs = Number(option('--start-runs', '0'));
    if (runs > 0) {
      const times = await startTimes(chromium, url, runs);
      Object.assign(figures, { startRuns: times, startMedianMs: median(times) });
    }
    console.log(`browser-test: passed ${JSON.stringify(figures)}`);
  } finally {
    server.close();
  }
}

main().catch((error) => {
  if (!process.exitCode) console.error(`browser-test: FAILED: ${error.stack || error}`);
  process.exitCode = 1;
});
