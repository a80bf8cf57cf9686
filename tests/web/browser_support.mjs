// What the browser tests and the benchmark share: starting Debian's Chromium or Firefox ESR,
// running the native headless program for the pictures and printed forms to compare the page with,
// and the tests' way of running their checks.
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {inflateSync} from 'node:zlib';

import puppeteer from 'puppeteer-core';

export const Engines = ['chromium', 'firefox'];

// Prefs that keep Firefox from calling home (the network is closed here): updates, telemetry
// and studies, remote settings, safe browsing lists, captive-portal and connectivity checks,
// DNS over HTTPS and prefetching. Puppeteer sets many of these already; here they are on record.
const QuietFirefox = {
  'app.update.auto': false,
  'app.update.enabled': false,
  'app.normandy.enabled': false,
  'app.shield.optoutstudies.enabled': false,
  'browser.ping-centre.telemetry': false,
  'browser.newtabpage.activity-stream.telemetry': false,
  'browser.newtabpage.activity-stream.feeds.telemetry': false,
  'browser.region.network.url': '',
  'browser.region.update.enabled': false,
  'browser.safebrowsing.provider.mozilla.updateURL': '',
  'browser.safebrowsing.provider.google4.updateURL': '',
  'datareporting.healthreport.uploadEnabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'extensions.blocklist.enabled': false,
  'extensions.systemAddon.update.enabled': false,
  'media.gmp-manager.updateEnabled': false,
  'messaging-system.rsexperimentloader.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true,
  'network.predictor.enabled': false,
  'network.prefetch-next': false,
  'network.trr.mode': 5,
  'toolkit.telemetry.enabled': false,
  'toolkit.telemetry.unified': false,
  'toolkit.telemetry.archive.enabled': false,
};

// Debian's Chromium (the chromium on PATH) or Firefox ESR, headless, with a fresh profile.
// The network is closed here, so nothing that calls home is left on. Root needs --no-sandbox in
// Chromium. Files the page offers go to `downloads` without a question: in Chromium through its
// DevTools protocol, in Firefox by its prefs, which also keep its downloads panel shut, as that
// would take the focus from the page and so pause the game. `touchPoints` tells Firefox's pages
// that the screen has that many touch points; Chromium emulates a touch screen page by page.
export async function launchBrowser(engine, {downloads, touchPoints} = {}) {
  const profile = mkdtempSync(join(tmpdir(), `quorvel-${engine}-`));
  if (engine === 'firefox') {
    const prefs = {...QuietFirefox};
    if (touchPoints) prefs['dom.maxtouchpoints.testing.value'] = touchPoints;
    if (downloads) {
      Object.assign(prefs, {
        'browser.download.dir': downloads,
        'browser.download.folderList': 2,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.helperApps.neverAsk.saveToDisk': 'text/plain',
        'browser.download.alwaysOpenPanel': false,
      });
    }
    const browser = await puppeteer.launch({browser: 'firefox', executablePath: '/usr/bin/firefox-esr',
                                            headless: true, userDataDir: profile, extraPrefsFirefox: prefs});
    return {browser, profile};
  }
  if (engine !== 'chromium') throw new Error(`no browser engine "${engine}": ${Engines.join(' or ')}`);
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath, headless: true, args, userDataDir: profile});
  if (downloads) {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  }
  return {browser, profile};
}

// A palette PNG as RGBA bytes, as a canvas holds it.
export function decodePng(bytes) {
  let at = 8;
  let width = 0;
  let bits = 8;
  let palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.subarray(at + 4, at + 8).toString('latin1');
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') [width, bits] = [body.readUInt32BE(0), body[8]];
    if (type === 'PLTE') palette = body;
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  // A byte a pixel as the program writes it, or four bits as the site's icons may have.
  if (bits !== 8 && bits !== 4) throw new Error(`a PNG of ${bits} bits a pixel`);
  const rows = inflateSync(Buffer.concat(data));
  const stride = Math.ceil(width * bits / 8) + 1;
  const height = rows.length / stride;
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    if (rows[y * stride] !== 0) throw new Error('a filtered row');
    for (let x = 0; x < width; ++x) {
      const byte = rows[y * stride + 1 + (bits === 8 ? x : x >> 1)];
      const index = bits === 8 ? byte : x & 1 ? byte & 15 : byte >> 4;
      rgba.set([palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2], 255], (y * width + x) * 4);
    }
  }
  return rgba;
}

// Runs the native headless program on the script text; its shots as RGBA by file name, and the
// printer file's bytes as `printer`.
export function nativeRun(program, startTime, script) {
  const folder = mkdtempSync(join(tmpdir(), 'quorvel-native-'));
  try {
    writeFileSync(join(folder, 'run.script'), script);
    const result = spawnSync(program, ['--headless', '--script', 'run.script', '--start-time',
                                       String(startTime), '--printer', 'printer.txt'],
                             {cwd: folder, encoding: 'utf8'});
    if (result.status !== 0) throw new Error(`native run failed: ${result.stderr}`);
    const out = {printer: Buffer.alloc(0)};
    for (const name of readdirSync(folder)) {
      if (name.endsWith('.png')) out[name] = decodePng(readFileSync(join(folder, name)));
      if (name === 'printer.txt') out.printer = readFileSync(join(folder, name));
    }
    return out;
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
}

// The pixels of the page's canvas (#screen), as RGBA bytes.
export async function canvasPixels(page) {
  const text = await page.evaluate(() => {
    const screen = document.getElementById('screen');
    const pixels = screen.getContext('2d').getImageData(0, 0, 640, 350).data;
    let out = '';
    for (let at = 0; at < pixels.length; at += 8192) {
      out += String.fromCharCode.apply(null, pixels.subarray(at, at + 8192));
    }
    return btoa(out);
  });
  return Buffer.from(text, 'base64');
}

// How many pixels of two RGBA pictures differ.
export function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 4) count += a.readUInt32LE(i) !== b.readUInt32LE(i);
  return count;
}

// The checks of a browser test: each runs whole, a failure is printed and the next goes on, and
// the summary's line and exit status come at the end.
let passed = 0;
let failed = 0;
export async function check(name, body) {
  try {
    await body();
    ++passed;
    console.log(`ok ${name}`);
  } catch (error) {
    ++failed;
    console.log(`FAILED ${name}: ${error.message}`);
  }
}
export function expect(condition, message) {
  if (!condition) throw new Error(message);
}
export function finishChecks(what) {
  console.log(`${what}: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
