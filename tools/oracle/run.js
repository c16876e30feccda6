#!/usr/bin/env node
'use strict';
// The differential run: generated and mutated inputs through our parser and
// printer and through the oracles, each disagreement shrunk and printed.
// Fails (exit 1) on a disagreement that tools/oracle/expected.json does not
// list.
//
//   node tools/oracle/run.js [--seed N] [--generated N|all] [--mutants N]
//        [--seconds S] [--findings FILE] [--dump FILE] [--grep REGEX] [--recheck FILE] [--batch N]
//
// --generated  how many of the systematic inputs to try, a seeded sample (default 1500)
// --mutants    how many corpus mutants to try (default 300)
// --seconds    stop starting new batches after this long (default: no limit)
// --findings   append each new distinct disagreement to FILE
// --dump       write every distinct disagreement to FILE as JSON
// --grep       only the generated inputs whose text matches this regular expression
// --recheck    instead of new inputs, the disagreements of an earlier --dump FILE, to see which remain
// The reprint binary is build/tests/reprint, or $RSC_REPRINT.

const path = require('node:path');
const { compareBatch } = require('./compare');
const { generatedInputs } = require('./generate');
const { corpusFiles, mutate, kCorpusRoot } = require('./mutate');
const { shrink } = require('./shrink');
const { seededRandom } = require('./random');
const { findingKey, readExpected, appendFindings } = require('./findings');
const fs = require('node:fs');

function parseArguments(argv) {
  const options = { seed: 1, generated: 1500, mutants: 300, seconds: Infinity, findings: null, dump: null, grep: null, recheck: null, batch: 400 };
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    const value = argv[i + 1];
    if (!(name in options) || value === undefined) throw new Error(`unknown or incomplete option ${argv[i]}`);
    options[name] = ['findings', 'dump', 'grep', 'recheck'].includes(name) ? value : value === 'all' ? Infinity : Number(value);
    if (Number.isNaN(options[name])) throw new Error(`${argv[i]} needs a number`);
  }
  return options;
}

// The file name a finding is recorded under: the type decides, not the path.
function typeName(name) {
  const match = path.basename(name).match(/(\.d(\.[\w-]+)?)?\.[cm]?[jt]sx?$/);
  return match ? `oracle${match[0]}` : name;
}

function* generatedBatches(random, count, size, grep) {
  const matching = grep ? [...generatedInputs()].filter((input) => grep.test(input.source)) : [...generatedInputs()];
  const all = random.shuffle(matching).slice(0, count);
  for (let at = 0; at < all.length; at += size) yield all.slice(at, at + size).map((input) => ({ ...input, category: input.origin.replace(/:.*/, '') }));
}

// Mutants in batches, each batch led by the unmutated files it mutates.
function* mutantBatches(random, count, size) {
  const files = random.shuffle(corpusFiles());
  if (files.length === 0 && count > 0) console.log(`no corpus files under ${kCorpusRoot}: no mutants`);
  const perFile = 8;
  let made = 0;
  for (let at = 0; made < count && at < files.length; ) {
    const batch = [];
    while (batch.length < size && made < count && at < files.length) {
      const file = files[at++];
      const source = fs.readFileSync(file, 'utf8');
      const relative = path.relative(kCorpusRoot, file);
      const original = { name: typeName(file), source, origin: relative, original: true };
      batch.push(original);
      for (let i = 0; i < perFile && made < count; i++) {
        const mutant = mutate(source, random);
        if (!mutant) break;
        batch.push({ name: original.name, source: mutant.source, origin: `${relative}, ${mutant.edit}`, category: `mutant ${relative.split('/')[0]}`, of: original });
        made++;
      }
    }
    yield batch;
  }
}

const kShrinksPerSignature = 4;

// The shrunk inputs of an earlier run, as they were recorded.
function* recheckBatches(file, size) {
  const findings = JSON.parse(fs.readFileSync(file, 'utf8'));
  for (let at = 0; at < findings.length; at += size) {
    yield findings.slice(at, at + size).map(({ name, source, origin, category }) => ({ name, source, origin, category }));
  }
}

