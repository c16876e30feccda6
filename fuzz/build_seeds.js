#!/usr/bin/env node
// Writes fuzz seeds from the conformance corpora (pass and fail files alike)
// in the input form of fuzz/fuzz_input.h: one control byte that gives the
// file's source type, and isServer for every other file, then the file's
// bytes.
//
//   node fuzz/build_seeds.js OUT_DIR [--per-corpus N] [--max-bytes B]
//
// --per-corpus takes N files spread evenly over each corpus (default: all);
// files larger than --max-bytes (default 16384) are passed over, since large
// seeds slow every execution. Run from the repository root.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const corpusRoot = path.join('..', 'shared', 'corpus');
const corpora = ['test262', 'typescript', 'real-world'];

function parseArguments(argv) {
  const options = { out: null, perCorpus: Infinity, maxBytes: 16384 };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--per-corpus') options.perCorpus = Number(argv[++i]);
    else if (argv[i] === '--max-bytes') options.maxBytes = Number(argv[++i]);
    else if (options.out === null) options.out = argv[i];
    else throw new Error(`unexpected argument ${argv[i]}`);
  }
  if (options.out === null || !(options.perCorpus > 0) || !(options.maxBytes > 0)) {
    throw new Error('usage: build_seeds.js OUT_DIR [--per-corpus N] [--max-bytes B]');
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

function main() {
  const options = parseArguments(process.argv.slice(2));
  fs.mkdirSync(options.out, { recursive: true });
  let written = 0;
  for (const corpus of corpora) {
    const paths = unitPaths(corpus);
    const step = Math.max(1, paths.length / Math.min(paths.length, options.perCorpus));
    for (let at = 0; at < paths.length; at += step) {
      const unit = paths[Math.floor(at)];
      const bytes = fs.readFileSync(path.join(corpusRoot, corpus, unit));
      if (bytes.length > options.maxBytes) continue;
      const control = fileNameChoice(unit) | (written % 2 === 1 ? 4 : 0);
      const seed = Buffer.concat([Buffer.from([control]), bytes]);
      fs.writeFileSync(path.join(options.out, `${corpus}-${written}`), seed);
      written++;
    }
  }
  console.log(`${written} seeds in ${options.out}`);
}

main();
