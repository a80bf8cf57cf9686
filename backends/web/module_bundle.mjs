// Joins the page's ES modules into the one classic script that index.html carries: each module's
// text after those it imports, its import lines dropped and the word `export` taken off its
// declarations, all inside one function, so that terser can rename everything they declare and
// the page fetches nothing more. The modules then share one scope, so the bundle holds them to
// what that scope allows: no two may declare the same name at their top level, a module may use
// another's name only where it imports it, it may import only what the other exports, and no two
// may import each other. Only the forms the page uses are read: `import {a, b} from './name.mjs';`
// (on one line or over several), and `export` before a top-level function, const, let or class.
import {readFile} from 'node:fs/promises';
import {join} from 'node:path';

const ImportLine = /^import \{([^}]*)\}\s*from '\.\/([\w.-]+\.mjs)';$/;
const Declaration = /^(export )?(?:async )?(?:function\*?\s*|const |let |class )([\w$]+)/;

// The module's lines as the bundle holds them, what it declares and exports, and its imports.
function readModule(name, text) {
  const module = {name, lines: [], declared: new Set(), exported: new Set(), imports: []};
  // An import may be written over several lines; it is read as one.
  const source = text.replace(/^import \{[^}]*\}\s*from '[^']*';$/gm, (line) => line.replace(/\s+/g, ' '));
  for (const line of source.split('\n')) {
    if (line.startsWith('import')) {
      const match = ImportLine.exec(line);
      if (!match) throw new Error(`${name}: an import the bundle cannot read: ${line}`);
      const names = match[1].split(',').map((binding) => binding.trim()).filter(Boolean);
      module.imports.push({from: match[2], names});
      continue;
    }
    const declaration = Declaration.exec(line);
    if (declaration) module.declared.add(declaration[2]);
    if (declaration && declaration[1]) {
      module.exported.add(declaration[2]);
      module.lines.push(line.slice('export '.length));
    } else if (line.startsWith('export')) {
      throw new Error(`${name}: an export the bundle cannot read: ${line}`);
    } else {
      module.lines.push(line);
    }
  }
  return module;
}

// The names a module uses but does not declare, as terser's scope analysis finds them.
async function freeNames(terser, text) {
  const parsed = await terser.minify(text, {module: true, compress: false, mangle: true,
                                            format: {ast: true, code: false}});
  return [...parsed.ast.globals.keys()];
}

// The script of the modules that `entry` (a file of `folder`) imports, itself last. `generated`
// holds the text of modules written by the build, by name, in place of files.
export async function bundleModules(terser, folder, entry, generated = {}) {
  const modules = new Map();
  const order = [];
  const texts = new Map();
  async function load(name, importer) {
    if (modules.has(name)) {
      if (modules.get(name) === null) throw new Error(`${importer} and ${name} import each other`);
      return modules.get(name);
    }
    modules.set(name, null);
    const text = name in generated ? generated[name] : await readFile(join(folder, name), 'utf8');
    const module = readModule(name, text);
    for (const {from, names} of module.imports) {
      const imported = await load(from, name);
      for (const wanted of names) {
        if (!imported.exported.has(wanted)) throw new Error(`${name} imports ${wanted}, which ${from} does not export`);
      }
    }
    modules.set(name, module);
    texts.set(name, text);
    order.push(module);
    return module;
  }
  await load(entry, entry);

  const owners = new Map();
  for (const module of order) {
    for (const name of module.declared) {
      if (owners.has(name)) throw new Error(`${owners.get(name)} and ${module.name} both declare ${name}`);
      owners.set(name, module.name);
    }
  }
  for (const module of order) {
    const imported = new Set(module.imports.flatMap(({names}) => names));
    for (const name of await freeNames(terser, texts.get(module.name))) {
      if (owners.has(name) && !imported.has(name)) {
        throw new Error(`${module.name} uses ${name} of ${owners.get(name)} without importing it`);
      }
    }
  }
  return `(() => {\n'use strict';\n${order.map((module) => module.lines.join('\n')).join('\n')}\n})();\n`;
}
