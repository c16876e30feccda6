'use strict';
// The differential run (tools/oracle) against inputs that TypeScript fails,
// hangs or runs out of memory on: such a module is reported as not
// comparable, every other module of its batch gets the verdict it gets alone,
// and a later batch is compared by a TypeScript that is not broken. A run
// stopped by a signal keeps what it found, and more jobs find the same.
// Needs build/tests/reprint (bash tools/build.sh --tests), or $RSC_REPRINT.
const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { ComparePool } = require('../../tools/oracle/compare_pool');

const run = path.resolve(__dirname, '../../tools/oracle/run.js');

// TypeScript 5.9's binder fails on this typedef (Debug Failure in
// delayedBindJSDocTypedefTag) and keeps it, failing alike on every later
// program of its process.
const breaksTypeScript = { name: 'oracle.js', source: '/** @typedef {string} default */\nexport default class {}' };
const ordinary = [
  { name: 'oracle.ts', source: 'let x = 1;' },
  { name: 'oracle.ts', source: 'declare async' },
  { name: 'oracle.js', source: 'a = b\n/c/g' },
  { name: 'oracle.tsx', source: 'const e = <a b="c">{d}</a>;' },
];
// TypeScript 5.9's checker never ends on these three declaration files
// together (one ambient module declared in each, exporting an alias, nothing
// and nothing), nor on any two of them.
const hangTypeScriptTogether = [
  "namespace N {}\nmodule 'm' { import a = N\nexport = a }",
  "module 'm' { export = = }",
  "module 'm' { export = }",
].map((source) => ({ name: 'oracle.d.ts', source }));
// 4 MB, which takes our parser and printer a fraction of a second, and
// TypeScript several seconds and hundreds of MB.
const large = { name: 'oracle.ts', source: Array.from({ length: 60000 }, (_, i) => `export function f${i}(a: number, b: string) { return a + b.length; }`).join('\n') };

async function withPool(limits, work) {
  const pool = new ComparePool(2, limits);
  try {
    return await work(pool);
  } finally {
    pool.close();
  }
}

test('a module the oracle fails on, hangs on or runs out of memory on is not comparable; the rest of its batch is compared', { timeout: 180000 }, async () => {
  const alone = await withPool({}, (pool) => Promise.all(ordinary.map(async (module) => (await pool.compare([module]))[0])));
  assert.ok(alone.every((result) => !result?.notComparable), JSON.stringify(alone));
  const cases = [
    ['TypeScript fails', breaksTypeScript, {}, /^TypeScript failed: Debug Failure\. \(in TypeScript's checker\)$/],
    ['over the time limit', large, { milliseconds: (modules) => (modules.includes(large) ? 4000 : 60000) }, /^no answer within 4\.0 s \(in /],
    ['over the memory limit', large, { memoryMegabytes: 150 }, /^out of memory \(150 MB\) \(in /],
  ];
  for (const [what, bad, limits, why] of cases) {
    await withPool(limits, async (pool) => {
      // More modules than a group holds, so that the batch is compared again in groups, then alone.
      const batch = [...ordinary, ...ordinary, ...ordinary, bad, ...ordinary, ...ordinary];
      const results = await pool.compare(batch);
      batch.forEach((module, i) => {
        if (module === bad) assert.match(results[i]?.notComparable ?? '', why, what);
        else assert.deepEqual(results[i], alone[ordinary.indexOf(module)], `${what}: ${module.source}`);
      });
      assert.ok(!results[batch.indexOf(bad)].thrown, what);
      assert.deepEqual(await pool.compare(ordinary), alone, `${what}: the batch after`);
    });
  }
});

test('modules that fail only together each get their verdict alone, and are reported', { timeout: 60000 }, async () => {
  const batch = [...hangTypeScriptTogether, ...ordinary];
  const alone = await withPool({}, (pool) => Promise.all(batch.map(async (module) => (await pool.compare([module]))[0])));
  const failed = [];
  const results = await withPool({ milliseconds: () => 3000 }, (pool) => pool.compare(batch, (modules, why) => failed.push({ modules, why })));
  assert.deepEqual(results, alone);
  assert.equal(failed.length, 1);
  assert.deepEqual(failed[0].modules, batch);
  assert.match(failed[0].why, /^no answer within 3\.0 s \(in TypeScript's checker\)$/);
});

function runOracle(args) {
  return spawnSync(process.execPath, [run, ...args], { encoding: 'utf8', timeout: 120000 });
}

test('a run finds the same with one job as with several', { timeout: 120000 }, () => {
  const args = ['--seed', '3', '--generated', '400', '--mutants', '100', '--batch', '50'];
  const [one, several] = ['1', '3'].map((jobs) => runOracle([...args, '--jobs', jobs]));
  const findings = (result) => result.stdout.replace(/ in [\d.]+ s /, ' in N s ');
  assert.ok(/\d+ inputs in/.test(one.stdout), one.stdout + one.stderr);
  assert.equal(findings(several), findings(one));
});

test('a run stopped by SIGTERM reports and keeps its findings so far', { timeout: 120000 }, async () => {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'oracle-'));
  const dump = path.join(directory, 'dump.json');
  const child = spawn(process.execPath, [run, '--generated', 'all', '--mutants', '0', '--jobs', '2', '--dump', dump]);
  let stdout = '';
  child.stdout.on('data', (text) => { stdout += text; });
  const ended = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  // The dump is written a few seconds after the first finding.
  while (!fs.existsSync(dump) && child.exitCode === null) await new Promise((resolve) => setTimeout(resolve, 200));
  child.kill('SIGTERM');
  assert.equal(await ended, 128 + os.constants.signals.SIGTERM, stdout);
  assert.match(stdout, /\d+ inputs in [\d.]+ s \(seed 1, stopped by SIGTERM\); \d+ disagreed, (\d+) distinct/);
  const distinct = Number(stdout.match(/(\d+) distinct/)[1]);
  assert.ok(distinct > 0);
  assert.equal(JSON.parse(fs.readFileSync(dump, 'utf8')).length, distinct);
  fs.rmSync(directory, { recursive: true });
});
