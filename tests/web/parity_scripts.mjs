// Headless scripts for headless_parity.mjs, made from a seed: whole games, every screen and help
// page, changed settings, printed forms, pauses ended by every kind of key, starts just before
// midnight, and lines and outputs the program must refuse. Every kind of case is made the same
// number of times whatever the seed; the seed picks keys, waits, orders, spellings and shots, so
// the seed printed with a failure makes the same scripts again.
//   node parity_scripts.mjs [SEED]   prints the scripts of a seed

export const DefaultSeed = 20261226;

// mulberry32: 32 bits of state, the same numbers in every JavaScript engine.
export function randomSource(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const below = (n) => Math.floor(next() * n);
  return {
    below,
    between: (low, high) => low + below(high - low + 1),
    chance: (p) => next() < p,
    pick: (list) => list[below(list.length)],
    shuffled: (list) => {
      const copy = [...list];
      for (let i = copy.length - 1; i > 0; --i) {
        const j = below(i + 1);
        [copy[i], copy[j]] = [copy[j], copy[i]];
      }
      return copy;
    },
  };
}

const chars = (text) => [...text];
const KeyKinds = {
  letter: chars('abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'),
  digit: chars('0123456789'),
  sign: chars('!"#$%&\'()*+,-./:;<=>?@[\\]^_`{|}~'),
  space: ['SPACE'],
  enter: ['ENTER'],
  other: ['TAB', 'BACKSPACE'],
  arrow: ['LEFT', 'RIGHT', 'UP', 'DOWN', 'HOME', 'END', 'PGUP', 'PGDN', 'INS', 'DEL'],
  alt: chars('ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789').map((c) => `ALT+${c}`),
  function: Array.from({length: 10}, (_, i) => `F${i + 1}`),
  control: chars('ABCDEFGHIJKLMNOPQRSTUVWXYZ').map((c) => `CTRL+${c}`),
};
const isExtended = (key) => /^(ALT\+.|F\d+)$/.test(key) || KeyKinds.arrow.includes(key);

// Keys that do something on a screen, or whose scan code does: a screen that reads keys with
// waitKey gets an extended key's NUL first and its scan code as the next key, and ALT+B, ALT+N
// and ALT+M have the scan codes of "0", "1" and "2", DOWN that of "P". Any other key only makes
// the screen draw itself again, which is what the scripts type there to stir things.
const digitsTo = (last) => chars('0123456789').slice(0, last + 1);
const Meaningful = {
  title: [],
  menu: [...digitsTo(5).slice(1), 'ALT+N', 'ALT+M'],
  configuration: [...digitsTo(6).slice(1), 'ESC', 'ALT+N', 'ALT+M'],
  topics: [...digitsTo(9), 'ESC', 'ALT+B', 'ALT+N', 'ALT+M'],
  contribution: ['P', 'p', 'ESC', 'DOWN'],
  // A falling block acts on the last character of a key: K and M are the arrows' scan codes.
  game: ['ESC', 'K', 'M', 'LEFT', 'RIGHT'],
  over: ['ESC'],
  // Held back to the menu after a game, these scan codes would start a game or the
  // configuration there.
  pause: ['ESC', 'ALT+N', 'ALT+M'],
};

function allowed(kind, context) {
  return KeyKinds[kind].filter((key) => !Meaningful[context].includes(key));
}

function keyOf(random, kind, context) {
  return random.pick(allowed(kind, context));
}

function anyKey(random, context) {
  const kinds = Object.keys(KeyKinds).filter((kind) => allowed(kind, context).length > 0);
  return keyOf(random, random.pick(kinds), context);
}

