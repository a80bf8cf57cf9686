// Writes the static site: node assemble_site.mjs SITE-SOURCE PROGRAM-DIR OUT-DIR. Copies the page's
// files and the compiled program, and gives the service worker the list of files to keep offline
// with a version drawn from their content. The page's style sheet and script go into index.html
// itself: fetched on their own they held the program's start back by a round trip, since the
// script waits for the style sheet and the program's own script waits for both. The script is
// the page's modules (page/) bundled into one (module_bundle.mjs). The PNG icons are drawn by the
// program's own quorvel-site-icons.js under node.
import {spawnSync} from 'node:child_process';
import {createRequire} from 'node:module';
import {createHash} from 'node:crypto';
import {copyFile, mkdir, readFile, readdir, writeFile} from 'node:fs/promises';
import {join} from 'node:path';
import {deflateSync, gzipSync, inflateSync} from 'node:zlib';

import {bundleModules} from './module_bundle.mjs';

const [source, program, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node assemble_site.mjs SITE-SOURCE PROGRAM-DIR OUT-DIR');
  process.exit(2);
}
await mkdir(out, {recursive: true});

// The text, checked to hold nothing that would end the element it goes into early.
function inlined(text, name, element) {
  if (text.toLowerCase().includes(`</${element}`)) {
    console.error(`assemble_site: ${name} holds </${element}> and cannot go into index.html`);
    process.exit(1);
  }
  return text;
}
// The scripts go out minified by terser (Debian's node-terser): their names shortened and their
// comments and white space taken out, which is most of what they would send. Only what each script
// declares inside its functions is renamed, so the names the page, the program and the tests
// share (quorvel, Module) stay as they are.
const require = createRequire(import.meta.url);
let terser;
try {
  terser = require('terser');
} catch {
  console.error('assemble_site: terser is missing (install node-terser; NODE_PATH=/usr/share/nodejs)');
  process.exit(1);
}
// The page's own script may also have its functions written as methods and arrows: it calls none
// of them with `new`, and none reads `this` or `arguments`.
async function minified(text, name, ownScript = false) {
  const compress = ownScript ? {passes: 2, unsafe_methods: true, unsafe_arrows: true} : {passes: 2};
  try {
    const result = await terser.minify(text, {ecma: 2020, compress, mangle: true});
    return result.code + '\n';
  } catch (error) {
    console.error(`assemble_site: ${name} cannot be minified: ${error.message}`);
    process.exit(1);
  }
}
// The style sheet without its comments, line breaks and indentation, nor spaces beside its braces
// or after its colons, semicolons and commas (a space before a colon can be a selector's, and
// stays).
function compactStyle(text) {
  const kept = text.replace(/\/\*[\s\S]*?\*\//g, '').split('\n').map((line) => line.trim())
      .filter((line) => line !== '');
  return kept.join(' ').replace(/\s*([{};,])\s*/g, '$1').replace(/:\s+/g, ':') + '\n';
}
// One of the program's build-time tools under node (the emscripten build has only those): its
// standard output.
function runTool(name, args, what) {
  const run = spawnSync(process.execPath, ['--no-experimental-fetch', join(program, name), ...args],
                        {encoding: 'utf8'});
  if (run.status !== 0) {
    console.error(`assemble_site: ${what}: ${(run.stderr || run.error?.message || '').trim()}`);
    process.exit(1);
  }
  return run.stdout;
}
// The page's script, its modules in one; the numbers of its keys are the program's, written by
// quorvel-page-keys from web_keys.h.
async function pageScript() {
  const keys = runTool('quorvel-page-keys.js', [], 'the page\'s key numbers could not be written');
  try {
    return stamped(await bundleModules(terser, join(source, PageModules), 'main.mjs', {'web_keys.mjs': keys}),
                   'the page\'s modules');
  } catch (error) {
    console.error(`assemble_site: the page's modules cannot be bundled: ${error.message}`);
    process.exit(1);
  }
}
// The program's script and its WebAssembly, and the build they are: the first hex digits of a hash
// of both. The page, the script, the module and the service worker each carry the build, so that a
// site half updated is found out before the program runs (page/ending.mjs) and never kept offline
// (sw.js). The script checks it first thing; the module holds it as its last section, a custom
// section "quorvel", which the page reads from the compiled module and the worker from its end.
const programScript = await minified(await readFile(join(program, 'quorvel-web.js'), 'utf8'), 'quorvel-web.js');
const programModule = await readFile(join(program, 'quorvel-web.wasm'));
const Build = createHash('sha256').update(programModule).update(programScript).digest('hex').slice(0, 8);
const BuildSection = Buffer.concat([Buffer.from([0, 1 + 7 + Build.length, 7]), Buffer.from(`quorvel${Build}`)]);
function stamped(text, name) {
  if (!text.includes('@BUILD@')) {
    console.error(`assemble_site: ${name}: the build is no longer named there as '@BUILD@'`);
    process.exit(1);
  }
  return text.replaceAll('@BUILD@', Build);
}
const PageModules = 'page';
const Inlined = {'page.css': ['<link rel="stylesheet" href="page.css">', 'style'],
                 'page/main.mjs': ['<script type="module" src="page/main.mjs"></script>', 'script']};
let page = await readFile(join(source, 'index.html'), 'utf8');
// The page's own inline scripts (the module's compile in its head) go out minified as well.
for (const [whole, text] of [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)]) {
  const code = await minified(text, 'index.html');
  page = page.replace(whole, () => `<script>\n${code}</script>`);
}
for (const [name, [reference, element]] of Object.entries(Inlined)) {
  if (!page.includes(reference)) {
    console.error(`assemble_site: index.html no longer refers to ${name} as ${reference}`);
    process.exit(1);
  }
  const text = element === 'style' ? compactStyle(await readFile(join(source, name), 'utf8'))
                                    : await minified(await pageScript(), name, true);
  page = page.replace(reference, () => `<${element}>\n${inlined(text, name, element)}</${element}>`);
}

