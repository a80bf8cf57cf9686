// Measures the browser build against its goals and prints a markdown section for
// docs/benchmarks.md:   node web_bench.mjs SITE-DIR NATIVE-QUORVEL
//  - the bytes of each file of the site, as sent and gzipped;
//  - page load to the first title frame on a first visit (a fresh browser context, nothing
//    cached), in headless Chromium and, where it is installed, headless Firefox ESR, against
//    each browser's floor in the same run: a page that paints its canvas in its first animation
//    frame; and the native headless program's start-up to the title. Both pages are timed alike,
//    at the first animation frame that begins once the picture is on the canvas;
//  - main-thread busy time in Chromium (the Performance domain's TaskDuration) over 10 s at a
//    waiting menu and while a block falls; Firefox has no such measure over WebDriver BiDi;
//  - pixels that differ from the native headless shots for the same keys.
import {spawnSync} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';

import {serve} from '../../backends/web/serve.mjs';
import {canvasPixels, differingPixels, launchBrowser, nativeRun} from '../../tests/web/browser_support.mjs';

const [siteArg, nativeArg] = process.argv.slice(2);
if (!nativeArg) {
  console.error('usage: node web_bench.mjs SITE-DIR NATIVE-QUORVEL');
  process.exit(2);
}
const native = resolve(nativeArg);
const StartTime = 43200;
const Loads = 11;
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's own checksum of a picture (page/pictures.mjs), to find the title frame among those shown.
function checksum(rgba) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < rgba.length; i += 4) hash = Math.imul(hash ^ rgba.readUInt32LE(i), 0x01000193);
  return hash >>> 0;
}

const shots = nativeRun(native, StartTime, `
shot title.png
key x
shot menu.png
key 2
shot configuration.png
key ESC 3
shot help.png
key ESC 4
shot contribution.png
`);
const titleChecksum = checksum(shots['title.png']);

// The native start-up to the title: a script that is used up at the title's first key read.
const scratch = mkdtempSync(join(tmpdir(), 'quorvel-web-bench-'));
writeFileSync(join(scratch, 'title.script'), '# nothing: the program ends at the title\n');
const nativeStartups = [];
for (let run = 0; run < 11; ++run) {
  const start = process.hrtime.bigint();
  const result = spawnSync(native, ['--headless', '--script', join(scratch, 'title.script'),
                                    '--printer', '/dev/null']);
  if (result.status !== 0) throw new Error('the native program failed');
  nativeStartups.push(Number(process.hrtime.bigint() - start) / 1e6);
}