// A number of seconds given as whole digits and a count of decimal places, written in one of the
// spellings a script may use: 12.5, 12.50, 125e-1, 1.25e1, .5, 5.
function seconds(random, digits, places) {
  digits = digits.replace(/^0+(?=\d)/, '');
  const padded = digits.padStart(places + 1, '0');
  const whole = padded.slice(0, padded.length - places);
  const fraction = padded.slice(padded.length - places);
  switch (random.below(6)) {
    case 0: return `${digits}e-${places}`;
    case 1: return `${digits[0]}.${digits.slice(1) || '0'}e${digits.length - 1 - places}`;
    case 2: return `${whole}.${fraction}${'0'.repeat(random.between(1, 3))}`;
    case 3: return whole === '0' && places > 0 ? `.${fraction}` : `${whole}.${fraction}`;
    default: return places === 0 ? whole : `${whole}.${fraction}`;
  }
}

function randomSeconds(random, low, high, places = random.between(0, 3)) {
  const scale = 10 ** places;
  return seconds(random, String(random.between(Math.ceil(low * scale), Math.floor(high * scale))),
                 places);
}

// Lines that do nothing, slipped in between commands.
const Fillers = ['', '# a comment', '   ', '\t# an indented comment', '#key ESC', '#', '\t'];

// Long enough for a game to end by itself at any falling delay: the games made here end within
// 400 virtual seconds of the last key. A game still on after it fails its check of stillness.
const EndOfGame = 1500;

// A script being written, with what the game will be doing when it reaches the next line.
class Script {
  constructor(random) {
    this.random = random;
    this.lines = [];
    this.shots = 0;
    this.options = [];
    this.folders = [];
    this.same = [];
    this.crossesMidnight = false;
    this.menuShot = null;
    // The lines from begin to end run, after a start-time line and before the end of the program.
    this.begin = 0;
    this.end = null;
    // An extended key answered a waitKey, which keeps its scan code for the next waitKey.
    this.heldBack = false;
  }

  line(text) {
    this.lines.push(text);
    if (this.random.chance(0.06)) this.lines.push(this.random.pick(Fillers));
  }

  // Names of keys are taken in any case; a run of plain characters may go as a text line.
  key(...keys) {
    const {random} = this;
    if (keys.every((key) => key.length === 1) && random.chance(0.3)) {
      this.line(`text ${keys.join('')}`);
      return;
    }
    const spelt = keys.map((key) => {
      if (key.length === 1) return key;
      const form = random.below(4);
      if (form === 0) return key.toLowerCase();
      return form === 1 ? key[0] + key.slice(1).toLowerCase() : key;
    });
    this.line(`key${random.pick([' ', '  ', '\t'])}${spelt.join(random.pick([' ', ' ', '\t']))}`);
  }

  // Lines after this one are never run.
  ending(text) {
    this.end = this.lines.length;
    this.line(text);
  }

  wait(low, high) {
    this.line(`wait ${randomSeconds(this.random, low, high)}`);
  }

  shot(label, page = this.random.pick([null, null, null, 0, 1])) {
    const number = String(++this.shots).padStart(2, '0');
    const name = `${number}-${label}${page === 1 ? '-page1' : ''}.png`;
    this.line(page === null ? `shot ${name}` : `shot ${name} ${page}`);
    return name;
  }

  // Back at the main menu, which takes a held-back scan code as a key without meaning; every
  // picture of it is the same.
  atMenu() {
    this.heldBack = false;
    if (!this.random.chance(0.4)) return;
    const name = this.shot('menu', 0);
    if (this.menuShot) this.same.push([this.menuShot, name, 'not back at the main menu']);
    else this.menuShot = name;
  }

  text(lineEnd) {
    return this.lines.join(lineEnd) + (this.random.chance(0.8) ? lineEnd : '');
  }
}

function startTime(s) {
  const time = randomSeconds(s.random, 0, 86399.999);
  const form = s.random.below(4);
  if (form === 0) s.line(`start-time ${time}`);
  if (form === 1) s.options.push('--start-time', time);
  s.begin = s.lines.length;
}

function title(s) {
  if (s.random.chance(0.5)) s.shot('title');
  s.key(s.random.chance(0.1) ? 'ESC' : anyKey(s.random, 'title'));
  s.atMenu();
  if (s.random.chance(0.3)) {
    s.key(anyKey(s.random, 'menu'));
    s.atMenu();
  }
}

