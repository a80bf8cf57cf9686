// Lists the functions of a linked page program that can be on the stack when the page waits:
//   node asyncify_waits.mjs PROGRAM.js PROGRAM.wasm LIST.json
// The program is linked once with nothing instrumented and with its function names kept; the
// list written here is what the real link instruments (-sASYNCIFY_ONLY=@LIST.json). Every wait
// ends in an import that emscripten's script makes asynchronous (an EM_ASYNC_JS function, which
// the script defines as __asyncjs__NAME, or one of emscripten's own waiting functions), so a
// function belongs to the list when some chain of calls leads from it to such an import.
//
// Calls are followed as far as the binary shows them, never further. A direct call reaches its
// callee. A call through the table whose target is a constant reaches that one function; any other
// reaches every function in the table of the same type. A call to an exception-catching invoke_X
// import (or its legalised wrapper) is such a table call, with the function pointer as its first
// argument and the type spelt by X. The optimiser merges functions that differ only in what they
// call into one shared function (byn$mgfn-shared$NAME) that takes the callee as a parameter and
// calls it through the table; its callers pass constants, so a table call of such a parameter
// reaches exactly the functions its callers pass, when every caller passes a constant and the
// parameter is never written. Otherwise it reaches the whole type: one merged pair that a waiting
// function took part in would make every function of that type seem to wait. Reading anything the binary holds that this reader does not
// know fails the build, since a list that misses a function breaks the page at run time.
import {readFileSync, writeFileSync} from 'node:fs';

const [script, input, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node asyncify_waits.mjs PROGRAM.js PROGRAM.wasm LIST.json');
  process.exit(2);
}

function fail(reason) {
  console.error(`asyncify_waits: ${input}: ${reason}`);
  process.exit(1);
}

const bytes = readFileSync(input);
let at = 0;

function byte() {
  if (at >= bytes.length) fail('ends early');
  return bytes[at++];
}
// A LEB128 number; a signed one takes the sign of its last group's top bit.
function leb128(isSigned) {
  let value = 0n;
  let shift = 0n;
  for (;;) {
    const b = byte();
    value |= BigInt(b & 0x7f) << shift;
    shift += 7n;
    if ((b & 0x80) === 0) return isSigned && (b & 0x40) ? value - (1n << shift) : value;
  }
}
const unsigned = () => leb128(false);
const signed = () => leb128(true);
function u32() {
  return Number(unsigned());
}
function name() {
  const length = u32();
  const text = bytes.toString('utf8', at, at + length);
  at += length;
  return text;
}

const ValueLetters = {0x7f: 'i', 0x7e: 'j', 0x7d: 'f', 0x7c: 'd', 0x7b: 'V', 0x70: 'r', 0x6f: 'x'};
const types = [];  // {params, results}, each a string of value letters
const functionTypes = [];  // the type of each function, imports first
const importNames = [];  // the field name of each imported function
const table = new Map();  // table slot -> function
let names = new Map();
const bodies = [];  // [start, end] of each defined function's code

function valueLetter(code) {
  const letter = ValueLetters[code];
  if (letter === undefined) fail(`unknown value type 0x${code.toString(16)}`);
  return letter;
}
function limits() {
  const flags = byte();
  u32();
  if (flags & 1) u32();
}
function constantExpression() {
  // Only the forms the linker writes: one constant and the end.
  const op = byte();
  let value = null;
  if (op === 0x41) value = Number(signed());
  else if (op === 0x42) signed();
  else if (op === 0x23) u32();
  else if (op === 0xd2) value = u32();
  else if (op === 0xd0) byte();
  else fail(`unknown constant expression 0x${op.toString(16)}`);
  if (byte() !== 0x0b) fail('constant expression without its end');
  return value;
}

