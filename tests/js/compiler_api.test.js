'use strict';
// rsc-boundary/compiler as callers meet it: the rules a module can break
// (each a diagnostic with its code and position), the errors thrown for bad
// options, the asynchronous form, strings that must never change the code,
// and silence on standard output and standard error.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const babel = require('@babel/parser');

const compilerPath = path.resolve(__dirname, '../../compiler.js');
const { transformSync, transform, CompileError } = require(compilerPath);

// [title, filename, code, environments, diagnostic code, line, column]
const RULES = [
  ['a syntax error', 'a.js', 'let x = ;', ['server', 'client'], 'syntax', 1, 8],
  ['a redeclaration', 'a.js', 'let a;\nlet a;', ['server', 'client'], 'redeclaration', 1, 4],
  ['a duplicate export', 'a.js', 'export const a = 1;\nexport { a };', ['server', 'client'], 'duplicate-export', 1, 13],
  ['an export of an undeclared name', 'a.js', 'export { missing };', ['server', 'client'], 'undeclared-export', 1, 9],
  ['both directives', 'a.js', '"use client";\n"use server";\nexport const a = 1;', ['server', 'client'], 'both-directives', 1, 0],
  ['"use client" with an import of server-only', 'a.js', '"use client";\nimport "server-only";', ['server', 'client'], 'client-server-conflict', 2, 0],
  ['"use server" with an import of client-only', 'a.js', '"use server";\nimport "client-only";', ['server', 'client'], 'client-server-conflict', 2, 0],
  ['an inline server function that is not async', 'a.js', 'export function F() {\n  function save() { "use server"; }\n}', ['server', 'client'], 'action-not-async', 2, 2],
  ['a "use server" arrow that is not async', 'a.js', 'const f = () => { "use server"; };', ['server', 'client'], 'action-not-async', 1, 10],
  ['a number exported from a "use server" module', 'a.js', '"use server";\nexport const limit = 10;', ['server', 'client'], 'export-not-action', 2, 13],
  ['a class exported from a "use server" module', 'a.js', '"use server";\nexport class Store {}', ['server', 'client'], 'export-not-action', 2, 7],
  ['a plain function exported from a "use server" module', 'a.js', '"use server";\nexport function save() {}', ['server', 'client'], 'export-not-action', 2, 7],
  ['a non-function exported by name from a "use server" module', 'a.js', '"use server";\nconst name = "x";\nexport { name };', ['server', 'client'], 'export-not-action', 3, 9],
  ['an object as the default export of a "use server" module', 'a.js', '"use server";\nexport default { a: 1 };', ['server', 'client'], 'export-not-action', 2, 15],
  ['export * in a "use server" module', 'a.js', '"use server";\nexport * from "./other";', ['server', 'client'], 'export-star-in-server', 2, 0],
  ['export * in a "use client" module', 'a.js', '"use client";\nexport * from "./other";', ['server'], 'export-star-in-client', 2, 0],
  ['an inline server function in a "use client" module', 'a.jsx', '"use client";\nexport function F() {\n  return <form action={async () => { "use server"; }} />;\n}', ['server', 'client'], 'server-function-in-client', 3, 37],
  ['a nested "use server" arrow that uses this', 'a.js', 'export function F() {\n  return async () => { "use server"; return this.id; };\n}', ['server', 'client'], 'server-function-this', 2, 44],
  ['a nested "use server" arrow that uses arguments', 'a.js', 'export function F() {\n  return async () => { "use server"; return arguments; };\n}', ['server', 'client'], 'server-function-this', 2, 44],
  ['a "use server" arrow in a class field that uses this', 'a.js', 'class A {\n  save = async () => { "use server"; return this; };\n}', ['server', 'client'], 'server-function-this', 2, 44],
  ['a "use server" function that uses a private name of its class', 'a.js', 'class A {\n  #x = 1;\n  m() { return async (o) => { "use server"; return o.#x; }; }\n}', ['server', 'client'], 'server-function-this', 3, 53],
  ['a nested "use server" arrow that uses new.target', 'a.js', 'export function F() {\n  return async () => { "use server"; return new.target; };\n}', ['server', 'client'], 'server-function-this', 2, 44],
  ['a parameter default of a "use server" function that reads a captured variable', 'a.js', 'export function F(id) {\n  return async function (x = id) { "use server"; return x; };\n}', ['server', 'client'], 'server-function-parameter', 2, 29],
  ['arguments in a "use server" function that captures variables', 'a.js', 'export function F(id) {\n  return async function () { "use server"; return [id, arguments[0]]; };\n}', ['server', 'client'], 'server-function-arguments', 2, 55],
  ['a "use server" method', 'a.js', 'export const api = {\n  async save() { "use server"; },\n};', ['server', 'client'], 'server-function-method', 2, 17],
  ['a "use server" module written as CommonJS', 'a.cjs', '"use server";\nexports.save = async function () {};', ['server', 'client'], 'commonjs-server-functions', 1, 0],
  ['an inline server function in a CommonJS module', 'a.js', 'exports.C = function (v) {\n  return async () => { "use server"; return v; };\n};', ['server', 'client'], 'commonjs-server-functions', 2, 9],
];