function pause(s, resumeKey) {
  // The prompt takes a scan code held back by the pause before as its answer and resumes.
  if (s.heldBack) s.key('ESC');
  s.key('ESC');
  if (s.random.chance(0.5)) s.shot('paused');
  s.key(resumeKey);
  s.heldBack = isExtended(resumeKey);
}

// A game from the menu: steps of moves and waits, the given pauses among them, and an end:
// 'over' lets the game end by itself, 'quit' answers ESC ESC, 'left' leaves it falling.
function game(s, ending, {pauses = [], steps = s.random.between(2, 6), shortestWait = 0,
                          longestWait = 8} = {}) {
  const {random} = s;
  const waiting = [...pauses];
  s.key('1');
  if (random.chance(0.3)) s.shot('game-start');
  for (let step = 0; step < steps || waiting.length > 0; ++step) {
    const moves = Array.from({length: random.below(5)},
                             () => random.pick(['LEFT', 'RIGHT', 'K', 'M', 'LEFT', 'RIGHT']));
    if (random.chance(0.3)) moves.splice(random.below(moves.length + 1), 0, anyKey(random, 'game'));
    if (moves.length > 0) s.key(...moves);
    if (waiting.length > 0 && random.chance(0.6)) pause(s, waiting.shift());
    s.wait(shortestWait, longestWait);
    if (random.chance(0.35)) s.shot('game');
  }
  if (ending === 'over') {
    s.line(`wait ${EndOfGame}`);
    // A paused game would stand as still, but the key would resume it.
    const over = s.shot('over', 0);
    s.key(anyKey(random, 'over'));
    s.wait(1, 5);
    s.same.push([over, s.shot('over', 0), 'the game had not ended']);
    s.key('ESC');
    s.atMenu();
  } else if (ending === 'quit') {
    if (s.heldBack) s.key('ESC');
    s.key('ESC');
    if (random.chance(0.5)) s.shot('quitting');
    s.key('ESC');
    s.atMenu();
  }
}

// The configuration screen: keys 1 to 6 switch rules and sound and step the delay.
function configuration(s, presses = s.random.between(1, 6)) {
  const {random} = s;
  s.key('2');
  if (random.chance(0.5)) s.shot('configuration');
  for (let i = 0; i < presses; ++i) {
    const keys = Array.from({length: random.between(1, 3)}, () => String(random.between(1, 6)));
    if (random.chance(0.3)) keys.push(anyKey(random, 'configuration'));
    s.key(...random.shuffled(keys));
    if (random.chance(0.5)) s.shot('configuration');
  }
  s.key('ESC');
  s.atMenu();
}

// Help: each page by its key, left by any key, ESC included, back to the topics.
function help(s, pages) {
  const {random} = s;
  s.key('3');
  if (random.chance(0.5)) s.shot('topics');
  for (const page of pages) {
    if (random.chance(0.2)) {
      s.key(anyKey(random, 'topics'));
      s.shot('topics');
    }
    s.key(page);
    s.shot(`help-${page}`, random.pick([null, 0]));
    s.key(random.chance(0.1) ? 'ESC' : anyKey(random, 'title'));
  }
  if (random.chance(0.5)) s.shot('topics');
  s.key('ESC');
  s.atMenu();
}

// The contribution screen: each P (or p) prints a form.
function contribution(s, prints = s.random.between(1, 3)) {
  const {random} = s;
  s.key('4');
  if (random.chance(0.5)) s.shot('contribution');
  for (let i = 0; i < prints; ++i) {
    if (random.chance(0.3)) s.key(anyKey(random, 'contribution'));
    s.key(random.pick(['P', 'p']));
    if (random.chance(0.5)) s.shot('printed');
  }
  s.key('ESC');
  s.atMenu();
}

// The end of a script, pictured: nothing more, "5" at the menu, or Ctrl+Break.
function finish(s, ending = 'quit') {
  s.shot('last');
  const form = s.random.below(3);
  if (ending === 'left' && form === 1) return;
  if (form === 1) s.ending('key 5');
  if (form === 2) s.ending('break');
}

