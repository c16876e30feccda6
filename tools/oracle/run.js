#!/usr/bin/env node
'use strict';
// The differential run: generated and mutated inputs through our parser and
// printer and through the oracles, each disagreement shrunk and printed.
// Fails (exit 1) on a disagreement that tools/oracle/expected.json does not
// list.
//
//   node tools/oracle/run.js [--seed N] [--generated N|all] [--mutants N]
//        [--seconds S] [--findings FILE] [--dump FILE] [--grep REGEX] [--recheck FILE] [--batch N] [--jobs N]
//
// --generated  how many of the systematic inputs to try, a seeded sample (default 1500)
// --mutants    how many corpus mutants to try (default 300)
// --seconds    stop starting new batches after this long (default: no limit)
// --findings   append each new distinct disagreement to FILE
// --dump       write every distinct disagreement to FILE as JSON
// --grep       only the generated inputs whose text matches this regular expression
// --recheck    instead of new inputs, the disagreements of an earlier --dump FILE, to see which remain
// --jobs       how many batches to compare at once (default: a core each, and 3 GB of memory each)
// The reprint binary is build/tests/reprint, or $RSC_REPRINT.
//
// Batches are compared in child processes, each under a time and memory limit
// (compare_pool.js): an input that an oracle hangs on, runs out of memory on
// or fails on is counted as not comparable, and listed at the end, as are
// sets of inputs that fail only together. The dump, with FILE.skipped.json
// holding both, is kept up to date as the run goes, and a run stopped by
// SIGINT or SIGTERM still reports and writes what it found.

const os = require('node:os');
const path = require('node:path');
const { ComparePool } = require('./compare_pool');
const { findReprint } = require('./ours');
const { generatedInputs } = require('./generate');
const { corpusFiles, mutate, kCorpusRoot } = require('./mutate');
const { shrink } = require('./shrink');
const { seededRandom } = require('./random');
const { findingKey, readExpected, appendFindings } = require('./findings');
const fs = require('node:fs');

const kDefaultJobs = Math.max(1, Math.min(os.availableParallelism() - 1, Math.floor(os.totalmem() / (3 * 2 ** 30))));

