// The headless program compiled to WebAssembly, run under node, against the native one, with each
// output (printer, tone log, screenshot) sent where it cannot go: a FIFO that nobody reads and a
// full device must give the same exit status and the same one line on standard error, at once,
// and so must a printer whose reader stops reading, after the program's 10 s of waiting. A FIFO
// with a reader must take the same bytes as a plain file. A run that does not end within the time
// limit is a hang, and fails.
//   node output_faults_parity.mjs NATIVE-QUORVEL WASM-QUORVEL.js
import {spawn, spawnSync} from 'node:child_process';
import {once} from 'node:events';
import {accessSync, closeSync, constants, mkdtempSync, openSync, readFileSync, rmSync,
        writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

const [nativeProgram, wasmProgram] = process.argv.slice(2).map((path) => resolve(path));
if (!wasmProgram) {
  console.error('usage: node output_faults_parity.mjs NATIVE-QUORVEL WASM-QUORVEL.js');
  process.exit(2);
}
const programs = {
  native: [nativeProgram],
  wasm: [process.execPath, '--no-experimental-fetch', wasmProgram],
};
const timeLimit = 20000;  // generous: a hang guard, not a measure of speed

// Each output, as the script and the options that send it to PATH.
const outputs = [
  {name: 'printer', script: () => 'key x 4 P\nkey ESC 5\n', options: (path) => ['--printer', path]},
  {name: 'tone log', script: () => 'key x 1\nwait 5\n', options: (path) => ['--tones', path]},
  {name: 'screenshot', script: (path) => `key x\nshot ${path}\n`, options: () => []},
];

function run(program, output, path, folder) {
  writeFileSync(join(folder, 'run.script'), output.script(path));
  const [command, ...args] = programs[program];
  const result = spawnSync(command, [...args, '--headless', '--script', 'run.script',
                                     ...output.options(path)],
                           {cwd: folder, encoding: 'latin1', timeout: timeLimit});
  return {status: result.status, stderr: result.stderr, hung: result.error?.code === 'ETIMEDOUT'};
}

// The same run in the background, for runs that wait out the program's own limit side by side.
async function runInBackground(program, output, path, folder) {
  writeFileSync(join(folder, 'run.script'), output.script(path));
  const [command, ...args] = programs[program];
  const child = spawn(command, [...args, '--headless', '--script', 'run.script',
                                ...output.options(path)],
                      {cwd: folder, timeout: timeLimit, stdio: ['ignore', 'ignore', 'pipe']});
  let stderr = '';
  child.stderr.setEncoding('latin1').on('data', (text) => { stderr += text; });
  const [status, signal] = await once(child, 'close');
  return {status, stderr, hung: signal !== null};
}

function pause(milliseconds) {
  Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, milliseconds);
}

// Runs the program with a reader on the FIFO and returns what the reader got. The test holds a
// write end of its own from the moment the reader is there until the run is over, so the reader
// sees the end of its input only after the program has gone.
async function runWithReader(program, output, fifo, folder) {
  const got = join(folder, 'got');
  const gotFile = openSync(got, 'w');
  const reader = spawn('cat', [fifo], {stdio: ['ignore', gotFile, 'inherit']});
  closeSync(gotFile);
  let held = -1;
  for (let waited = 0; held < 0 && waited < timeLimit; waited += 10) {
    try {
      held = openSync(fifo, constants.O_WRONLY | constants.O_NONBLOCK);
    } catch (error) {
      if (error.code !== 'ENXIO') throw error;
      pause(10);
    }
  }
  const result = run(program, output, fifo, folder);
  if (held >= 0) closeSync(held);
  else reader.kill();
  await once(reader, 'close');
  return {...result, bytes: readFileSync(got)};
}

const folder = mkdtempSync(join(tmpdir(), 'quorvel-output-faults-'));
const fifo = join(folder, 'fifo');
if (spawnSync('mkfifo', [fifo]).status !== 0) throw new Error(`cannot make ${fifo}`);
let fullDevice = true;
try {
  accessSync('/dev/full', constants.W_OK);
} catch {
  fullDevice = false;
}

let passed = 0;
let failed = 0;
function report(what, problems) {
  if (problems.length === 0) {
    ++passed;
    console.log(`ok ${what}`);
    return;
  }
  ++failed;
  console.log(`FAILED ${what}`);
  for (const problem of problems) console.log(`  ${problem}`);
}

// Both programs fail at once with status 1 and the same single line.
function sameFailure(native, wasm) {
  const problems = [];
  for (const [program, result] of Object.entries({native, wasm})) {
    if (result.hung) {
      problems.push(`${program}: still running after ${timeLimit / 1000} s`);
      continue;
    }
    if (result.status !== 1) problems.push(`${program}: status ${result.status}, not 1`);
    if (!/^[^\n]+\n$/.test(result.stderr)) {
      problems.push(`${program}: not one line: ${JSON.stringify(result.stderr)}`);
    }
  }
  if (native.status !== wasm.status) problems.push(`status: ${native.status} vs ${wasm.status}`);
  if (native.stderr !== wasm.stderr) {
    problems.push(`stderr: ${JSON.stringify(native.stderr)} vs ${JSON.stringify(wasm.stderr)}`);
  }
  return problems;
}

for (const output of outputs) {
  const runBoth = (path) => [run('native', output, path, folder),
                             run('wasm', output, path, folder)];
  report(`${output.name} to a FIFO nobody reads`, sameFailure(...runBoth('fifo')));
  if (fullDevice) report(`${output.name} to /dev/full`, sameFailure(...runBoth('/dev/full')));

  const problems = [];
  for (const program of Object.keys(programs)) {
    const plain = run(program, output, 'plain', folder);
    const expected = plain.status === 0 ? readFileSync(join(folder, 'plain')) : null;
    rmSync(join(folder, 'plain'), {force: true});
    const read = await runWithReader(program, output, fifo, folder);
    if (read.hung) problems.push(`${program}: still running after ${timeLimit / 1000} s`);
    if (read.status !== 0 || read.stderr !== '') {
      problems.push(`${program}: status ${read.status}, ${JSON.stringify(read.stderr)}`);
    }
    if (expected === null) problems.push(`${program}: no plain file to compare with`);
    else if (!read.bytes.equals(expected)) {
      problems.push(`${program}: the reader got ${read.bytes.length} bytes, ` +
                    `the file has ${expected.length}`);
    }
  }
  report(`${output.name} to a FIFO with a reader`, problems);
}

// Eighty forms overfill the pipe of a reader that holds the FIFO open and takes nothing. Each
// program has a FIFO of its own, of the same name, so that the lines can be compared.
{
  const printer = outputs[0];
  const many = {...printer, script: () => `key x 4 ${'P '.repeat(80)}\nkey ESC 5\n`};
  const stalled = await Promise.all(Object.keys(programs).map(async (program) => {
    const own = mkdtempSync(join(folder, `${program}-`));
    if (spawnSync('mkfifo', [join(own, 'fifo')]).status !== 0) throw new Error('no FIFO');
    const reader = openSync(join(own, 'fifo'), constants.O_RDONLY | constants.O_NONBLOCK);
    const result = await runInBackground(program, many, 'fifo', own);
    closeSync(reader);
    return result;
  }));
  report(`${printer.name} to a FIFO whose reader stops reading`, sameFailure(...stalled));
}

rmSync(folder, {recursive: true, force: true});
console.log(`output faults parity: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