const HelpKeys = chars('1234567890');
const Endings = ['over', 'quit', 'left'];
// Every kind of key answers a pause in every pause case.
const ResumeKinds = ['letter', 'digit', 'space', 'enter', 'arrow', 'alt', 'function', 'sign',
                     'other', 'control'];

const Sessions = {
  game(s, index) {
    startTime(s);
    title(s);
    const ending = Endings[index % 3];
    if (ending !== 'left' && s.random.chance(0.5)) game(s, Endings[(index + 1) % 2]);
    game(s, ending);
    finish(s, ending);
  },
  pause(s, index) {
    startTime(s);
    title(s);
    const pauses = s.random.shuffled(ResumeKinds).map((kind) => keyOf(s.random, kind, 'pause'));
    // A few seconds between pauses, so that the game is still on at the last one.
    game(s, Endings[index % 3], {pauses, steps: 0, longestWait: 3});
    finish(s, Endings[index % 3]);
  },
  help(s) {
    startTime(s);
    title(s);
    help(s, s.random.shuffled(HelpKeys));
    if (s.random.chance(0.5)) help(s, s.random.shuffled(HelpKeys).slice(0, 3));
    finish(s);
  },
  tour(s) {
    startTime(s);
    if (s.random.chance(0.5)) s.shot('title', 1);
    title(s);
    const stops = [() => configuration(s), () => help(s, s.random.shuffled(HelpKeys).slice(0, 3)),
                   () => contribution(s), () => game(s, 'quit', {steps: 2})];
    for (const stop of s.random.shuffled(stops)) {
      stop();
      s.shot('page1', 1);
    }
    finish(s);
  },
  settings(s, index) {
    startTime(s);
    title(s);
    configuration(s);
    game(s, Endings[index % 2]);
    configuration(s, s.random.between(0, 3));
    if (s.random.chance(0.5)) game(s, 'quit');
    finish(s);
  },
  print(s) {
    startTime(s);
    title(s);
    contribution(s);
    s.random.pick([() => game(s, 'quit'), () => help(s, ['7']), () => configuration(s)])();
    contribution(s);
    finish(s);
  },
  // The game goes on across midnight, where the time of day starts again from 0.
  midnight(s, index) {
    // The line, the option, or both, where the option wins.
    const time = randomSeconds(s.random, 86395, 86399.99, 2);
    if (index % 3 !== 1) s.line(`start-time ${index % 3 === 0 ? time : '100'}`);
    if (index % 3 !== 0) s.options.push('--start-time', time);
    s.begin = s.lines.length;
    s.crossesMidnight = true;
    title(s);
    game(s, index % 2 ? 'over' : 'quit', {steps: 3, shortestWait: 2, longestWait: 5});
    finish(s);
  },
};

// A session of any kind, for a refused line or an unwritable output to stand among.
function someSession(s) {
  const kind = s.random.pick(Object.keys(Sessions));
  Sessions[kind](s, s.random.below(6));
}

// Lines the script reader refuses, each with status 2 and one line naming the script and line.
const RefusedLines = [
  'frobnicate', 'Key x', 'keys x', 'sleep 1', 'shoot a.png', 'start', '-',
  'key', 'key ', 'key NOPE', 'key F0', 'key F11', 'key ALT+', 'key ALT+!', 'key CTRL+1',
  'key CTRL+', 'key ESCAPE', 'key BACKSPACES', 'key x \u007f', 'key caf\u00e9', 'key \u00e9',
  'text', 'text ', 'text caf\u00e9', 'text a\tb',
  'wait', 'wait 1 2', 'wait -1', 'wait -0.001', 'wait 86400.001', 'wait 1e5', 'wait abc', 'wait +1',
  'wait 0x10', 'wait 1e999', 'wait .', 'wait 1e', 'wait 1.2.3', 'wait nan', 'wait inf', 'wait 1,5',
  'wait 2s',
  'shot', 'shot a.png 2', 'shot a.png 0 1', 'shot a.png 01', 'shot a.png -1',
  'break now',
  'start-time', 'start-time 86400', 'start-time -1', 'start-time 1 2', 'start-time noon',
  'start-time 8.64e4', 'start-time 100',
];

