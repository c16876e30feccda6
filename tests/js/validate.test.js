'use strict';
// validate: markers, the module scan (imports, async functions, "use server"
// functions) and the classification, then the syntax-error path.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const { validate, FileType, RSCError } = require(root);
const { Client, Server, Isomorphic } = FileType;
const { CannotUseBothClientAndServer: BothMarkers, ServerActionMustBeAsync: MustBeAsync } = RSCError;

// The result in a compact form: [fileType, isServerAction, error, imported names].
function summary(code, fileName, isServer) {
  const result = validate(code, fileName, isServer);
  return [result.fileType, result.isServerAction, result.error, result.imports.map((entry) => entry.name)];
}

function checkTable(cases, fileName = 'module.tsx') {
  for (const [code, expected, isServerValues = [true, false]] of cases) {
    for (const isServer of isServerValues) {
      assert.deepEqual(summary(code, fileName, isServer), expected, `${JSON.stringify(code)}, isServer ${isServer}`);
    }
  }
}

test('markers from the prologue and from imports', () => {
  checkTable([
    ['', [Isomorphic, false, undefined, []]],
    // Both markers in the prologue settle it before the scan: no imports listed.
    ['"use client"; "use server"; import "a"; import "b";', [Client, false, BothMarkers, []]],
    ["'use server'\n'use client'\nimport a from 'a';", [Client, false, BothMarkers, []]],
    // One marker from the prologue, the other from an import: the scan ran.
    ['"use client"; import "server-only"; import "b";', [Client, false, BothMarkers, ['server-only', 'b']]],
    ['"use server"; import "client-only";', [Client, false, BothMarkers, ['client-only']]],
    ['import "client-only"; import "server-only";', [Client, false, BothMarkers, ['client-only', 'server-only']]],
    ['import "server-only"; export async function f() {}', [Server, true, undefined, ['server-only']]],
    ['import "client-only"; export async function f() {}', [Client, false, undefined, ['client-only']]],
    // Only the exact specifiers are markers.
    ['import "client-only/x"; import "Server-Only"; import "server-only ";',
      [Isomorphic, false, undefined, ['client-only/x', 'Server-Only', 'server-only ']]],
    // String values count, whatever the quotes or escapes.
    ["'use server'; async function f() {}", [Server, true, undefined, []]],
    ['"use\\u0020server"; async function f() {}', [Server, true, undefined, []]],
    ['"use \\u{63}lient"', [Client, false, undefined, []]],
    ['import "x" with { type: "json" }; import "\\u0073erver-only";', [Server, false, undefined, ['x', 'server-only']]],
    // No directive: after another statement, or in parentheses.
    ['import "a";\n"use server";\nasync function f() {}', [Isomorphic, true, undefined, ['a']], [true]],
    ['("use server");\nasync function f() {}', [Isomorphic, false, undefined, []], [false]],
    // "use client" inside a function body is no marker.
    ['function f() { "use client"; }', [Isomorphic, false, undefined, []]],
  ]);
});

test('the isServer flag only decides isServerAction of isomorphic modules', () => {
  const asyncModule = 'export const f = async () => {};';
  const plainModule = 'export const f = () => {};';
  checkTable([
    [asyncModule, [Isomorphic, true, undefined, []], [true]],
    [asyncModule, [Isomorphic, false, undefined, []], [false]],
    [plainModule, [Isomorphic, false, undefined, []]],
    [`"use server";\n${asyncModule}`, [Server, true, undefined, []]],
    [`"use server";\n${plainModule}`, [Server, false, undefined, []]],
    [`"use client";\n${asyncModule}`, [Client, false, undefined, []]],
  ]);
});

test('async functions of every kind are found', () => {
  const found = [Server, true, undefined, []];
  const cases = [
    'export async function f() {}',
    'export default async function () {}',
    'export default async () => {}',
    'const f = async function () {};',
    'const f = async () => 1;',
    'class A { async m() {} }',
    'class A { static async *m() {} }',
    'const o = { async m() {} };',
    'async function* g() {}',
    'function outer() { return async () => {}; }',
    'class A { static { const f = async () => {}; } }',
    'class A { x = async () => {}; }',
    'class A { @dec(async () => {}) m() {} }',
    'function f(a = async () => {}) {}',
    'namespace N { export async function f() {} }',
  ];
  checkTable(cases.map((code) => [`"use server";\n${code}`, found]), 'module.ts');
  checkTable([
    ['"use server";\nfunction f() {}\nconst g = () => {};\nclass A { m() {} }', [Server, false, undefined, []]],
    // The initializer of an auto-accessor member is not looked at.
    ['"use server";\nclass A { accessor x = async () => {}; }', [Server, false, undefined, []]],
    ['"use server";\nclass A { accessor x = function () { "use server"; }; }', [Server, false, undefined, []]],
  ], 'module.ts');
});

