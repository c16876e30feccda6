'use strict';
// Every check stays linear: flat modules of 10^5 repetitions of one construct
// (parameters, private names, labels, import attributes, regexp group names,
// client-module exports) are validated or transformed well within the time a
// pairwise or rescanning check would take. The times, and those of a quarter
// of each input, go to the test's diagnostics.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const { validate, reactServerAction } = require(root);

const kCount = 100000;
const list = (count, item, separator = '') => Array.from({ length: count }, (_, i) => item(i)).join(separator);

// [name, file name, module of `count` repetitions, how it is read]
const forms = [
  ['let declarators (for comparison)', 'm.js', (n) => `let ${list(n, (i) => `a${i}`, ',')};`],
  ['function parameters', 'm.js', (n) => `function f(${list(n, (i) => `a${i}`, ',')}) {}`],
  ['arrow parameters', 'm.js', (n) => `x = (${list(n, (i) => `a${i}`, ',')}) => 0;`],
  ['destructured parameters', 'm.js', (n) => `function f({ ${list(n, (i) => `a${i}`, ',')} }) {}`],
  ['private fields', 'm.js', (n) => `class C { ${list(n, (i) => `#a${i};`)} }`],
  ['private accessor pairs', 'm.js', (n) => `class C { ${list(n, (i) => `get #a${i}() {} set #a${i}(v) {}`)} }`],
  ['private uses before their fields', 'm.js', (n) => `class C { m() { ${list(n, (i) => `this.#a${i};`)} } ${list(n, (i) => `#a${i};`)} }`],
  ['private uses read ahead as arrow heads', 'm.js', (n) => `class C { #a; m() { ${list(n, () => '(a = this.#a);')} } }`],
  ['labels and breaks', 'm.js', (n) => `${list(n, (i) => `l${i}: { break l${i}; }`)}`],
  ['breaks to one label', 'm.js', (n) => `l: { ${list(n, () => 'break l;')} }`],
  ['import attributes', 'm.js', (n) => `import x from 'm' with { ${list(n, (i) => `a${i}: 'x'`, ',')} };`],
  ['regexp groups of one name in alternatives', 'm.js', (n) => `x = /${list(n, () => '(?<a>x)', '|')}/;`],
  ['regexp groups of distinct names', 'm.js', (n) => `x = /${list(n, (i) => `(?<a${i}>x)`)}/;`],
  ['object accessor pairs', 'm.js', (n) => `x = { ${list(n, (i) => `get a${i}() {}, set a${i}(v) {}`, ',')} };`],
  ['class methods', 'm.ts', (n) => `class C { ${list(n, (i) => `m${i}(): void; m${i}() {}`)} }`],
  ['TypeScript comparisons', 'm.ts', (n) => `x = ${list(n, () => 'a < ')}b;`],
  ['namespace export lists naming the next namespace', 'm.ts', (n) => list(n, (i) => `namespace N${i} { export { N${i + 1} } }\n`)],
  ['namespace export lists naming one merged namespace', 'm.ts',
   (n) => `${list(n, () => 'namespace A {}\n')}${list(n, (i) => `namespace B${i} { export { A } }\n`)}`],
];

// Client modules on the server side: each export becomes a reference, and a
// type export is checked against the module's value bindings.
const transformForms = [
  ['client type and value exports', 'c.ts', (n) => `"use client";\n${list(n, (i) => `export type T${i} = 1;\nexport const T${i} = 1;\n`)}`],
  ['client namespaces and types', 'c.ts', (n) => `"use client";\n${list(n, (i) => `export namespace N${i} { export const a = 1; }\nexport type T${i} = 1;\n`)}`],
  ['server object getters', 's.js', (n) => `export const o = { ${list(n, (i) => `get m${i}() { return ${i}; }`, ',')} };`],
];

function bestOf(runs, measure) {
  let best = Infinity;
  for (let i = 0; i < runs; ++i) best = Math.min(best, measure());
  return best;
}

function millisecondsOf(run) {
  const start = process.hrtime.bigint();
  run();
  return Number(process.hrtime.bigint() - start) / 1e6;
}

async function asyncMillisecondsOf(run) {
  const start = process.hrtime.bigint();
  await run();
  return Number(process.hrtime.bigint() - start) / 1e6;
}

// A check that compares pairs or rescans takes seconds at this size (11 to
// 80 s for the ones this test was written for); a linear one takes tens of
// milliseconds. The bound sits far from both, so that a loaded machine (the
// suites run side by side) does not fail it. The time of a quarter of the
// input goes to the diagnostics beside it.
function assertFast(name, milliseconds, limit) {
  assert.ok(milliseconds < limit, `${name}: ${milliseconds.toFixed(1)} ms, more than ${limit} ms`);
}

test('validate stays linear on 10^5 repetitions of each construct', (t) => {
  for (const [name, fileName, make] of forms) {
    const quarterSource = make(kCount / 4);
    const fullSource = make(kCount);
    const run = (source) => {
      try {
        validate(source, fileName, false);
      } catch (error) {
        assert.fail(`${name}: ${error.message.slice(0, 200)}`);
      }
    };
    const quarter = bestOf(3, () => millisecondsOf(() => run(quarterSource)));
    const full = bestOf(3, () => millisecondsOf(() => run(fullSource)));
    t.diagnostic(`${name}: ${full.toFixed(1)} ms for ${kCount} (${(fullSource.length / 1024).toFixed(0)} kB), ${quarter.toFixed(1)} ms for ${kCount / 4}`);
    assertFast(name, full, 1500);
  }
});

// Nested forms the parser reads ahead in, within the nesting limit of the
// main thread: 4000 deep against 1000 deep.
const nestedForms = [
  ['parenthesized defaults', 'm.js', (n) => `X = ${'(X = '.repeat(n)}1${')'.repeat(n)};`],
  ['parenthesized defaults (TypeScript)', 'm.ts', (n) => `X = ${'(X = '.repeat(n)}1${')'.repeat(n)};`],
  ['arrow heads in defaults', 'm.js', (n) => `X = ${'(a = '.repeat(n)}1${') => 0'.repeat(n)};`],
  ['parenthesized defaults around JSX', 'm.jsx', (n) => `X = ${'(X = '.repeat(n)}<a b={(c) => c}>)</a>${')'.repeat(n)};`],
  ['parenthesized defaults around a template', 'm.js', (n) => `X = ${'(X = '.repeat(n)}\`\${(a)}\`${')'.repeat(n)};`],
  ['parenthesized defaults around slashes', 'm.js', (n) => `X = ${'(X = '.repeat(n)}{} / a++ / /b/${')'.repeat(n)};`],
  ['parenthesized defaults around a comparison', 'm.ts', (n) => `X = ${'(X = '.repeat(n)}a > /b/${')'.repeat(n)};`],
  ['async calls', 'm.js', (n) => `X = ${'async('.repeat(n)}1${')'.repeat(n)};`],
  ['private uses in nested classes', 'm.js', (n) => `class A { ${'m() { this.#x; class B { '.repeat(n)}${'} }'.repeat(n)} #x; }`],
  ['10^5 private uses deep in nested classes', 'm.js',
   (n) => `class A { #x; m() { ${'class B { m() { '.repeat(n)}${'this.#x;'.repeat(kCount)}${'} }'.repeat(n)} } }`],
];

test('reading ahead stays linear in nested parentheses', (t) => {
  for (const [name, fileName, make] of nestedForms) {
    const shallow = make(1000);
    const deep = make(4000);
    const quarter = bestOf(3, () => millisecondsOf(() => validate(shallow, fileName, false)));
    const full = bestOf(3, () => millisecondsOf(() => validate(deep, fileName, false)));
    t.diagnostic(`${name}: ${full.toFixed(1)} ms for 4000 deep, ${quarter.toFixed(1)} ms for 1000`);
    assertFast(name, full, 400);  // quadratic, these took 0.8 to 3.3 s
  }
});

test('the transform stays linear on 10^5 exports of a client module', async (t) => {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-linear-'));
  t.after(() => fs.rmSync(directory, { recursive: true, force: true }));
  for (const [name, fileName, make] of transformForms) {
    const times = [];
    for (const count of [kCount / 4, kCount]) {
      const file = path.join(directory, `${count}-${fileName}`);
      fs.writeFileSync(file, make(count));
      let best = Infinity;
      for (let i = 0; i < 3; ++i) best = Math.min(best, await asyncMillisecondsOf(() => reactServerAction(file, fileName, true)));
      times.push(best);
    }
    t.diagnostic(`${name}: ${times[1].toFixed(1)} ms for ${kCount}, ${times[0].toFixed(1)} ms for ${kCount / 4}`);
    assertFast(name, times[1], 8000);
  }
});
