'use strict';
// The inputs, all taken from packages that bench/package.json installs.

const fs = require('node:fs');
const path = require('node:path');

const modules = path.join(__dirname, 'node_modules');

// One file per kind of module a build meets.
const single_inputs = [
  { label: 'small TSX component', file: '@tanstack/react-query/src/HydrationBoundary.tsx' },
  { label: 'medium TS module', file: '@tanstack/query-core/src/queryClient.ts' },
  { label: 'large JS bundle', file: 'react-dom/cjs/react-dom-client.development.js' },
  { label: 'large type-heavy TS', file: 'typescript/lib/lib.dom.d.ts' },
  { label: 'multi-MB bundle', file: 'typescript/lib/typescript.js' },
];

function read_input(relative) {
  const file_path = path.join(modules, relative);
  const code = fs.readFileSync(file_path, 'utf8');
  return { path: file_path, name: path.basename(file_path), code, bytes: Buffer.byteLength(code) };
}

function load_single_inputs() {
  return single_inputs.map((input) => ({ label: input.label, ...read_input(input.file) }));
}

function load_single_input(index) {
  const input = single_inputs[index];
  return { label: input.label, ...read_input(input.file) };
}

function walk(directory, keep, out) {
  for (const entry of fs.readdirSync(directory, { withFileTypes: true })) {
    const full = path.join(directory, entry.name);
    if (entry.isDirectory()) walk(full, keep, out);
    else if (keep(entry.name)) out.push(full);
  }
}

// Real module files of many sizes: every function of date-fns and its locales
// (ESM and CommonJS builds), rxjs as ESM and as TypeScript sources, and the
// TanStack Query sources.
function load_batch_files() {
  const found = [];
  const js = (name) => /\.(m?js|cjs)$/.test(name);
  const ts = (name) => /\.tsx?$/.test(name) && !name.endsWith('.d.ts');
  walk(path.join(modules, 'date-fns'), js, found);
  walk(path.join(modules, 'rxjs/dist/esm'), js, found);
  walk(path.join(modules, 'rxjs/src'), ts, found);
  walk(path.join(modules, '@tanstack/query-core/src'), ts, found);
  walk(path.join(modules, '@tanstack/react-query/src'), ts, found);
  found.sort();
  return found.map((file_path) => {
    const code = fs.readFileSync(file_path, 'utf8');
    return { path: file_path, name: path.basename(file_path), code, bytes: Buffer.byteLength(code) };
  });
}

module.exports = { load_single_inputs, load_single_input, load_batch_files };