test('"use server" functions must be async', () => {
  checkTable([
    // A function of every kind whose own prologue says "use server".
    ['function f() { "use server"; }', [Isomorphic, false, MustBeAsync, []]],
    ['const f = function () { "use server"; };', [Isomorphic, false, MustBeAsync, []]],
    ['const f = () => { "use server"; };', [Isomorphic, false, MustBeAsync, []]],
    ['class A { m() { "use server"; } }', [Isomorphic, false, MustBeAsync, []]],
    ['const o = { get x() { "use server"; return 1; } };', [Isomorphic, false, MustBeAsync, []]],
    ['"use server"; export function f() { "use server"; }', [Server, false, MustBeAsync, []]],
    // The error does not stop the scan: later imports and async functions are found.
    ['function f() { "use server"; }\nimport "a";\nasync function g() {}', [Isomorphic, true, MustBeAsync, ['a']], [true]],
    // Nothing inside a non-async "use server" function is looked at.
    ['"use server"; function f() { "use server"; return async () => {}; }', [Server, false, MustBeAsync, []]],
    // An async one is fine.
    ['"use server"; export async function f() { "use server"; }', [Server, true, undefined, []]],
    ['"use server"; export const f = async () => { "use server"; };', [Server, true, undefined, []]],
    // Only a directive of the function's own prologue counts.
    ['function f() { "use strict"; "use server"; }', [Isomorphic, false, MustBeAsync, []]],
    ['function f() { "use\\x20server"; }', [Isomorphic, false, MustBeAsync, []]],
    ['function f() { g(); "use server"; }', [Isomorphic, false, undefined, []]],
    ['function f() { ("use server"); }', [Isomorphic, false, undefined, []]],
    ['const f = () => "use server";', [Isomorphic, false, undefined, []]],
    ['async function f() { function g() { "use server"; } }', [Isomorphic, false, MustBeAsync, []], [false]],
    // The module's prologue is not a function's.
    ['"use server"; function f() {}', [Server, false, undefined, []]],
    // With both markers, the scan's error gives way.
    ['"use client"; import "server-only"; function f() { "use server"; }', [Client, false, BothMarkers, ['server-only']]],
  ]);
});

test('imports are listed as met, and only import declarations', () => {
  checkTable([
    ['import a from "a"; import { b } from "a"; import "a";', [Isomorphic, false, undefined, ['a', 'a', 'a']]],
    ['import * as ns from "ns"; import {} from "empty"; import def, { x as y } from "mixed";',
      [Isomorphic, false, undefined, ['ns', 'empty', 'mixed']]],
    ['export * from "a"; export * as b from "b"; export { c } from "c"; import("d"); require("e");',
      [Isomorphic, false, undefined, []]],
    ['import type { T } from "types"; import { type U } from "u"; import x = require("eq");',
      [Isomorphic, false, undefined, ['types', 'u']]],
    ['declare module "m" { import { A } from "inner"; }\nnamespace N { import B = A.B; }\nimport "outer";',
      [Isomorphic, false, undefined, ['inner', 'outer']]],
    ['declare module "m" { import "server-only"; }', [Server, false, undefined, ['server-only']]],
  ], 'module.ts');
});

// Runs validate in a child process, so its standard output can be read.
function validateInChild(code, fileName) {
  const script = `
    const { validate } = require(${JSON.stringify(root)});
    try {
      validate(${JSON.stringify(code)}, ${JSON.stringify(fileName)}, true);
      process.stderr.write('returned');
    } catch (error) {
      process.stderr.write(error.code + ': ' + error.message);
    }`;
  const child = spawnSync(process.execPath, ['-e', script], { encoding: 'utf8' });
  assert.equal(child.status, 0, child.stderr);
  return { stdout: child.stdout, outcome: child.stderr };
}

test('syntax errors: one report per error on standard output, then the throw', () => {
  const { stdout, outcome } = validateInChild('with (a) {}\nlet x = 1;\nwith (b) {}\n', 'page.js');
  assert.equal(outcome, 'Unknown: Failed to parse file');
  // Not a terminal: no colour. Each report ends with the renderer's text plus one newline.
  assert.doesNotMatch(stdout, /\x1b\[/);
  const reports = stdout.split(/\n\n(?=\s*×)/);
  assert.equal(reports.length, 2, stdout);
  assert.match(reports[0], /^\s*× .*\n[^]*1 │ with \(a\) \{\}/);
  assert.match(reports[1], /3 │ with \(b\) \{\}[^]*\n\n$/);

  for (const [code, fileName] of [
    ['return 1;', 'a.js'],
    ['const a = <div />;', 'a.ts'],
    ['let x: number = 1;', 'a.js'],
  ]) {
    const failed = validateInChild(code, fileName);
    assert.equal(failed.outcome, 'Unknown: Failed to parse file', code);
    assert.match(failed.stdout, /×/, code);
  }
});

test('a valid module prints nothing', () => {
  for (const [code, fileName] of [
    ['"use server"; export async function f() {}', 'a.js'],
    ['const a = <div />; await a;', 'a.cjs'],
    ['export const x: number;', 'types.d.ts'],
  ]) {
    assert.deepEqual(validateInChild(code, fileName), { stdout: '', outcome: 'returned' });
  }
});