for (const [title, filename, code, environments, expectedCode, line, column] of RULES) {
  for (const environment of environments) {
    test(`${title} is the diagnostic ${expectedCode} (${environment} build)`, () => {
      let thrown;
      try {
        transformSync(code, { filename, environment });
      } catch (error) {
        thrown = error;
      }
      assert.ok(thrown instanceof CompileError, `expected a CompileError, got ${thrown}`);
      const [first] = thrown.diagnostics;
      assert.equal(first.code, expectedCode);
      assert.deepEqual([first.severity, first.line, first.column], ['error', line, column]);
      assert.equal(thrown.code, 'RSC_COMPILE_ERROR');
      assert.equal(thrown.message, `${filename}:${line}:${column + 1}: ${first.message}`);
      assert.equal(first.file, filename);
      assert.ok(first.frame.includes(first.message), first.frame);
      assert.doesNotMatch(first.frame, /\x1b\[/, 'no colour in frames');
    });
  }
}

test('every error of a module is reported, not only the first', () => {
  const code = '"use server";\nexport const a = 1;\nexport class B {}\nexport async function ok() {}';
  assert.throws(
    () => transformSync(code, { filename: 'a.js', environment: 'server' }),
    (error) => error.diagnostics.map((d) => [d.code, d.line]).join() === 'export-not-action,2,export-not-action,3',
  );
});

test('diagnostic positions count UTF-16 code units, as JavaScript strings do', () => {
  const code = '"use server";\nconst e = "😀é"; export const n = 1;';
  const error = (() => {
    try {
      transformSync(code, { filename: 'a.js', environment: 'server' });
    } catch (thrown) {
      return thrown;
    }
  })();
  const [diagnostic] = error.diagnostics;
  assert.equal(code.slice(diagnostic.span.start, diagnostic.span.end), 'n = 1');
  assert.deepEqual([diagnostic.line, diagnostic.column, diagnostic.endLine, diagnostic.endColumn], [2, 30, 2, 35]);
});

test('exports the compiler cannot judge are registered and left to the runtime check', () => {
  const code = '"use server";\nimport { wrap } from "./wrap";\nexport const a = wrap(async () => {});\nexport let b;\nexport { c } from "./c";';
  const { code: out, references, diagnostics } = transformSync(code, { filename: 'a.js', environment: 'server' });
  assert.deepEqual(diagnostics, []);
  assert.match(out, /\$\$rsc_registerServerReference\(a, "a\.js", "a"\);/);
  assert.match(out, /\$\$rsc_registerServerReference\(b, "a\.js", "b"\);/);
  assert.deepEqual(
    references.map((r) => r.id),
    ['a.js#a', 'a.js#b', 'a.js#c'],
  );
});

// [options, what the TypeError names]
const BAD_OPTIONS = [
  [undefined, /options must be an object/],
  [{ environment: 'server' }, /options\.filename must be a non-empty string/],
  [{ filename: 'a.txt', environment: 'server' }, /options\.filename must end in \.js/],
  [{ filename: 'a.js' }, /options\.environment must be 'server' or 'client'/],
  [{ filename: 'a.js', environment: 'ssr' }, /options\.environment must be 'server' or 'client'/],
  [{ filename: 'a.js', environment: 'server', moduleId: 7 }, /options\.moduleId must be a non-empty string/],
  [{ filename: 'a.js', environment: 'server', sourceMap: 'yes' }, /options\.sourceMap must be false, true or 'inline'/],
  [{ filename: 'a.js', environment: 'server', inputSourceMap: 3 }, /options\.inputSourceMap must be a source map object/],
  [{ filename: 'a.js', environment: 'server', runtime: '' }, /options\.runtime must be a non-empty module specifier/],
  [{ filename: 'a.js', environment: 'server', sourcemap: true }, /unknown option "sourcemap"/],
];

test('bad options throw a TypeError that names the option', async () => {
  assert.throws(() => transformSync(42, { filename: 'a.js', environment: 'server' }), {
    name: 'TypeError',
    message: /code must be a string/,
  });
  for (const [options, message] of BAD_OPTIONS) {
    assert.throws(() => transformSync('', options), { name: 'TypeError', message });
    await assert.rejects(transform('', options), { name: 'TypeError', message });
  }
});

test('transform gives what transformSync gives, on the runtime workers, many at once', async () => {
  const inputs = [];
  for (let i = 0; i < 200; ++i) {
    const environment = i % 2 ? 'server' : 'client';
    const code = `"use server";\nexport async function a${i}() {}\nexport const b = async () => ${i};\n`;
    inputs.push([code, { filename: `m${i}.js`, environment, sourceMap: i % 3 === 0 }]);
  }
  const results = await Promise.all(inputs.map(([code, options]) => transform(code, options)));
  results.forEach((result, i) => assert.deepEqual(result, transformSync(...inputs[i])));
});

test('in one batch of transform calls, each settles with its own outcome', async () => {
  const codes = ['"use server"; export const a = 1;', '"use server"; export async function b() {}', 'let x = ;', 'export {};'];
  const calls = [];
  for (let i = 0; i < 120; ++i) calls.push(codes[i % codes.length]);
  const outcomes = await Promise.allSettled(calls.map((code) => transform(code, { filename: 'm.js', environment: 'client' })));
  outcomes.forEach((outcome, i) => {
    const expected = (() => {
      try {
        return { status: 'fulfilled', value: transformSync(calls[i], { filename: 'm.js', environment: 'client' }) };
      } catch (error) {
        return { status: 'rejected', code: error.diagnostics[0].code };
      }
    })();
    assert.equal(outcome.status, expected.status, `call ${i}`);
    if (expected.status === 'fulfilled') assert.deepEqual(outcome.value, expected.value);
    else assert.equal(outcome.reason.diagnostics[0].code, expected.code);
  });
});

test('transform rejects with a CompileError for a module that breaks a rule', async () => {
  await assert.rejects(transform('"use client"; "use server";', { filename: 'a.js', environment: 'client' }), (error) => {
    assert.ok(error instanceof CompileError);
    assert.equal(error.diagnostics[0].code, 'both-directives');
    return true;
  });
});

test('module ids and file names are JSON-escaped: they can never change the generated code', () => {
  const ids = ['a"); throw 1; ("', 'x\\"y', 'line\nbreak\u2028and\u2029', '*/ </script> ${x} `', 'ünï/😀.js'];
  for (const moduleId of ids) {
    const shapes = [
      ['"use client";\nexport const A = 1;\nexport default function B() {}', 'server', 'registerClientReference'],
      ['"use server";\nexport async function go() {}', 'server', 'registerServerReference'],
      ['"use server";\nexport async function go() {}', 'client', 'createServerReference'],
      ['export function F(v) { return async () => { "use server"; return v; }; }', 'server', 'encryptBoundArgs'],
    ];
    for (const [code, environment, callee] of shapes) {
      const filename = `${moduleId.replace(/[\n\u2028\u2029]/g, '_')}.js`;
      const out = transformSync(code, { filename, environment, moduleId }).code;
      const strings = [];
      const walk = (node) => {
        if (!node || typeof node.type !== 'string') return;
        if (node.type === 'CallExpression' && node.callee.name === `$$rsc_${callee}`) {
          strings.push(...node.arguments.filter((a) => a.type === 'StringLiteral').map((a) => a.value));
        }
        for (const value of Object.values(node)) {
          if (Array.isArray(value)) value.forEach(walk);
          else if (value && typeof value === 'object') walk(value);
        }
      };
      walk(babel.parse(out, { sourceType: 'module' }).program);
      assert.ok(
        strings.includes(moduleId) || strings.some((s) => s.startsWith(`${moduleId}#`)),
        `${callee} of ${JSON.stringify(moduleId)} in:\n${out}`,
      );
    }
  }
});

test('generated names never collide with the names of the module', () => {
  const code = [
    '"use server";',
    'const $$rsc_registerServerReference = "mine";',
    'export async function go() { return $$rsc_registerServerReference + $$rsc_action_0; }',
    'function F($$rsc_bound) { return async () => { "use server"; return $$rsc_bound; }; }',
  ].join('\n');
  const out = transformSync(code, { filename: 'a.js', environment: 'server' }).code;
  assert.match(out, /registerServerReference as \$\$rsc_registerServerReference_1,/);
  assert.match(out, /export async function \$\$rsc_action_0_1\(\$\$rsc_bound_1\) /);
  babel.parse(out, { sourceType: 'module' });
});

test('source maps: none by default, an object, or inline as well', () => {
  const code = '"use server";\nexport const a = async () => {};\n';
  const options = { filename: 'src/a.js', environment: 'server' };
  assert.equal(transformSync(code, options).map, null);
  const withMap = transformSync(code, { ...options, sourceMap: true });
  assert.equal(withMap.map.version, 3);
  assert.deepEqual(withMap.map.sources, ['src/a.js']);
  assert.doesNotMatch(withMap.code, /sourceMappingURL/);
  const inline = transformSync(code, { ...options, sourceMap: 'inline' });
  const comment = inline.code.match(/\/\/# sourceMappingURL=data:application\/json;(?:charset=utf-8;)?base64,(\S+)\n?$/);
  assert.ok(comment, inline.code);
  assert.deepEqual(JSON.parse(Buffer.from(comment[1], 'base64').toString('utf8')), inline.map);
});

test('nothing is ever printed, for good modules and bad ones', () => {
  const script = `
    const { transformSync, transform } = require(${JSON.stringify(compilerPath)});
    const bad = ['let x = ;', '"use client"; "use server";', '"use server"; export const a = 1;'];
    for (const code of bad) {
      try { transformSync(code, { filename: 'a.js', environment: 'server' }); } catch {}
    }
    transformSync('"use server"; export async function a() {}', { filename: 'a.js', environment: 'client' });
    Promise.allSettled(bad.map((code) => transform(code, { filename: 'a.js', environment: 'server' })));
  `;
  const run = spawnSync(process.execPath, ['-e', script], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  assert.equal(run.stdout, '');
  assert.equal(run.stderr, '');
});
