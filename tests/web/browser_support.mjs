// What the browser tests and the benchmark share: starting Debian's Chromium, and running the
// native headless program for the pictures and printed forms to compare the page with.
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {inflateSync} from 'node:zlib';

import puppeteer from 'puppeteer-core';

// The chromium on PATH, headless, with a fresh profile; the network is closed here, so nothing
// that calls home is left on. Root needs --no-sandbox.
export async function launchChromium() {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  const profile = mkdtempSync(join(tmpdir(), 'quorvel-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath, headless: true, args, userDataDir: profile});
  return {browser, profile};
}

// A palette PNG as RGBA bytes, as a canvas holds it.
export function decodePng(bytes) {
  let at = 8;
  let width = 0;
  let palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.subarray(at + 4, at + 8).toString('latin1');
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') width = body.readUInt32BE(0);
    if (type === 'PLTE') palette = body;
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const rows = inflateSync(Buffer.concat(data));
  const height = rows.length / (width + 1);
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    if (rows[y * (width + 1)] !== 0) throw new Error('a filtered row');
    for (let x = 0; x < width; ++x) {
      const index = rows[y * (width + 1) + 1 + x];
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