function main() {
  const options = parseArguments(process.argv.slice(2));
  // A timed run gives each shrink half a minute; an untimed one shrinks to the
  // end, so that a fixed seed always yields the same findings.
  const shrinkMilliseconds = Number.isFinite(options.seconds) ? 30 * 1000 : Infinity;
  const started = Date.now();
  const random = seededRandom(options.seed);
  const expected = readExpected(path.join(__dirname, 'expected.json'));
  const distinct = new Map(); // key → finding
  const shrunk = new Map(); // kind, name and input → key
  const signatures = new Map(); // signature → how many were shrunk
  const counts = { inputs: 0, raw: 0, unshrunk: 0, skippedOriginals: [], byKind: new Map(), byCategory: new Map() };
  const bump = (map, key) => map.set(key, (map.get(key) ?? 0) + 1);

  function record(input, result) {
    counts.raw++;
    bump(counts.byKind, result.kind);
    bump(counts.byCategory, input.category);
    const memo = `${result.kind}\0${input.name}\0${input.source}`;
    let key = shrunk.get(memo);
    // Inputs that disagree alike, by the same messages, mostly share a cause:
    // a few of them are shrunk, the rest only counted.
    const signature = [result.kind, input.name, input.category, result.ours, result.oracle].join('\0').replace(/\(at \d+\)|\(\d+:\d+\)/g, '');
    if (key === undefined && (signatures.get(signature) ?? 0) >= kShrinksPerSignature) {
      counts.unshrunk++;
      return;
    }
    if (key === undefined) {
      bump(signatures, signature);
      const small = shrink(input.name, input.source, result, { milliseconds: shrinkMilliseconds });
      const finding = small.finding ?? result;
      key = findingKey(result.kind, input.name, small.source);
      shrunk.set(memo, key);
      if (!distinct.has(key)) {
        distinct.set(key, { key, kind: result.kind, name: input.name, source: small.source, origin: input.origin, category: input.category, ours: finding.ours, oracle: finding.oracle, detail: finding.detail, count: 0 });
        const known = expected(distinct.get(key)) ? 'known' : 'NEW';
        console.log(`\n[${known}] ${result.kind} (${input.name}, key ${key})\n  input:  ${JSON.stringify(small.source)}\n  ours:   ${finding.ours}\n  oracle: ${finding.oracle}${finding.detail ? `\n  ${finding.detail}` : ''}\n  from:   ${input.origin}`);
      }
    }
    distinct.get(key).count++;
  }

  // The two sources take turns, so a run cut short by --seconds has some of each.
  const sources = options.recheck ? [recheckBatches(options.recheck, options.batch)] : [
    generatedBatches(random, options.generated, options.batch, options.grep && new RegExp(options.grep)),
    mutantBatches(random, options.mutants, options.batch),
  ];
  for (let turn = 0; sources.length > 0 && (Date.now() - started) / 1000 < options.seconds; turn++) {
    const next = sources[turn % sources.length].next();
    if (next.done) {
      sources.splice(turn % sources.length, 1);
      continue;
    }
    const batch = next.value;
    const results = compareBatch(batch);
    const disagreeingOriginals = new Set(batch.filter((input, i) => input.original && results[i]));
    batch.forEach((input, i) => {
      if (input.original) {
        if (results[i]) counts.skippedOriginals.push(`${input.origin}: ${results[i].kind}`);
        return;
      }
      counts.inputs++;
      if (results[i] && !disagreeingOriginals.has(input.of)) record(input, results[i]);
    });
  }

  const fresh = [...distinct.values()].filter((finding) => !expected(finding));
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  console.log(`\n${counts.inputs} inputs in ${seconds} s (seed ${options.seed}); ${counts.raw} disagreed, ${distinct.size} distinct after shrinking, ${fresh.length} not in expected.json`);
  if (counts.unshrunk) console.log(`${counts.unshrunk} disagreements not shrunk: their kind and messages matched ${kShrinksPerSignature} that were`);
  if (counts.skippedOriginals.length > 0) {
    console.log(`${counts.skippedOriginals.length} corpus files disagreed unmutated; their mutants were not counted:`);
    for (const line of counts.skippedOriginals.slice(0, 20)) console.log(`  ${line}`);
  }
  for (const [label, map] of [['by kind', counts.byKind], ['by category', counts.byCategory]]) {
    console.log(`${label}:`);
    for (const [key, value] of [...map].sort((a, b) => b[1] - a[1])) console.log(`  ${String(value).padStart(6)}  ${key}`);
  }
  if (options.dump) fs.writeFileSync(options.dump, JSON.stringify([...distinct.values()], null, 1));
  if (options.findings) {
    const label = `Run of ${new Date().toISOString().slice(0, 16)} UTC: seed ${options.seed}, ${counts.inputs} inputs, ${distinct.size} distinct disagreements`;
    console.log(`${appendFindings(options.findings, [...distinct.values()], expected, label)} new findings appended to ${options.findings}`);
  }
  if (fresh.length > 0) {
    console.log(`\nnew disagreements (list them in tools/oracle/expected.json with a reason once filed):`);
    console.log(JSON.stringify(fresh.map(({ kind, name, source }) => ({ kind, name, source, reason: '' })), null, 2));
    process.exitCode = 1;
  }
}

main();