const files = ['index.html'];
// The page itself without its comments and indentation too; white space in its text collapses
// anyway, and it has no preformatted text.
page = page.replace(/<!--[\s\S]*?-->\n?/g, '').split('\n').map((line) => line.trim())
    .filter((line) => line !== '').join('\n') + '\n';
await writeFile(join(out, 'index.html'), page);
for (const name of (await readdir(source)).sort()) {
  if (name === 'sw.js' || name === 'index.html' || name === PageModules || name in Inlined) continue;
  // The manifest is sent without its indentation, the drawing without its line breaks and
  // indentation.
  if (name.endsWith('.webmanifest')) {
    await writeFile(join(out, name), JSON.stringify(JSON.parse(await readFile(join(source, name), 'utf8'))));
  } else if (name.endsWith('.svg')) {
    await writeFile(join(out, name), (await readFile(join(source, name), 'utf8')).split('\n')
        .map((line) => line.trim()).join(''));
  } else {
    await copyFile(join(source, name), join(out, name));
  }
  files.push(name);
}
await writeFile(join(out, 'quorvel-web.js'), `quorvel.checkBuild("${Build}");${programScript}`);
await writeFile(join(out, 'quorvel-web.wasm'), Buffer.concat([programModule, BuildSection]));
files.push('quorvel-web.js', 'quorvel-web.wasm');
for (const name of await drawIcons()) files.push(name);
// The icons, drawn by the program and then compressed: it stores their pixels uncompressed, which
// for the 512-pixel ones is a quarter of a megabyte each.
async function drawIcons() {
  const Icons = ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
  runTool('quorvel-site-icons.js', [out], 'the icons could not be drawn');
  for (const name of Icons) await writeFile(join(out, name), compressedPng(await readFile(join(out, name))));
  return Icons;
}

// The same picture in a smaller PNG, its image data deflated at the highest level in one IDAT
// chunk. The program writes a byte a pixel; its 16 colours also fit in four bits, two pixels a
// byte, which is kept where the file goes out smaller as the server sends it, gzipped.
function compressedPng(bytes) {
  const chunks = [];
  const data = [];
  let header = null;
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.subarray(at + 4, at + 8).toString('latin1');
    if (type === 'IDAT') {
      if (data.length === 0) chunks.push(null);
      data.push(bytes.subarray(at + 8, at + 8 + length));
    } else if (type === 'IHDR') {
      header = Buffer.from(bytes.subarray(at + 8, at + 8 + length));
      chunks.push('IHDR');
    } else {
      chunks.push(bytes.subarray(at, at + 12 + length));
    }
    at += 12 + length;
  }
  const rows = inflateSync(Buffer.concat(data));
  const png = (bits, image) => {
    const shape = Buffer.from(header);
    shape[8] = bits;
    return Buffer.concat([bytes.subarray(0, 8), ...chunks.map((chunk) =>
      chunk === 'IHDR' ? pngChunk('IHDR', shape) : chunk ?? pngChunk('IDAT', deflateSync(image, {level: 9})))]);
  };
  const whole = png(8, rows);
  const packed = packedRows(rows, header.readUInt32BE(0));
  if (!packed) return whole;
  const half = png(4, packed);
  const sent = (file) => gzipSync(file, {level: 9}).length;
  return sent(half) < sent(whole) ? half : whole;
}

// Unfiltered rows of a byte a pixel as rows of four bits a pixel; null for a filtered row or a
// colour beyond the sixteenth.
function packedRows(rows, width) {
  const height = rows.length / (width + 1);
  const packedWidth = Math.ceil(width / 2);
  const packed = Buffer.alloc(height * (packedWidth + 1));
  for (let y = 0; y < height; ++y) {
    if (rows[y * (width + 1)] !== 0) return null;
    for (let x = 0; x < width; ++x) {
      const index = rows[y * (width + 1) + 1 + x];
      if (index > 15) return null;
      packed[y * (packedWidth + 1) + 1 + (x >> 1)] |= x & 1 ? index : index << 4;
    }
  }
  return packed;
}

function pngChunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, tail]);
}

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return (crc ^ 0xffffffff) >>> 0;
}

const hash = createHash('sha256');
for (const name of files) hash.update(name).update(await readFile(join(out, name)));
const worker = stamped(await readFile(join(source, 'sw.js'), 'utf8'), 'sw.js')
    .replace('@VERSION@', hash.digest('hex').slice(0, 16))
    .replace('@FILES@', JSON.stringify(['./', ...files]));
await writeFile(join(out, 'sw.js'), await minified(worker, 'sw.js'));
console.log(`wrote the site to ${out}: ${files.length + 1} files`);
