// The headless program compiled to WebAssembly, run under node, against the native one: the same
// scripts must give the same exit status, output, printed forms and tone logs byte for byte, and
// screenshots with the same header, palette and pixels.
//   node headless_parity.mjs NATIVE-QUORVEL WASM-QUORVEL.js SCRIPT...
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {basename, join, resolve} from 'node:path';
import {inflateSync} from 'node:zlib';

const [nativeProgram, wasmProgram, ...scripts] = process.argv.slice(2).map((path) => resolve(path));
if (scripts.length === 0 || !wasmProgram) {
  console.error('usage: node headless_parity.mjs NATIVE-QUORVEL WASM-QUORVEL.js SCRIPT...');
  process.exit(2);
}

// The chunks of a PNG file, with the zlib data of its IDAT chunks joined and inflated; the pixels
// are checked to use no row filter, as both writers write them.
function decodePng(bytes) {
  const signature = '89504e470d0a1a0a';
  if (bytes.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG file');
  const chunks = {};
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.subarray(at + 4, at + 8).toString('latin1');
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IDAT') data.push(body);
    else chunks[type] = (chunks[type] || '') + body.toString('hex');
    at += 12 + length;
  }
  const width = parseInt(chunks.IHDR.slice(0, 8), 16);
  const rows = inflateSync(Buffer.concat(data));
  const pixels = [];
  for (let at = 0; at < rows.length; at += width + 1) {
    if (rows[at] !== 0) throw new Error(`row filter ${rows[at]}, not 0`);
    pixels.push(rows.subarray(at + 1, at + 1 + width));
  }
  return {header: chunks.IHDR, palette: chunks.PLTE, others: Object.keys(chunks).sort().join(),
          pixels: Buffer.concat(pixels)};
}

// Runs one build in a folder of its own, on a copy of the script whose shots land beside it.
function run(command, args, script) {
  const folder = mkdtempSync(join(tmpdir(), 'quorvel-parity-'));
  const text = readFileSync(script, 'utf8').replace(/^shot\s+\S*\//gm, 'shot ');
  writeFileSync(join(folder, 'run.script'), text);
  const result = spawnSync(command, [...args, '--headless', '--script', 'run.script',
                                     '--printer', 'printer.txt', '--tones', 'tones.txt'],
                           {cwd: folder, encoding: 'latin1', timeout: 120000});
  const files = {};
  for (const name of readdirSync(folder).sort()) files[name] = readFileSync(join(folder, name));
  rmSync(folder, {recursive: true, force: true});
  return {status: result.status, stdout: result.stdout, stderr: result.stderr, files};
}

function differences(native, wasm) {
  const found = [];
  for (const key of ['status', 'stdout', 'stderr']) {
    if (native[key] !== wasm[key]) found.push(`${key}: ${JSON.stringify(native[key])} vs ${JSON.stringify(wasm[key])}`);
  }
  const names = Object.keys(native.files);
  if (names.join() !== Object.keys(wasm.files).join()) {
    found.push(`files: ${names} vs ${Object.keys(wasm.files)}`);
    return found;
  }
  for (const name of names) {
    const a = native.files[name];
    const b = wasm.files[name];
    if (!name.endsWith('.png')) {
      if (!a.equals(b)) found.push(`${name} differs`);
      continue;
    }
    const [x, y] = [decodePng(a), decodePng(b)];
    for (const part of ['header', 'palette', 'others']) {
      if (x[part] !== y[part]) found.push(`${name}: ${part} differs`);
    }
    if (!x.pixels.equals(y.pixels)) {
      let count = 0;
      for (let i = 0; i < x.pixels.length; ++i) count += x.pixels[i] !== y.pixels[i];
      found.push(`${name}: ${count} pixels differ`);
    }
  }
  return found;
}

const wasmArgs = ['--no-experimental-fetch', wasmProgram];
let passed = 0;
let failed = 0;
for (const script of scripts) {
  const native = run(nativeProgram, [], script);
  const wasm = run(process.execPath, wasmArgs, script);
  const problems = differences(native, wasm);
  const shots = Object.keys(native.files).filter((name) => name.endsWith('.png')).length;
  const tones = (native.files['tones.txt'] || '').toString().split('\n').length - 1;
  if (problems.length === 0 && native.status === 0 && shots > 0) {
    ++passed;
    console.log(`ok ${basename(script)}: ${shots} shots, ${tones} tones, status ${native.status}`);
  } else {
    ++failed;
    console.log(`FAILED ${basename(script)}: status ${native.status}, ${shots} shots`);
    for (const problem of problems) console.log(`  ${problem}`);
  }
}
console.log(`headless parity: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