function refusedLine(s, line) {
  someSession(s);
  // A good start-time line is refused anywhere but before every other command.
  s.lines.splice(s.random.between(line === 'start-time 100' ? 1 : 0, s.lines.length), 0, line);
}

function somewhereRun(s, line) {
  s.lines.splice(s.random.between(s.begin, s.end ?? s.lines.length), 0, line);
}

// Command lines refused before the script is read: status 2 and one line pointing to --help.
const RefusedTimes = ['86400', '-1', 'noon', '1e999', '', '+5', '0x10'];

// Outputs that cannot be written: status 1 and one line naming the output, after whatever the
// script had done before. Paths are inside the folder the script runs in.
const Unwritable = [
  ['shot-missing-folder', 'screenshot', (s) => {
    someSession(s);
    somewhereRun(s, 'shot missing/picture.png');
  }],
  ['shot-into-folder', 'screenshot', (s) => {
    s.folders.push('pictures');
    someSession(s);
    somewhereRun(s, 'shot pictures');
  }],
  ['printer-folder', 'printer', (s) => {
    s.folders.push('forms');
    s.printer = 'forms';
    Sessions.print(s);
  }],
  ['printer-missing-folder', 'printer', (s) => {
    s.printer = 'missing/printer.txt';
    Sessions.print(s);
  }],
  ['tones-missing-folder', 'tone log', (s) => {
    s.tones = 'missing/tones.txt';
    Sessions.game(s, s.random.below(3));
  }],
  ['tones-folder', 'tone log', (s) => {
    s.folders.push('tones');
    s.tones = 'tones';
    Sessions.pause(s, s.random.below(3));
  }],
];

// How many cases of each kind of session; each is one headless run of both builds.
const Counts = {game: 16, pause: 12, help: 8, tour: 10, settings: 14, print: 8, midnight: 9};

// The cases of a seed: {name, text, options, printer, tones, folders, status, stderr, same,
// crossesMidnight}, where options go on the command line after the usual ones, folders are made
// in the run's folder first, status is the exit status both builds must give and stderr what
// their standard error must match. The rest says where the script meant to get: each [a, b, why]
// of same names two shots that must be alike, and crossesMidnight asks for a tone log whose times
// start again from 0.
export function parityCases(seed) {
  const random = randomSource(seed);
  const cases = [];
  const make = (name, status, stderr, write) => {
    const s = new Script(random);
    write(s);
    cases.push({name, text: s.text(random.chance(0.2) ? '\r\n' : '\n'), options: s.options,
                printer: s.printer || 'printer.txt', tones: s.tones || 'tones.txt',
                folders: s.folders, status, stderr, same: s.same,
                crossesMidnight: s.crossesMidnight});
  };
  for (const [kind, count] of Object.entries(Counts)) {
    for (let i = 0; i < count; ++i) make(`${kind}-${i + 1}`, 0, /^$/, (s) => Sessions[kind](s, i));
  }
  RefusedLines.forEach((line, i) => {
    make(`refused-line-${i + 1}`, 2, /^run\.script:\d+: [^\n]+\n$/, (s) => refusedLine(s, line));
  });
  RefusedTimes.forEach((time, i) => {
    make(`refused-start-time-${i + 1}`, 2, /^quorvel: --start-time needs .*; see quorvel --help\n$/, (s) => {
      someSession(s);
      s.options = ['--start-time', time];
    });
  });
  for (const [name, output, write] of Unwritable) {
    make(`unwritable-${name}`, 1, new RegExp(`^quorvel: ${output} error: cannot write [^\n]+\n$`),
         write);
  }
  return cases;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const seed = process.argv[2] === undefined ? DefaultSeed : Number(process.argv[2]);
  for (const test of parityCases(seed)) {
    const extras = [...test.options, '--printer', test.printer, '--tones', test.tones];
    console.log(`== ${test.name}: status ${test.status}, ${extras.join(' ')}`);
    process.stdout.write(test.text.endsWith('\n') ? test.text : `${test.text}\n`);
  }
}
