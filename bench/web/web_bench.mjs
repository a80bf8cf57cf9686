// Measures the browser build against its goals and prints a markdown section for
// docs/benchmarks.md:   node web_bench.mjs SITE-DIR NATIVE-QUORVEL
//  - the bytes the page loads, gzipped;
//  - page load to the first title frame in headless Chromium, against the native headless
//    program's start-up to the title, measured here in the same run;
//  - main-thread busy time (the Performance domain's TaskDuration) over 10 s at a waiting menu
//    and while a block falls;
//  - pixels that differ from the native headless shots for the same keys.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';

import {serve} from '../../platform/web/serve.mjs';
import {canvasPixels, differingPixels, launchBrowser, nativeRun} from '../../tests/web/browser_support.mjs';

const [siteArg, nativeArg] = process.argv.slice(2);
if (!nativeArg) {
  console.error('usage: node web_bench.mjs SITE-DIR NATIVE-QUORVEL');
  process.exit(2);
}
const native = resolve(nativeArg);
const StartTime = 43200;
const Loads = 7;
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's own checksum of a picture (page.js), to find the title frame among those shown.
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
rmSync(scratch, {recursive: true, force: true});

const server = await serve(resolve(siteArg), 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const {browser, profile} = await launchBrowser('chromium');
const url = `${origin}?start-time=${StartTime}`;

// Each load in a fresh context: nothing cached, no service worker yet.
const loaded = new Map();
const titleTimes = [];
for (let run = 0; run < Loads; ++run) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('response', async (response) => {
    if (run > 0 || !response.ok()) return;
    const path = new URL(response.url()).pathname;
    try {
      loaded.set(path, await response.buffer());
    } catch {
      // A response without a body to read (a redirect) loads nothing.
    }
  });
  await page.goto(url, {waitUntil: 'load'});
  let time;
  for (let waited = 0; time === undefined && waited < 10000; waited += 20) {
    time = await page.evaluate((wanted) =>
        quorvel.state.pictures.find((picture) => picture.checksum === wanted)?.time, titleChecksum);
    if (time === undefined) await pause(20);
  }
  if (time === undefined) throw new Error('the title never appeared');
  titleTimes.push(time);
  if (run === 0) await page.evaluate(() => navigator.serviceWorker.ready);
  await context.close();
}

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
const pageMs = median(titleTimes);
const lines = [
  '## In a web browser',
  '',
  `The site of \`scripts/web build\` served on 127.0.0.1, in Debian's headless Chromium (software`,
  `rendering, no GPU); every figure measured in this run.`,
  '',
  '| Figure | Measured | Goal |',
  '|---|---|---|',
  `| everything the page loads, gzipped: the whole site, ${rows.length} files | ${kb(total.gzipped)} KB (${kb(total.raw)} KB as sent) | at most 100 KB |`,
  `| page load to the first title frame, median of ${Loads} fresh loads | ${ms(pageMs)} ms | at most 2 x native: ${ms(2 * nativeMs)} ms |`,
  `| native headless start-up to the title, median of 11 | ${ms(nativeMs)} ms | |`,
  `| main-thread busy time at a waiting menu, over 10 s | ${menuBusy.toFixed(2)} % | under 2 % |`,
  `| main-thread busy time while a block falls, over 10 s | ${playBusy.toFixed(2)} % (${tones} tones scheduled) | under 5 % |`,
  `| pixels differing from the native shots (title, menu, configuration, help, contribution) | ${pixelsDiffering} of ${pixelsCompared} | 0 |`,
  '',
  '| File | As sent | Gzipped | Fetched by the first load |',
  '|---|---|---|---|',
  ...rows.map((row) => `| \`${row.path}\` | ${kb(row.raw)} KB | ${kb(row.gzipped)} KB | ${row.fetched ? 'yes' : 'no'} |`),
  '',
];
console.log(lines.join('\n'));