if (bytes.readUInt32LE(0) !== 0x6d736100) fail('not WebAssembly');
at = 8;
while (at < bytes.length) {
  const id = byte();
  const size = u32();
  const end = at + size;
  if (id === 1) {
    for (let n = u32(); n > 0; --n) {
      if (byte() !== 0x60) fail('unknown type form');
      let params = '';
      for (let p = u32(); p > 0; --p) params += valueLetter(byte());
      let results = '';
      for (let r = u32(); r > 0; --r) results += valueLetter(byte());
      types.push({params, results});
    }
  } else if (id === 2) {
    for (let n = u32(); n > 0; --n) {
      name();
      const field = name();
      const kind = byte();
      if (kind === 0) {
        functionTypes.push(u32());
        importNames.push(field);
      } else if (kind === 1) {
        byte();
        limits();
      } else if (kind === 2) {
        limits();
      } else if (kind === 3) {
        byte();
        byte();
      } else {
        fail(`unknown import kind ${kind}`);
      }
    }
  } else if (id === 3) {
    for (let n = u32(); n > 0; --n) functionTypes.push(u32());
  } else if (id === 9) {
    for (let n = u32(); n > 0; --n) {
      const flags = u32();
      if (flags !== 0 && flags !== 2) fail(`unknown element segment form ${flags}`);
      if (flags === 2) u32();
      const offset = constantExpression();
      if (offset === null) fail('element segment at an unknown place');
      if (flags === 2 && byte() !== 0) fail('element segment of unknown kind');
      const count = u32();
      for (let slot = 0; slot < count; ++slot) table.set(offset + slot, u32());
    }
  } else if (id === 10) {
    for (let n = u32(); n > 0; --n) {
      const length = u32();
      bodies.push([at, at + length]);
      at += length;
    }
  } else if (id === 0) {
    if (name() === 'name') {
      while (at < end) {
        const subsection = byte();
        const length = u32();
        const next = at + length;
        if (subsection === 1) {
          for (let count = u32(); count > 0; --count) {
            const index = u32();
            names.set(index, name());
          }
        }
        at = next;
      }
    }
  }
  at = end;
}
const importCount = importNames.length;
if (names.size === 0) fail('holds no function names (link it with --profiling-funcs)');
// An optimised link renames the imports for JavaScript; the names section keeps their own names.
for (let index = 0; index < importCount; ++index) importNames[index] = names.get(index) ?? importNames[index];

const functionName = (index) => names.get(index) ?? `$${index}`;
// What the direct calls of each function pass it: for each parameter, the constants passed, or
// null once any call passes something else.
const passed = new Map();
const typeKey = (type) => `${type.params}:${type.results}`;
const tableByType = new Map();
for (const target of new Set(table.values())) {
  const key = typeKey(types[functionTypes[target]]);
  if (!tableByType.has(key)) tableByType.set(key, []);
  tableByType.get(key).push(target);
}

// The type an invoke_X import calls: X is the result letter ('v' for none), then the parameters.
function invokeType(field) {
  const match = /^invoke_([vijfd])([ijfd]*)$/.exec(field);
  if (!match) fail(`unknown invoke import ${field}`);
  return `${match[2]}:${match[1] === 'v' ? '' : match[1]}`;
}
// The invoke_X behind a function: the import itself, its form with 64-bit values split for
// JavaScript (legalimport$invoke_X, which the optimiser calls directly), or a wrapper around that
// form (legalfunc$invoke_X).
function invokeBehind(index) {
  const match = /^(?:legalimport\$|legalfunc\$)?(invoke_.*)$/.exec(functionName(index));
  return match && (index < importCount || match[0] !== match[1]) ? match[1] : null;
}

// Operand counts of the instructions that take no immediate and only pop and push numbers.
const Plain = new Map();
const plain = (from, to, pops, pushes) => {
  for (let op = from; op <= to; ++op) Plain.set(op, [pops, pushes]);
};
plain(0x01, 0x01, 0, 0);  // nop
plain(0x1a, 0x1a, 1, 0);  // drop
plain(0x1b, 0x1b, 3, 1);  // select
plain(0x45, 0x45, 1, 1);
plain(0x46, 0x4f, 2, 1);
plain(0x50, 0x50, 1, 1);
plain(0x51, 0x66, 2, 1);
plain(0x67, 0x69, 1, 1);
plain(0x6a, 0x78, 2, 1);
plain(0x79, 0x7b, 1, 1);
plain(0x7c, 0x8a, 2, 1);
plain(0x8b, 0x91, 1, 1);
plain(0x92, 0x98, 2, 1);
plain(0x99, 0x9f, 1, 1);
plain(0xa0, 0xa6, 2, 1);
plain(0xa7, 0xc4, 1, 1);
plain(0xd1, 0xd1, 1, 1);  // ref.is_null
// The 0xFC instructions: [pops, pushes, immediates].
const Prefixed = new Map([
  [0, [1, 1, 0]], [1, [1, 1, 0]], [2, [1, 1, 0]], [3, [1, 1, 0]],
  [4, [1, 1, 0]], [5, [1, 1, 0]], [6, [1, 1, 0]], [7, [1, 1, 0]],
  [8, [3, 0, 2]], [9, [0, 0, 1]], [10, [3, 0, 2]], [11, [3, 0, 1]],
  [12, [3, 0, 2]], [13, [0, 0, 1]], [14, [3, 0, 2]], [15, [2, 1, 1]],
  [16, [0, 1, 1]], [17, [3, 0, 1]],
]);

