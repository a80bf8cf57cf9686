// Writes the static site: node assemble_site.mjs SITE-SOURCE PROGRAM-DIR OUT-DIR. Copies the page's
// files and the compiled program, and gives the service worker the list of files to keep offline
// with a version drawn from their content. The page's style sheet and script go into index.html
// itself: fetched on their own they held the program's start back by a round trip, since the
// script waits for the style sheet and the program's own script waits for both.
import {createHash} from 'node:crypto';
import {copyFile, mkdir, readFile, readdir, writeFile} from 'node:fs/promises';
import {join} from 'node:path';

const [source, program, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node assemble_site.mjs SITE-SOURCE PROGRAM-DIR OUT-DIR');
  process.exit(2);
}
await mkdir(out, {recursive: true});

// The text of a file, checked to hold nothing that would end the element it goes into early.
async function inlined(name, element) {
  const text = await readFile(join(source, name), 'utf8');
  if (text.toLowerCase().includes(`</${element}`)) {
    console.error(`assemble_site: ${name} holds </${element}> and cannot go into index.html`);
    process.exit(1);
  }
  return text;
}
const Inlined = {'page.css': ['<link rel="stylesheet" href="page.css">', 'style'],
                 'page.js': ['<script src="page.js"></script>', 'script']};
let page = await readFile(join(source, 'index.html'), 'utf8');
for (const [name, [reference, element]] of Object.entries(Inlined)) {
  if (!page.includes(reference)) {
    console.error(`assemble_site: index.html no longer refers to ${name} as ${reference}`);
    process.exit(1);
  }
  const text = await inlined(name, element);
  page = page.replace(reference, () => `<${element}>\n${text}</${element}>`);
}

const files = ['index.html'];
await writeFile(join(out, 'index.html'), page);
for (const name of (await readdir(source)).sort()) {
  if (name === 'sw.js' || name === 'index.html' || name in Inlined) continue;
  await copyFile(join(source, name), join(out, name));
  files.push(name);
}
for (const name of ['quorvel-web.js', 'quorvel-web.wasm']) {
  await copyFile(join(program, name), join(out, name));
  files.push(name);
}
const hash = createHash('sha256');
for (const name of files) hash.update(name).update(await readFile(join(out, name)));
const worker = (await readFile(join(source, 'sw.js'), 'utf8'))
    .replace('@VERSION@', hash.digest('hex').slice(0, 16))
    .replace('@FILES@', JSON.stringify(['./', ...files]));
await writeFile(join(out, 'sw.js'), worker);
console.log(`wrote the site to ${out}: ${files.length + 1} files`);
