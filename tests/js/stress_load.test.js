'use strict';
// Load: 10,000 reactServerAction calls over the real-world corpus in one
// process, at most 1,000 outstanding at a time, in five rounds. Every Promise
// settles exactly once, each outcome equals that of the same call made alone,
// and memory after each round returns to what it was after the first (no
// growth across rounds).
//
// The calls run in a child process (this file with --child), whose stdout is
// closed: the rewriter prints its binding dump there.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fork } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const { corpusRoot, corpusTestOptions, assertCorpusPresent } = require('./corpus');
const corpus = path.join(corpusRoot, 'real-world');

const kCalls = 10000;
const kRounds = 5;
const kMaxOutstanding = 1000;

function corpusFiles() {
  const manifest = fs.readFileSync(path.join(corpus, 'MANIFEST.tsv'), 'utf8');
  return manifest
    .split('\n')
    .slice(1)
    .filter(Boolean)
    .map((line) => path.join(corpus, line.split('\t')[0]));
}

// Call i: file i modulo the corpus, the server side on even passes over it.
function callArguments(files, i) {
  const file = files[i % files.length];
  return { file, fileName: path.basename(file), isServer: Math.floor(i / files.length) % 2 === 0 };
}

function outcomeOf(settled) {
  if (settled.status === 'fulfilled') {
    return `text ${crypto.createHash('sha1').update(settled.value).digest('hex')}`;
  }
  return `error ${settled.reason.code} ${settled.reason.message}`;
}

async function runChild() {
  const v8 = require('node:v8');
  const vm = require('node:vm');
  v8.setFlagsFromString('--expose-gc');
  const collectGarbage = vm.runInNewContext('gc');
  const { reactServerAction } = require(root);
  const files = corpusFiles();
  const key = ({ file, isServer }) => `${isServer}:${file}`;

  // The outcomes of the calls made one by one.
  const expected = new Map();
  for (let i = 0; i < Math.min(kCalls, 2 * files.length); ++i) {
    const call = callArguments(files, i);
    const [settled] = await Promise.allSettled([reactServerAction(call.file, call.fileName, call.isServer)]);
    expected.set(key(call), outcomeOf(settled));
  }

  const settleCounts = new Uint8Array(kCalls);
  const mismatches = [];
  const residentAfterRound = [];
  let outstanding = 0;
  let maxOutstanding = 0;
  const perRound = kCalls / kRounds;
  for (let round = 0; round < kRounds; ++round) {
    await new Promise((roundDone) => {
      let next = round * perRound;
      const end = next + perRound;
      let settledInRound = 0;
      const startMore = () => {
        while (outstanding < kMaxOutstanding && next < end) {
          const i = next++;
          const call = callArguments(files, i);
          ++outstanding;
          maxOutstanding = Math.max(maxOutstanding, outstanding);
          const settle = (settled) => {
            ++settleCounts[i];
            --outstanding;
            const outcome = outcomeOf(settled);
            if (outcome !== expected.get(key(call)) && mismatches.length < 10) {
              mismatches.push({ file: call.file, isServer: call.isServer, alone: expected.get(key(call)), under_load: outcome });
            }
            if (++settledInRound === perRound) roundDone();
            else startMore();
          };
          reactServerAction(call.file, call.fileName, call.isServer).then(
            (value) => settle({ status: 'fulfilled', value }),
            (reason) => settle({ status: 'rejected', reason }),
          );
        }
      };
      startMore();
    });
    // Let the settled calls' native handles be released, then measure.
    await new Promise((resolve) => setTimeout(resolve, 100));
    collectGarbage();
    residentAfterRound.push(process.memoryUsage().rss);
  }
  // A second settlement would show here (a call's then-callbacks run once per settlement).
  await new Promise((resolve) => setTimeout(resolve, 200));
  process.send({
    distinctCalls: expected.size,
    settledOnce: settleCounts.filter((count) => count === 1).length,
    settledMoreThanOnce: settleCounts.filter((count) => count > 1).length,
    maxOutstanding,
    mismatches,
    residentAfterRound,
  });
}

if (process.argv[2] === '--child') {
  runChild().catch((error) => {
    console.error(error);
    process.exit(1);
  });
} else {
  test('10,000 calls with 1,000 outstanding settle once each, as alone, without memory growth', corpusTestOptions({ timeout: 300000 }), async () => {
    assertCorpusPresent();
    const child = fork(__filename, ['--child'], { stdio: ['ignore', 'ignore', 'pipe', 'ipc'] });
    let stderr = '';
    let summary = null;
    child.stderr.on('data', (chunk) => (stderr += chunk));
    child.on('message', (message) => (summary = message));
    const [code, signal] = await new Promise((resolve) => child.on('exit', (...status) => resolve(status)));
    assert.equal(signal, null, `the child died of ${signal}:\n${stderr.slice(-4000)}`);
    assert.equal(code, 0, `the child failed:\n${stderr.slice(-4000)}`);

    assert.equal(summary.settledOnce, kCalls);
    assert.equal(summary.settledMoreThanOnce, 0);
    assert.equal(summary.maxOutstanding, kMaxOutstanding);
    assert.deepEqual(summary.mismatches, []);
    // Allocator caches may keep some memory after the first round; what
    // follows must not add to it.
    const [first, ...later] = summary.residentAfterRound;
    const growth = Math.max(...later) - first;
    const megabytes = summary.residentAfterRound.map((bytes) => Math.round(bytes / 2 ** 20));
    assert.ok(growth < 64 * 2 ** 20, `resident memory after each round (MB): ${megabytes.join(', ')}`);
  });
}