// What one function calls: the set of functions its calls can reach directly. The operand stack
// is followed with each value either a known i32 constant or unknown (null), so that a function
// pointer written as a constant is known at the call.
function callees(index) {
  const [start, end] = bodies[index - importCount];
  at = start;
  for (let groups = u32(); groups > 0; --groups) {
    u32();
    byte();
  }
  const reached = new Set();
  // Table calls of this function's own parameters, resolved once every call is known, and the
  // parameters it writes.
  const throughParameters = [];
  const written = new Set();
  const parameterCount = types[functionTypes[index]].params.length;
  const merged = functionName(index).startsWith('byn$mgfn-shared$');
  const stack = [];
  const frames = [];  // {height, results}
  const pop = () => (stack.length > (frames.at(-1)?.height ?? 0) ? stack.pop() : null);
  const popMany = (count) => {
    const values = [];
    for (let n = 0; n < count; ++n) values.unshift(pop());
    return values;
  };
  const push = (value, count = 1) => {
    for (let n = 0; n < count; ++n) stack.push(value);
  };
  const throughTable = (key, slot) => {
    if (slot !== null && typeof slot === 'object') {
      throughParameters.push({parameter: slot.parameter, key});
    } else if (slot !== null && table.has(slot)) {
      reached.add(table.get(slot));
    } else {
      for (const target of tableByType.get(key) ?? []) reached.add(target);
    }
  };
  const blockType = () => {
    const code = bytes[at];
    if (code === 0x40) {
      ++at;
      return {params: 0, results: 0};
    }
    if (ValueLetters[code] !== undefined) {
      ++at;
      return {params: 0, results: 1};
    }
    const type = types[Number(signed())];
    return {params: type.params.length, results: type.results.length};
  };
  const open = () => {
    const type = blockType();
    const params = popMany(type.params);
    frames.push({height: stack.length, results: type.results});
    for (const value of params) stack.push(value);
  };
  const unreachable = () => {
    stack.length = frames.at(-1)?.height ?? 0;
  };
  frames.push({height: 0, results: 0});
  while (at < end) {
    const op = byte();
    if (Plain.has(op)) {
      const [pops, pushes] = Plain.get(op);
      popMany(pops);
      push(null, pushes);
    } else if (op === 0x00 || op === 0x0c || op === 0x0f) {
      if (op === 0x0c) u32();
      unreachable();
    } else if (op === 0x02 || op === 0x03) {
      open();
    } else if (op === 0x04) {
      pop();
      open();
    } else if (op === 0x05) {
      unreachable();
    } else if (op === 0x0b) {
      const frame = frames.pop();
      stack.length = frame.height;
      push(null, frame.results);
    } else if (op === 0x0d) {
      u32();
      pop();
    } else if (op === 0x0e) {
      for (let n = u32(); n >= 0; --n) u32();
      pop();
      unreachable();
    } else if (op === 0x10) {
      const callee = u32();
      const type = types[functionTypes[callee]];
      const args = popMany(type.params.length);
      if (!passed.has(callee)) passed.set(callee, args.map(() => new Set()));
      passed.get(callee).forEach((constants, n) => {
        if (constants !== null) {
          if (typeof args[n] === 'number') constants.add(args[n]);
          else passed.get(callee)[n] = null;
        }
      });
      const invoke = invokeBehind(callee);
      if (invoke !== null) {
        throughTable(invokeType(invoke), args[0]);
        // The wrapper is on the stack too; its own call reaches the whole type.
        if (callee >= importCount) reached.add(callee);
      } else {
        reached.add(callee);
      }
      push(null, type.results.length);
    } else if (op === 0x11) {
      const type = types[u32()];
      u32();
      const slot = pop();
      popMany(type.params.length);
      throughTable(typeKey(type), slot);
      push(null, type.results.length);
    } else if (op === 0x1c) {
      for (let n = u32(); n > 0; --n) byte();
      popMany(3);
      push(null);
    } else if (op === 0x20) {
      const local = u32();
      push(merged && local < parameterCount ? {parameter: local} : null);
    } else if (op === 0x23) {
      u32();
      push(null);
    } else if (op === 0x21 || op === 0x24) {
      const local = u32();
      if (op === 0x21) written.add(local);
      pop();
    } else if (op === 0x22) {
      written.add(u32());
    } else if (op === 0x25) {
      u32();
      pop();
      push(null);
    } else if (op === 0x26) {
      u32();
      popMany(2);
    } else if (op >= 0x28 && op <= 0x3e) {
      u32();
      u32();
      if (op <= 0x35) {
        pop();
        push(null);
      } else {
        popMany(2);
      }
    } else if (op === 0x3f || op === 0x40) {
      u32();
      if (op === 0x40) pop();
      push(null);
    } else if (op === 0x41) {
      push(Number(signed()));
    } else if (op === 0x42) {
      signed();
      push(null);
    } else if (op === 0x43 || op === 0x44) {
      at += op === 0x43 ? 4 : 8;
      push(null);
    } else if (op === 0xd0) {
      byte();
      push(null);
    } else if (op === 0xd2) {
      reached.add(u32());
      push(null);
    } else if (op === 0xfc) {
      const sub = u32();
      const form = Prefixed.get(sub);
      if (form === undefined) fail(`unknown instruction 0xfc ${sub} in ${functionName(index)}`);
      for (let n = 0; n < form[2]; ++n) u32();
      popMany(form[0]);
      push(null, form[1]);
    } else {
      fail(`unknown instruction 0x${op.toString(16)} in ${functionName(index)}`);
    }
  }
  if (frames.length !== 0) fail(`${functionName(index)} does not end where its size says`);
  return {reached, throughParameters, written};
}

