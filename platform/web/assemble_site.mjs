// Writes the static site: node assemble_site.mjs SITE-SOURCE PROGRAM-DIR OUT-DIR. Copies the page's
// files and the compiled program, and gives the service worker the list of files to keep offline
// with a version drawn from their content.
import {createHash} from 'node:crypto';
import {copyFile, mkdir, readFile, readdir, writeFile} from 'node:fs/promises';
import {join} from 'node:path';

const [source, program, out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node assemble_site.mjs SITE-SOURCE PROGRAM-DIR OUT-DIR');
  process.exit(2);
}
await mkdir(out, {recursive: true});
const files = [];
for (const name of (await readdir(source)).sort()) {
  if (name === 'sw.js') continue;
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
