'use strict';
// Mutants of corpus files, read in place from ../shared/corpus: one edit per
// mutant at a seeded token position: a token deleted, a word or punctuator
// inserted, a line break put before a token, or a token doubled. Only files
// that both sides read alike unmutated are worth mutating; run.js checks
// each original in the batch of its mutants.

const fs = require('node:fs');
const path = require('node:path');
const { tokenSpans } = require('./tokens');
const { kWords } = require('./generate');

const kCorpusRoot = path.resolve(__dirname, '../../../shared/corpus');
const kCorpora = ['real-world', 'typescript', 'test262'];
const kMaxBytes = 4000;
const kPunctuators = ['*', '(', ')', '=', ';', '{', '}', '[', ']', ',', ':', '?', '!', '<', '>', '.', '=>', '...', '#a', '@a', "'s'", '1', 'a', '`t`', '/', '?.'];

// The passing files of each corpus, small enough to shrink quickly, in manifest order.
function corpusFiles() {
  const files = [];
  for (const corpus of kCorpora) {
    const manifest = path.join(kCorpusRoot, corpus, 'MANIFEST.tsv');
    if (!fs.existsSync(manifest)) continue;
    for (const line of fs.readFileSync(manifest, 'utf8').split('\n').slice(1)) {
      const [file, expect] = line.split('\t');
      if (expect !== 'pass' || !/\.[cm]?[jt]sx?$/.test(file)) continue;
      const full = path.join(kCorpusRoot, corpus, file);
      try {
        if (fs.statSync(full).size <= kMaxBytes) files.push(full);
      } catch {
        // listed but absent: a partial corpus checkout
      }
    }
  }
  return files;
}

// One mutant of `source`, or null when it has no tokens.
function mutate(source, random) {
  const spans = tokenSpans(source);
  if (spans.length === 0) return null;
  const { start, end } = random.pick(spans);
  const before = source.slice(0, start);
  const after = source.slice(start);
  switch (random.below(4)) {
    case 0: return { source: before + source.slice(end), edit: `deleted ${JSON.stringify(source.slice(start, end))} at ${start}` };
    case 1: {
      const inserted = random.next() < 0.6 ? random.pick(kWords) : random.pick(kPunctuators);
      return { source: `${before}${inserted} ${after}`, edit: `inserted ${JSON.stringify(inserted)} at ${start}` };
    }
    case 2: return { source: `${before.replace(/[ \t]*$/, '')}\n${after}`, edit: `line break before ${start}` };
    default: return { source: before + source.slice(start, end) + ' ' + after, edit: `doubled ${JSON.stringify(source.slice(start, end))} at ${start}` };
  }
}

module.exports = { corpusFiles, mutate, kCorpusRoot };