function parseArguments(argv) {
  const options = { seed: 1, generated: 1500, mutants: 300, seconds: Infinity, findings: null, dump: null, grep: null, recheck: null, batch: 400, jobs: kDefaultJobs };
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
const kExamplesPerReason = 3;
const kDumpEveryMilliseconds = 5000;

// The shrunk inputs of an earlier run, as they were recorded.
function* recheckBatches(file, size) {
  const findings = JSON.parse(fs.readFileSync(file, 'utf8'));
  for (let at = 0; at < findings.length; at += size) {
    yield findings.slice(at, at + size).map(({ name, source, origin, category }) => ({ name, source, origin, category }));
  }
}

// FILE.json → FILE.skipped.json
const skippedFileOf = (dump) => dump.replace(/(\.json)?$/, '.skipped.json');

// Written whole to a new file first, so that a run stopped while writing keeps the last one.
function writeJson(file, value) {
  fs.writeFileSync(`${file}.partial`, JSON.stringify(value, null, 1));
  fs.renameSync(`${file}.partial`, file);
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  findReprint(); // a missing binary is the run's error, not every input's
  // A timed run gives each shrink half a minute; an untimed one shrinks to the
  // end, so that a fixed seed always yields the same findings.
  const shrinkMilliseconds = Number.isFinite(options.seconds) ? 30 * 1000 : Infinity;
  const started = Date.now();
  const random = seededRandom(options.seed);
  const expected = readExpected(path.join(__dirname, 'expected.json'));
  const pool = new ComparePool(options.jobs);
  const compare = (modules) => pool.compare(modules);
  const distinct = new Map(); // key → finding
  const shrinks = new Map(); // kind, name and input → its shrink: a promise of {key, source, finding}
  const signatures = new Map(); // signature → how many were shrunk
  const counts = { inputs: 0, raw: 0, unshrunk: 0, skippedOriginals: [], byKind: new Map(), byCategory: new Map() };
  const notComparable = []; // {why, thrown, name, origin, category, original, source}
  const failedTogether = []; // {why, inputs: [{name, origin, category, source}]}
  const bump = (map, key) => map.set(key, (map.get(key) ?? 0) + 1);

  // Findings are entered in the order their inputs came, whenever their
  // shrinks end, so that the run prints and keeps the same as one at a time.
  let entered = Promise.resolve();
  let shrinking = 0;
  let changed = false;

  function enter(input, result, { key, source, finding }) {
    if (!distinct.has(key)) {
      distinct.set(key, { key, kind: result.kind, name: input.name, source, origin: input.origin, category: input.category, ours: finding.ours, oracle: finding.oracle, detail: finding.detail, count: 0 });
      const known = expected(distinct.get(key)) ? 'known' : 'NEW';
      console.log(`\n[${known}] ${result.kind} (${input.name}, key ${key})\n  input:  ${JSON.stringify(source)}\n  ours:   ${finding.ours}\n  oracle: ${finding.oracle}${finding.detail ? `\n  ${finding.detail}` : ''}\n  from:   ${input.origin}`);
    }
    distinct.get(key).count++;
    changed = true;
  }

  function record(input, result) {
    counts.raw++;
    bump(counts.byKind, result.kind);
    bump(counts.byCategory, input.category);
    const memo = `${result.kind}\0${input.name}\0${input.source}`;
    let shrunk = shrinks.get(memo);
    if (shrunk === undefined) {
      // Inputs that disagree alike, by the same messages, mostly share a cause:
      // a few of them are shrunk, the rest only counted.
      const signature = [result.kind, input.name, input.category, result.ours, result.oracle].join('\0').replace(/\(at \d+\)|\(\d+:\d+\)/g, '');
      if ((signatures.get(signature) ?? 0) >= kShrinksPerSignature) {
        counts.unshrunk++;
        return;
      }
      bump(signatures, signature);
      shrinking++;
      shrunk = shrink(input.name, input.source, result, { compare, milliseconds: shrinkMilliseconds }).then((small) => {
        shrinking--;
        return { key: findingKey(result.kind, input.name, small.source), source: small.source, finding: small.finding ?? result };
      });
      shrinks.set(memo, shrunk);
    }
    entered = Promise.all([entered, shrunk]).then(([, done]) => enter(input, result, done));
    entered.catch(() => {}); // a failure is thrown where the run waits for it
  }

  function skip(input, { notComparable: why, thrown }) {
    notComparable.push({ why, thrown: Boolean(thrown), name: input.name, origin: input.origin, category: input.category, original: Boolean(input.original), source: input.source });
    changed = true;
  }

  function noteFailedTogether(modules, why) {
    failedTogether.push({ why, inputs: modules.map(({ name, origin, category, source }) => ({ name, origin, category, source })) });
    changed = true;
  }

  function tally(batch, results) {
    const disagreeingOriginals = new Set(batch.filter((input, i) => input.original && results[i]?.kind));
    batch.forEach((input, i) => {
      const result = results[i];
      if (result?.notComparable) skip(input, result);
      if (input.original) {
        if (result?.kind) counts.skippedOriginals.push(`${input.origin}: ${result.kind}`);
        return;
      }
      counts.inputs++;
      if (result?.kind && !disagreeingOriginals.has(input.of)) record(input, result);
    });
  }

  let lastDump = 0;
  function dump() {
    if (!options.dump) return;
    writeJson(options.dump, [...distinct.values()]);
    if (notComparable.length > 0 || failedTogether.length > 0) writeJson(skippedFileOf(options.dump), { notComparable, failedTogether });
    lastDump = Date.now();
    changed = false;
  }

  function report(stoppedBy) {
    const fresh = [...distinct.values()].filter((finding) => !expected(finding));
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    const stopped = stoppedBy ? `, stopped by ${stoppedBy}` : '';
    console.log(`\n${counts.inputs} inputs in ${seconds} s (seed ${options.seed}${stopped}); ${counts.raw} disagreed, ${distinct.size} distinct after shrinking, ${fresh.length} not in expected.json`);
    if (counts.unshrunk) console.log(`${counts.unshrunk} disagreements not shrunk: their kind and messages matched ${kShrinksPerSignature} that were`);
    if (shrinking > 0) console.log(`${shrinking} disagreements were still being shrunk and are left out`);
    if (counts.skippedOriginals.length > 0) {
      console.log(`${counts.skippedOriginals.length} corpus files disagreed unmutated; their mutants were not counted:`);
      for (const line of counts.skippedOriginals.slice(0, 20)) console.log(`  ${line}`);
    }
    reportNotComparable();
    for (const [label, map] of [['by kind', counts.byKind], ['by category', counts.byCategory]]) {
      console.log(`${label}:`);
      for (const [key, value] of [...map].sort((a, b) => b[1] - a[1])) console.log(`  ${String(value).padStart(6)}  ${key}`);
    }
    dump();
    if (options.findings) {
      const label = `Run of ${new Date().toISOString().slice(0, 16)} UTC: seed ${options.seed}, ${counts.inputs} inputs, ${distinct.size} distinct disagreements`;
      console.log(`${appendFindings(options.findings, [...distinct.values()], expected, label)} new findings appended to ${options.findings}`);
    }
    if (fresh.length > 0) {
      console.log(`\nnew disagreements (list them in tools/oracle/expected.json with a reason once filed):`);
      console.log(JSON.stringify(fresh.map(({ kind, name, source }) => ({ kind, name, source, reason: '' })), null, 2));
    }
    // A comparison that throws is a fault of this tool, not of an oracle.
    const broken = notComparable.filter((input) => input.thrown).length;
    if (broken > 0) console.log(`\nthe comparison itself failed on ${broken} inputs (see the reasons above)`);
    return fresh.length > 0 || broken > 0 ? 1 : 0;
  }

  // Inputs without a verdict count neither as agreeing nor as disagreeing:
  // how many, why (positions and sizes aside), and a few of each; then the
  // sets of inputs that failed only together.
  function reportNotComparable() {
    const where = options.dump ? `; all of them are in ${skippedFileOf(options.dump)}` : '';
    if (failedTogether.length > 0) {
      console.log(`${failedTogether.length} set${failedTogether.length === 1 ? '' : 's'} of inputs failed together, though each part was compared (so each input has its verdict)${where}:`);
      for (const { why, inputs } of failedTogether.slice(0, 10)) {
        const origins = inputs.slice(0, 3).map((input) => input.origin).join('; ');
        console.log(`  ${inputs.length} inputs, ${why}: ${origins}${inputs.length > 3 ? '; ...' : ''}`);
      }
    }
    if (notComparable.length === 0) return;
    const reasons = new Map();
    for (const input of notComparable) {
      const reason = input.why.replace(/\d+(\.\d+)?/g, 'N');
      if (!reasons.has(reason)) reasons.set(reason, []);
      reasons.get(reason).push(input);
    }
    const mutated = notComparable.filter((input) => !input.original).length;
    console.log(`${mutated} inputs and ${notComparable.length - mutated} unmutated corpus files were not comparable, for want of a verdict${where}:`);
    for (const [reason, inputs] of [...reasons].sort((a, b) => b[1].length - a[1].length)) {
      console.log(`  ${String(inputs.length).padStart(6)}  ${reason}`);
      for (const input of inputs.slice(0, kExamplesPerReason)) {
        const text = JSON.stringify(input.source);
        console.log(`          ${input.name}, from ${input.origin}${input.original ? ' (unmutated)' : ''}, ${input.source.length} bytes: ${text.length > 300 ? `${text.slice(0, 300)}...` : text}`);
      }
    }
  }

  let stopping = null;
  const stop = (signal) => {
    if (stopping) return;
    stopping = signal;
    pool.close();
    report(signal);
    process.exit(128 + os.constants.signals[signal]);
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);

  // The two sources take turns, so a run cut short by --seconds has some of each.
  const sources = options.recheck ? [recheckBatches(options.recheck, options.batch)] : [
    generatedBatches(random, options.generated, options.batch, options.grep && new RegExp(options.grep)),
    mutantBatches(random, options.mutants, options.batch),
  ];
  let turn = 0;
  function nextBatch() {
    while (sources.length > 0 && (Date.now() - started) / 1000 < options.seconds) {
      const next = sources[turn % sources.length].next();
      if (next.done) sources.splice(turn % sources.length, 1);
      turn++;
      if (!next.done) return next.value;
    }
    return null;
  }
  // A few batches are compared ahead, as many as there are jobs, while the
  // findings of the one before are shrunk.
  const ahead = [];
  try {
    for (;;) {
      for (let batch; ahead.length < options.jobs && (batch = nextBatch()); ) ahead.push({ batch, results: pool.compare(batch, noteFailedTogether) });
      if (ahead.length === 0) break;
      const { batch, results } = ahead.shift();
      tally(batch, await results);
      if (shrinking > 4 * options.jobs) await entered;
      if (changed && Date.now() - lastDump > kDumpEveryMilliseconds) dump();
    }
    await entered;
  } catch (error) {
    pool.close();
    console.error(error);
    report('an error');
    process.exit(2);
  }
  pool.close();
  process.exitCode = report(null);
}

main();
