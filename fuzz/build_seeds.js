#!/usr/bin/env node
// Writes fuzz seeds from the conformance corpora (pass and fail files alike)
// in the input form of fuzz/fuzz_input.h: one control byte that gives the
// file's source type, and isServer for every other file, then the file's
// bytes.
//
//   node fuzz/build_seeds.js OUT_DIR [--per-corpus N] [--max-bytes B] [--directives]
//
// --per-corpus takes N files spread evenly over each corpus (default: all);
// files larger than --max-bytes (default 16384) are passed over, since large
// seeds slow every execution. --directives (the compile target's seeds) adds
// to each file a "use client" and a "use server" form and one with inline
// "use server" functions, takes every real-world file with a directive, and
// adds the module shapes the compiler rewrites. Run from the repository root.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const corpusRoot = path.join('..', 'shared', 'corpus');
const corpora = ['test262', 'typescript', 'real-world'];

function parseArguments(argv) {
  const options = { out: null, perCorpus: Infinity, maxBytes: 16384, directives: false };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--directives') options.directives = true;
    else if (argv[i] === '--per-corpus') options.perCorpus = Number(argv[++i]);
    else if (argv[i] === '--max-bytes') options.maxBytes = Number(argv[++i]);
    else if (options.out === null) options.out = argv[i];
    else throw new Error(`unexpected argument ${argv[i]}`);
  }
  if (options.out === null || !(options.perCorpus > 0) || !(options.maxBytes > 0)) {
    throw new Error('usage: build_seeds.js OUT_DIR [--per-corpus N] [--max-bytes B] [--directives]');
  }
  return options;
}

// The control byte's file-name choice: module.js, module.ts, module.tsx, module.d.ts.
function fileNameChoice(file) {
  if (/\.d\.[mc]?ts$/.test(file)) return 3;
  if (file.endsWith('.tsx')) return 2;
  if (/\.[mc]?ts$/.test(file)) return 1;
  return 0;
}

function unitPaths(corpus) {
  const manifest = fs.readFileSync(path.join(corpusRoot, corpus, 'MANIFEST.tsv'), 'utf8');
  return manifest.split('\n').slice(1).filter(Boolean).map((line) => line.split('\t')[0]);
}

// The shapes the compiler rewrites, in both kinds of module; each also goes
// in as TypeScript.
const shapes = [
  `'use server';\nexport async function save(a) { return a; }\nexport const rename = async () => {};\n` +
    `export const remove = async function () {};\nexport default async function () {}\n` +
    `async function archive() {}\nexport { archive, archive as stash };\nexport const act = withAuth(async () => {});\n`,
  `"use server"\r\nexport let later;\r\nlater = async () => 1;\r\nexport const n = 1;\r\nexport class C {}\r\n`,
  `\u{FEFF}'use client';\nexport default function Button() { return null; }\n` +
    `export const X = () => 1, Y = 2;\nfunction Z() {}\nexport { Z as "a b", Z as default2 };\nexport * from './x';\n`,
  `'use client';\nexports.a = 1;\nmodule.exports = { b: 2 };\nObject.defineProperty(exports, 'c', { value: 3 });\n`,
  `export default function Page({ id }) {\n  const handlers = { save };\n  async function save() { 'use server'; return id; }\n` +
    `  return <form action={async (data) => { "use server"; await db.put(id, data); }}>{handlers}</form>;\n}\n`,
  `function Outer(a) {\n  return function Inner(b) {\n    return async () => { 'use server'; return async () => { 'use server'; return a + b; }; };\n  };\n}\n` +
    `const $$rsc_action_0 = 1, $$rsc_bound = 2;\nexport { $$rsc_action_0 };\n`,
  `'use server';\nexport async function \u0073ave() {}\nexport const \u{1D49C} = async () => {};\n` +
    `export async function ñ() { const f = async () => { 'use server'; }; return f; }\u2028export type T = 1;\n`,
  `'use\\x20server';\n'use client';\nexport const a = async () => {};\n`,
  `#!/usr/bin/env node\n'use server';\nexport const a = async () => {};\n`,
  `export class K {\n  static { const v = 1; this.f = async () => { 'use server'; return v; }; }\n  m(id) { return async () => { 'use server'; return id; }; }\n}\n` +
    `export function P({ a, b: [c, ...d] }, f = async () => { 'use server'; return a; }) {\n` +
    `  for (let i = 0; i < 2; i++) g?.(async () => { 'use server'; return [c, d, i]; });\n` +
    `  try {} catch (e) { return \`\${async function again() { 'use server'; return again, e; }}\`; }\n}\n`,
  `export function P(id: string) {\n  const f = (async () => {\n    'use server';\n    return id;\n  }) as any satisfies unknown;\n` +
    `  const g = <T,>(x: T) => async (y: T): Promise<T> => { 'use server'; return x ?? y!; };\n  return [f, g];\n}\n`,
];

function controlOf(choice, index) {
  // Bits 3-4: the compile target's choice of source map.
  return choice | (index % 2 === 1 ? 4 : 0) | ((index % 4) << 3);
}

// Text after a hashbang line, where a directive prologue may start.
function prologueAt(text) {
  if (!text.startsWith('#!')) return 0;
  const end = text.search(/[\r\n]/);
  return end < 0 ? text.length : end + 1;
}

// The file with "use server" at the start of its first few function bodies,
// each made async.
function withInlineActions(text) {
  let count = 0;
  return text
    .replace(/(?<!async\s+)\bfunction\b/g, 'async function')
    .replace(/(\)\s*\{|=>\s*\{)/g, (match) => (count++ < 4 ? `${match} "use server";` : match));
}

function variants(text) {
  const at = prologueAt(text);
  return [
    text.slice(0, at) + '"use client";\n' + text.slice(at),
    text.slice(0, at) + "'use server';\n" + text.slice(at),
    withInlineActions(text),
  ];
}

function main() {
  const options = parseArguments(process.argv.slice(2));
  fs.mkdirSync(options.out, { recursive: true });
  let written = 0;
  const write = (name, control, bytes) => {
    fs.writeFileSync(path.join(options.out, `${name}-${written}`), Buffer.concat([Buffer.from([control]), bytes]));
    written++;
  };
  for (const corpus of corpora) {
    const paths = unitPaths(corpus);
    const chosen = [];
    const step = Math.max(1, paths.length / Math.min(paths.length, options.perCorpus));
    for (let at = 0; at < paths.length; at += step) chosen.push(paths[Math.floor(at)]);
    if (options.directives && corpus === 'real-world') chosen.push(...directiveUnits());
    for (const unit of chosen) {
      const bytes = fs.readFileSync(path.join(corpusRoot, corpus, unit));
      if (bytes.length > options.maxBytes) continue;
      const choice = fileNameChoice(unit);
      if (!options.directives) {
        write(corpus, choice | (written % 2 === 1 ? 4 : 0), bytes);
        continue;
      }
      write(corpus, controlOf(choice, written), bytes);
      for (const text of variants(bytes.toString('utf8'))) {
        write(`${corpus}-directive`, controlOf(choice, written), Buffer.from(text));
      }
    }
  }
  if (options.directives) {
    for (const shape of shapes) {
      write('shape', controlOf(0, written), Buffer.from(shape));
      write('shape', controlOf(2, written), Buffer.from(shape));
    }
  }
  console.log(`${written} seeds in ${options.out}`);
}

function directiveUnits() {
  const list = fs.readFileSync(path.join(corpusRoot, 'real-world', 'DIRECTIVES.tsv'), 'utf8');
  return list.split('\n').slice(1).filter(Boolean).map((line) => line.split('\t')[0]);
}

main();
