'use strict';
// Where the scan finds directives in a module's text: a table of sources and
// what must be found, with the code that only looks like a directive (in
// strings, comments, templates, regular expressions, blocks that are no
// function body) beside the real ones.
const test = require('node:test');
const assert = require('node:assert/strict');
const { find_directives } = require('../../bin/lib/directives');

const functions = (code) => find_directives(code).serverFunctions.map(({ name, async, line, column }) => [name, async, line, column]);

test('functions whose body starts with "use server": name, async, line and column', () => {
  const cases = [
    ['export async function save(d) {\n  "use server";\n}\n', [['save', true, 1, 8]]],
    ['function plain() { \'use server\' }', [['plain', false, 1, 1]]],
    ['const f = async function named() { "use server" }', [['named', true, 1, 11]]],
    ['const f = async function () { "use server" }', [['f', true, 1, 11]]],
    ['export default async function () { "use server" }', [['default', true, 1, 16]]],
    ['export default async () => { "use server" }', [['default', true, 1, 16]]],
    ['const a = async () => { "use server" };\nconst b = x => {\n  "use server"\n};', [['a', true, 1, 11], ['b', false, 2, 11]]],
    ['const c = async x => { "use server" };', [['c', true, 1, 11]]],
    ['run(async () => { "use server" });', [[null, true, 1, 5]]],
    ['class K {\n  async m() { "use server" }\n  static n() { "use server" }\n  async *g() { "use server" }\n}', [['m', true, 2, 3], ['n', false, 3, 3], ['g', true, 4, 3]]],
    ['const o = { async p() { "use server" }, q: function () { "use server" }, "r-s": async () => { "use server" } };', [['p', true, 1, 13], ['q', false, 1, 44], ['r-s', true, 1, 81]]],
    ['const o = { async [key]() { "use server" } };', [['[computed]', true, 1, 13]]],
    // TypeScript: return types, type parameters
    ['async function t(a: string): Promise<{ ok: boolean }> { "use server" }', [['t', true, 1, 1]]],
    ['const u = async <T,>(v: T): Promise<T> => { "use server"; return v; };', [['u', true, 1, 11]]],
    ['class S { async save(this: S, x: number): Promise<void> { "use server" } }', [['save', true, 1, 11]]],
    // Other directives first, comments between
    ['async function d() { "use strict"; /* why */ "use server"; }', [['d', true, 1, 1]]],
    // Only looks like one
    ['if (a) { "use server"; }\nwhile (a) { "use server" }\nfor (;;) { "use server" }', []],
    ['async function late() { f(); "use server"; }', []],
    ['async function member() { "use server".length; }', []],
    ['const s = "function x() { \'use server\' }";\n// function y() { "use server" }\n/* function z() { "use server" } */', []],
    ['const t = `function x() { "use server" } ${ {} } { "use server" }`;', []],
    ['const r = /function x() { "use server" }/g; const q = a / 2 / { "use server": 1 }.x;', []],
    ['async function e() { "use\\x20server" }', []],
  ];
  for (const [code, expected] of cases) assert.deepEqual(functions(code), expected, code);
});

test('the module prologue and the imports of client-only and server-only', () => {
  const cases = [
    ['#!/usr/bin/env node\n// a comment\n"use client"\n\'use strict\';\nexport {};', [['use client', 3, 1], ['use strict', 4, 1]]],
    ['\ufeff"use server";\nexport async function a() {}', [['use server', 1, 2]]],
    ['"use server"\n.length;', []],
    ['"use server" + x;', []],
    ['const a = 1;\n"use server";', []],
  ];
  for (const [code, expected] of cases) {
    assert.deepEqual(find_directives(code).moduleDirectives.map(({ value, line, column }) => [value, line, column]), expected, code);
  }
  const imports = find_directives('import "client-only";\nimport x, { y } from \'server-only\';\nconst s = "server-only";\nimport("client-only");\nexport { z } from "server-only";\n').markerImports;
  assert.deepEqual(imports.map(({ specifier, line, column }) => [specifier, line, column]), [['client-only', 1, 1], ['server-only', 2, 1]]);
});

// Compares the time on n and on 16n repetitions, fastest of five each after a
// warm-up run, so a busy machine slows both alike: linear time grows 16 to 30
// times (more when the larger input misses the caches), quadratic 256.
test('look-backs are bounded: unmatched brackets before many directives cost linear time', () => {
  const unit = ') { "use server" } a > (b) { "use server" }: x { "use server" }\n';
  const fastest = (code) => {
    let best = Infinity;
    for (let run = 0; run < 5; ++run) {
      const started = process.hrtime.bigint();
      assert.deepEqual(find_directives(code).serverFunctions, []);
      best = Math.min(best, Number(process.hrtime.bigint() - started));
    }
    return best;
  };
  fastest(unit.repeat(1250));
  const small = fastest(unit.repeat(1250));
  const large = fastest(unit.repeat(20000));
  assert.ok(large / small < 80, `16 times the input took ${(large / small).toFixed(1)} times as long`);
});