// The floor: the least a page can do to show a picture, a canvas painted in the page's first
// animation frame, served from the same server code, and timed as the site is (page/pictures.mjs).
const floorSite = join(scratch, 'floor');
mkdirSync(floorSite);
writeFileSync(join(floorSite, 'index.html'), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>floor</title></head>
<body><canvas id="screen" width="640" height="350"></canvas>
<script>
requestAnimationFrame(() => {
  const picture = new ImageData(640, 350);
  picture.data.fill(255);
  document.getElementById('screen').getContext('2d').putImageData(picture, 0, 0);
  requestAnimationFrame(() => {
    window.floorTime = performance.now();
  });
});
</script></body></html>
`);

const server = await serve(resolve(siteArg), 0);
const floorServer = await serve(floorSite, 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const url = `${origin}?start-time=${StartTime}`;
const floorUrl = `http://127.0.0.1:${floorServer.address().port}/`;

// Waits for the page's time of its first frame; `read` gives it, or undefined before.
async function frameTime(page, read, argument) {
  for (let waited = 0; waited < 10000; waited += 20) {
    const time = await page.evaluate(read, argument);
    if (time !== undefined && time !== null) return time;
    await pause(20);
  }
  throw new Error('the first frame never appeared');
}
// Loads of the site and of the floor page taken in turns, each in a fresh context: nothing
// cached, no service worker yet. The first load of the site records what it fetched.
async function firstVisits(browser, loaded) {
  const titles = [];
  const floors = [];
  for (let run = 0; run < Loads; ++run) {
    let context = await browser.createBrowserContext();
    let page = await context.newPage();
    if (run === 0 && loaded) {
      page.on('response', async (response) => {
        if (!response.ok()) return;
        const path = new URL(response.url()).pathname;
        try {
          loaded.set(path, await response.buffer());
        } catch {
          // A response without a body to read (a redirect) loads nothing.
        }
      });
    }
    await page.goto(url, {waitUntil: 'load'});
    titles.push(await frameTime(page, (wanted) =>
        quorvel.state.pictures.find((picture) => picture.checksum === wanted)?.frame, titleChecksum));
    if (run === 0) await page.evaluate(() => navigator.serviceWorker.ready);
    await context.close();
    context = await browser.createBrowserContext();
    page = await context.newPage();
    await page.goto(floorUrl, {waitUntil: 'load'});
    floors.push(await frameTime(page, () => window.floorTime));
    await context.close();
  }
  return {title: median(titles), floor: median(floors)};
}

const loaded = new Map();
const visits = {};
if (existsSync('/usr/bin/firefox-esr')) {
  const firefox = await launchBrowser('firefox');
  visits.firefox = {name: `Firefox ESR ${(await firefox.browser.version()).split('/')[1]}`,
                    ...await firstVisits(firefox.browser)};
  await firefox.browser.close();
  rmSync(firefox.profile, {recursive: true, force: true});
}
const {browser, profile} = await launchBrowser('chromium');
visits.chromium = {name: `Chromium ${(await browser.version()).split('/')[1]}`,
                   ...await firstVisits(browser, loaded)};
rmSync(scratch, {recursive: true, force: true});

const page = await (await browser.createBrowserContext()).newPage();
await page.goto(url, {waitUntil: 'load'});
let pixelsDiffering = 0;
let pixelsCompared = 0;
for (const [keys, shot] of [[[], 'title.png'], [['x'], 'menu.png'], [['2'], 'configuration.png'],
                            [['Escape', '3'], 'help.png'], [['Escape', '4'], 'contribution.png']]) {
  for (const key of keys) await page.keyboard.press(key);
  let count;
  for (let waited = 0; waited < 5000; waited += 50) {
    count = differingPixels(await canvasPixels(page), shots[shot]);
    if (count === 0) break;
    await pause(50);
  }
  pixelsDiffering += count;
  pixelsCompared += 640 * 350;
}

const session = await page.createCDPSession();
await session.send('Performance.enable');
async function busyShare(seconds) {
  const read = async () => (await session.send('Performance.getMetrics')).metrics
      .find((metric) => metric.name === 'TaskDuration').value;
  const before = await read();
  const start = Date.now();
  await pause(seconds * 1000);
  const after = await read();
  return 100 * (after - before) / ((Date.now() - start) / 1000);
}
await page.keyboard.press('Escape');
await pause(1000);
const menuBusy = await busyShare(10);
await page.keyboard.press('1');
await pause(1000);
const playBusy = await busyShare(10);
const tones = await page.evaluate(() => quorvel.state.tonesScheduled);

await browser.close();
server.close();
floorServer.close();
rmSync(profile, {recursive: true, force: true});

// Every file of the site counts, also those the page fetches only for installing (the manifest)
// and the service worker's own script; the table marks what the first load fetched.
const site = resolve(siteArg);
const rows = readdirSync(site).sort().map((name) => {
  const body = readFileSync(join(site, name));
  const fetched = loaded.has(`/${name}`) || (name === 'index.html' && loaded.has('/'));
  return {path: name, fetched, raw: body.length, gzipped: gzipSync(body, {level: 9}).length};
});
const total = rows.reduce((sum, row) => ({raw: sum.raw + row.raw, gzipped: sum.gzipped + row.gzipped}),
                          {raw: 0, gzipped: 0});
const kb = (bytes) => (bytes / 1024).toFixed(1);
const ms = (value) => value.toFixed(1);
const nativeMs = median(nativeStartups);
const engines = [visits.chromium, visits.firefox].filter(Boolean);
const visitRows = engines.flatMap((visit) => [
  `| ${visit.name}: page load to the first title frame, median of ${Loads} first visits | ${ms(visit.title)} ms (${(visit.title / visit.floor).toFixed(2)} x the floor) | at most 1.5 x the floor: ${ms(1.5 * visit.floor)} ms |`,
  `| ${visit.name}: the floor, a page that paints its canvas in its first animation frame, median of ${Loads} | ${ms(visit.floor)} ms | |`,
]);
const lines = [
  '## In a web browser',
  '',
  `The site of \`scripts/web build\` served on 127.0.0.1, in Debian's headless`,
  `${engines.map((visit) => visit.name).join(' and ')} (software rendering, no GPU); every figure`,
  `measured in this run, the busy times in Chromium.`,
  '',
  '| Figure | Measured | Goal |',
  '|---|---|---|',
  `| everything the page loads, gzipped: the whole site, ${rows.length} files | ${kb(total.gzipped)} KB (${kb(total.raw)} KB as sent) | at most 60 KB |`,
  ...visitRows,
  `| native headless start-up to the title, median of 11 | ${ms(nativeMs)} ms | |`,
  `| main-thread busy time at a waiting menu, over 10 s | ${menuBusy.toFixed(2)} % | under 2 % |`,
  `| main-thread busy time while a block falls, over 10 s | ${playBusy.toFixed(2)} % (${tones} tones scheduled) | at most 1.5 % |`,
  `| pixels differing from the native shots (title, menu, configuration, help, contribution) | ${pixelsDiffering} of ${pixelsCompared} | 0 |`,
  '',
  '| File | As sent | Gzipped | Fetched by the first load |',
  '|---|---|---|---|',
  ...rows.map((row) => `| \`${row.path}\` | ${kb(row.raw)} KB | ${kb(row.gzipped)} KB | ${row.fetched ? 'yes' : 'no'} |`),
  '',
];
console.log(lines.join('\n'));
