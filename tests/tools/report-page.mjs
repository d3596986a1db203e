// Opens the studio report in headless Chromium with every request watched: the page must draw its
// charts from what it carries, so any request past the page itself fails the check. Writes a
// screenshot of the whole page and prints one JSON line with what it saw.
//   node tests/tools/report-page.mjs REPORT.html SHOT.png
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
// The browser test's own install of puppeteer-core (npm ci in tests/web).
const require = createRequire(path.join(here, '..', 'web', 'package.json'));
const puppeteer = require('puppeteer-core');

const [page_, shot] = process.argv.slice(2);
if (!page_ || !shot) {
  console.error('usage: node tests/tools/report-page.mjs REPORT.html SHOT.png');
  process.exit(2);
}
const address = pathToFileURL(path.resolve(page_)).href;
const browser = await puppeteer.launch({
  executablePath: process.env.PENSTROKE_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  const requests = [];
  const errors = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    requests.push(request.url());
    if (request.url() === address) request.continue(); else request.abort();
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForSelector('body[data-charts="drawn"]', { timeout: 10000 });
  // A chart that drew something has pixels that are not transparent.
  const charts = await page.$$eval('canvas', (canvases) => canvases.map((canvas) => {
    const { width, height } = canvas;
    const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    let painted = 0;
    for (let i = 3; i < pixels.length; i += 4) if (pixels[i] !== 0) painted += 1;
    return { id: canvas.id, painted };
  }));
  await page.screenshot({ path: shot, fullPage: true });
  const outside = requests.filter((url) => url !== address);
  const blank = charts.filter((chart) => chart.painted === 0).map((chart) => chart.id);
  console.log(JSON.stringify({ requests: requests.length, outside, charts: charts.length, blank, errors }));
  process.exitCode = outside.length === 0 && blank.length === 0 && errors.length === 0 && charts.length > 0 ? 0 : 1;
} finally {
  await browser.close();
}
