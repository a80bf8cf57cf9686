// The headless program compiled to WebAssembly, run under node, against the native one: the same
// scripts must give the same exit status, output, printed forms and tone logs byte for byte, and
// screenshots with the same header, palette and pixels. Besides the scripts named, it runs those
// parity_scripts.mjs makes from a seed, printed first; QUORVEL_PARITY_SEED=N runs another seed.
//   node headless_parity.mjs NATIVE-QUORVEL WASM-QUORVEL.js SCRIPT...
import {spawn} from 'node:child_process';
import {mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {basename, join, resolve} from 'node:path';
import {inflateSync} from 'node:zlib';

import {DefaultSeed, parityCases} from './parity_scripts.mjs';

const [nativeProgram, wasmProgram, ...scripts] = process.argv.slice(2).map((path) => resolve(path));
if (scripts.length === 0 || !wasmProgram) {
  console.error('usage: node headless_parity.mjs NATIVE-QUORVEL WASM-QUORVEL.js SCRIPT...');
  process.exit(2);
}
const seedText = process.env.QUORVEL_PARITY_SEED || String(DefaultSeed);
const seed = Number(seedText);
if (!/^\d+$/.test(seedText) || seed > 0xffffffff) {
  console.error(`QUORVEL_PARITY_SEED must be a whole number below 2^32, not '${seedText}'`);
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

// Every file under folder by its path there, a folder as its path and a slash, in name order.
function filesUnder(folder, prefix = '', files = {}) {
  const entries = readdirSync(join(folder, prefix), {withFileTypes: true});
  for (const entry of entries.sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const name = prefix + entry.name;
    if (entry.isDirectory()) {
      files[`${name}/`] = Buffer.alloc(0);
      filesUnder(folder, `${name}/`, files);
    } else {
      files[name] = readFileSync(join(folder, name));
    }
  }
  return files;
}

function execute(command, args, cwd) {
  return new Promise((done) => {
    const child = spawn(command, args, {cwd, stdio: ['ignore', 'pipe', 'pipe']});
    const output = {stdout: [], stderr: []};
    child.stdout.on('data', (bytes) => output.stdout.push(bytes));
    child.stderr.on('data', (bytes) => output.stderr.push(bytes));
    const timer = setTimeout(() => child.kill('SIGKILL'), 120000);
    child.on('close', (status, signal) => {
      clearTimeout(timer);
      done({status: status ?? signal, stdout: Buffer.concat(output.stdout).toString('latin1'),
            stderr: Buffer.concat(output.stderr).toString('latin1')});
    });
  });
}

// Runs one build in a folder of its own, where the script, its shots and every output path of a
// case lie; nothing outside it is written.
async function run(command, args, test) {
  const folder = mkdtempSync(join(tmpdir(), 'quorvel-parity-'));
  try {
    for (const name of test.folders) mkdirSync(join(folder, name));
    writeFileSync(join(folder, 'run.script'), test.text);
    const result = await execute(command, [...args, '--headless', '--script', 'run.script',
                                           '--printer', test.printer, '--tones', test.tones,
                                           ...test.options], folder);
    return {...result, files: filesUnder(folder)};
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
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

// What a case expects of the native run besides parity: a script that went astray would still
// pass on both builds alike, having tested less than it says.
function surprises(test, native) {
  const found = [];
  if (native.status !== test.status) found.push(`status ${native.status}, expected ${test.status}`);
  if (test.stderr && !test.stderr.test(native.stderr)) {
    found.push(`stderr ${JSON.stringify(native.stderr)} does not match ${test.stderr}`);
  }
  if (test.status !== 0) return found;
  if (!Object.keys(native.files).some((name) => name.endsWith('.png'))) found.push('no shots');
  for (const [a, b, why] of test.same) {
    const [x, y] = [native.files[a], native.files[b]];
    if (!x || !y || !decodePng(x).pixels.equals(decodePng(y).pixels)) {
      found.push(`${a} and ${b} differ: ${why}`);
    }
  }
  if (test.crossesMidnight) {
    const log = (native.files[test.tones] || '').toString().split('\n').filter(Boolean);
    const times = log.map((line) => Number(line.split(' ')[0]));
    const passes = times.some((time, i) => time < times[i - 1]);
    if (!passes) found.push('the tone log never passes midnight');
  }
  return found;
}

// The named scripts write their shots into the folder they run in, and must end well.
const named = scripts.map((script) => ({
  name: basename(script),
  text: readFileSync(script, 'utf8').replace(/^shot\s+\S*\//gm, 'shot '),
  options: [], printer: 'printer.txt', tones: 'tones.txt', folders: [], status: 0, same: [],
}));
const generated = parityCases(seed);
const tests = [...named, ...generated];
console.log(`headless parity: ${named.length} scripts named, ${generated.length} made from seed ` +
            `${seed} (QUORVEL_PARITY_SEED=${seed} makes them again)`);

const wasmArgs = ['--no-experimental-fetch', wasmProgram];
async function check(test) {
  const native = await run(nativeProgram, [], test);
  const wasm = await run(process.execPath, wasmArgs, test);
  const problems = [...differences(native, wasm), ...surprises(test, native)];
  const shots = Object.keys(native.files).filter((name) => name.endsWith('.png')).length;
  const tones = (native.files[test.tones] || '').toString().split('\n').length - 1;
  const printed = (native.files[test.printer] || '').length;
  const lines = [];
  if (problems.length === 0) {
    const message = Buffer.from(native.stderr, 'latin1').toString().split('\n')[0];
    const error = test.status === 0 ? '' : ` (${message})`;
    lines.push(`ok ${test.name}: ${shots} shots, ${tones} tones, ${printed} bytes printed, ` +
               `status ${native.status}${error}`);
  } else {
    lines.push(`FAILED ${test.name}: status ${native.status}, ${shots} shots`);
    for (const problem of problems) lines.push(`  ${problem}`);
    if (generated.includes(test)) {
      lines.push(`  options: ${[...test.options, '--printer', test.printer, '--tones', test.tones,
                                ...test.folders.map((name) => `(folder ${name})`)].join(' ')}`);
      for (const line of test.text.split(/\r?\n/)) lines.push(`  | ${line}`);
    }
  }
  return {ok: problems.length === 0, lines};
}

// Two cases at a time, reported in order.
const results = new Array(tests.length);
let reported = 0;
let next = 0;
async function worker() {
  while (next < tests.length) {
    const at = next++;
    results[at] = await check(tests[at]);
    for (; reported < tests.length && results[reported]; ++reported) {
      for (const line of results[reported].lines) console.log(line);
    }
  }
}
await Promise.all([worker(), worker()]);
const failed = results.filter((result) => !result.ok).length;
console.log(`headless parity: ${tests.length - failed} passed, ${failed} failed (seed ${seed})`);
process.exit(failed === 0 ? 0 : 1);