const calls = new Map();
for (let index = importCount; index < functionTypes.length; ++index) calls.set(index, callees(index));
const inTable = new Set(table.values());
for (const [index, {reached, throughParameters, written}] of calls) {
  for (const {parameter, key} of throughParameters) {
    const constants = passed.get(index)?.[parameter];
    if (constants && !written.has(parameter) && !inTable.has(index)) {
      for (const slot of constants) if (table.has(slot)) reached.add(table.get(slot));
    } else {
      for (const target of tableByType.get(key) ?? []) reached.add(target);
    }
  }
}
const callers = new Map();
for (const [index, {reached}] of calls) {
  for (const callee of reached) {
    if (!callers.has(callee)) callers.set(callee, []);
    callers.get(callee).push(index);
  }
}

const waiting = new Set();
const pending = [];
// Emscripten's own functions that wait, as its linker lists them.
const WaitingLibraryFunctions = new Set([
  'emscripten_sleep', 'emscripten_wget', 'emscripten_wget_data', 'emscripten_idb_load',
  'emscripten_idb_store', 'emscripten_idb_delete', 'emscripten_idb_exists',
  'emscripten_idb_load_blob', 'emscripten_idb_store_blob', 'SDL_Delay',
  'emscripten_scan_registers', 'emscripten_lazy_load_code', 'emscripten_fiber_swap',
  'fd_sync', '__wasi_fd_sync', '_emval_await', '_dlopen_js',
]);
const scriptText = readFileSync(script, 'utf8');
for (let index = 0; index < importCount; ++index) {
  const field = importNames[index];
  if (WaitingLibraryFunctions.has(field) || field.startsWith('__asyncjs__') ||
      scriptText.includes(`function __asyncjs__${field}(`)) {
    pending.push(index);
  }
}
if (pending.length === 0) fail('imports no waiting function');
while (pending.length > 0) {
  for (const caller of callers.get(pending.pop()) ?? []) {
    if (!waiting.has(caller)) {
      waiting.add(caller);
      pending.push(caller);
    }
  }
}

// The optimiser takes these names as the names section spells them, splitting the list at the
// commas that are outside brackets; emscripten reads '.', '#' and '?' in them as other characters.
// Those three, and the brackets of a name whose brackets do not pair up (operator<, say), become
// the wildcard '*': the pattern still matches its own function and, at worst, a few more, which
// is safe. Few wildcards keep the matching quick.
function pattern(text) {
  let safe = text.replace(/[.#?]/g, '*');
  let depth = 0;
  for (const c of safe) {
    if ('([{<'.includes(c)) ++depth;
    else if (')]}>'.includes(c) && --depth < 0) break;
  }
  if (depth !== 0) safe = safe.replace(/[()[\]{}<>]/g, '*');
  return safe;
}
const patterns = [...waiting].map((index) => pattern(functionName(index)));
writeFileSync(output, JSON.stringify([...new Set(patterns)].sort(), null, 0) + '\n');
console.log(`asyncify_waits: ${waiting.size} of ${functionTypes.length - importCount} functions can wait`);
