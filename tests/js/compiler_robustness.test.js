'use strict';
// The compiler on inputs that real builds meet now and then and that break
// rewriters: odd line ends, a BOM, a hashbang, escaped and astral names,
// strings that must stay strings, generated names the module already uses,
// declarations that share a name. Each compiles on both sides to code that
// Babel parses as the input's language and that declares nothing twice; so
// do the corpora's files with directives put in.
// Then time: flat modules of 100,000 exports or inline server functions
// compile in time that grows with their size, not faster.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const babel = require('@babel/parser');

const { transformSync, CompileError } = require(path.resolve(__dirname, '../../compiler.js'));
const { corpusRoot, corpusTestOptions, assertCorpusPresent } = require('./corpus');

function babelOptions(filename) {
  const plugins = [];
  if (/\.[cm]?tsx?$/.test(filename)) plugins.push('typescript');
  if (/\.[jt]sx$/.test(filename) || /\.m?js$/.test(filename)) plugins.push('jsx');
  // Modules all, .cjs and .cts too, as the toolchain reads them.
  return { sourceType: 'module', plugins, errorRecovery: false };
}

// [title, filename, code, options]
const CASES = [
  ['a BOM before "use client"', 'a.js', '\uFEFF"use client";\nexport const a = 1;\n'],
  ['a BOM before "use server"', 'a.js', '\uFEFF"use server";\nexport const a = async () => {};\n'],
  ['a hashbang and CRLF', 'a.js', '#!/usr/bin/env node\r\n"use server"\r\nexport const a = async () => {};\r\n'],
  ['U+2028 and U+2029 as line ends', 'a.js', '"use server"\u2028export const a = async () => {};\u2029export async function b() {}'],
  ['a lone CR as line end', 'a.js', '"use client"\rexport function A() {}\rexport default A;\r'],
  ['astral and escaped names, client', 'a.js', '"use client";\nexport const 𝒜 = 1;\nexport { 𝒜 as "𝒜 b" };\nexport const \\u0061b = 2;\nexport function \\u{63}() {}\nexport default function ñ() {}\n'],
  ['astral and escaped names, server', 'a.js', '"use server";\nexport const \\u0061b = async () => {};\nexport async function \\u{63}() {}\nexport const 𝒜 = async () => {};\n'],
  ['string export names', 'a.js', '"use server";\nasync function f() {}\nexport { f as "a b", f as "default", f as "__proto__" };\n'],
  ['string export names, client', 'a.js', '"use client";\nconst C = 1;\nexport { C as "a b", C as "c\\"d", C as "</script>" };\n'],
  ['quotes, a line break and U+2028 in the module id', 'a.js', '"use client";\nexport default 1;\nexport const b = 2;\n', { moduleId: '"\n</script>\u2028' }],
  ['quotes in the runtime specifier', 'a.js', '"use server";\nexport async function f() {}\n', { runtime: '"); evil("' }],
  ['a NUL and a lone surrogate in strings', 'a.js', '"use server";\nexport const a = async () => "\0\ud800";\n'],
  ['comments before the directive', 'a.js', '/* c */ // d\n"use server";\nexport async function f() {}\n'],
  ['a directive that ends without a semicolon', 'a.js', '"use server"\n;(async () => {})\nexport async function f() {}\n'],
  ['generated names the module uses', 'a.js', '"use client";\nconst $$rsc_registerClientReference = 1, $$rsc_export = 2;\nexport { $$rsc_export as "x y", $$rsc_registerClientReference };\n'],
  ['generated names the module reads as globals', 'a.js', 'export function P(v) { $$rsc_action_0(); $$rsc_bound; $$rsc_encryptBoundArgs; return async () => { "use server"; return v; }; }\n'],
  ['an inline function in a TypeScript cast over lines', 'a.ts', 'export function P(id: string) {\n  const f = (async () => {\n    "use server";\n    return id;\n  }) as any;\n  return f;\n}\n'],
  ['an inline function in a JSX attribute, TSX', 'a.tsx', 'export default function P({ id }: { id: string }) {\n  return <form action={async (d: FormData) => { "use server"; return id; }} />;\n}\n'],
  ['inline functions in a default parameter, a template and an optional call', 'a.js', 'export function P(v, f = async () => { "use server"; return v; }) {\n  return [f, `${async () => { "use server"; return v; }}`, g?.(async () => { "use server"; return v; })];\n}\n'],
  ['captures from destructuring, rest, catch and a loop', 'a.js', 'export function P({ a, b: [c, ...d] }, ...rest) {\n  const out = [];\n  for (let i = 0; i < 2; i++) out.push(async () => { "use server"; return [a, c, d, rest, i]; });\n  try {} catch (e) { out.push(async () => { "use server"; return e; }); }\n  return out;\n}\n'],
  ['inline function declarations that share a name with a parameter, a var or each other', 'a.js', 'export function P(a) { async function a() { "use server"; return 1; } return a; }\nexport function Q() { var b; async function b() { "use server"; } async function b() { "use server"; } return b; }\nexport function R(x) { { async function c() { "use server"; return x; } } switch (x) { case 1: async function d() { "use server"; return x; } } }\n'],
  ['inline function declarations that share a name in a static block', 'a.js', 'export class C {\n  static {\n    var f;\n    register(f);\n    async function f() { "use server"; return 1; }\n    async function f() { "use server"; return 2; }\n  }\n}\n'],
  ['inline function declarations in a namespace, exported and not, used above them', 'a.ts', 'export namespace N {\n  export const first = () => [f, g];\n  export async function f() { "use server"; return 1; }\n  async function g() { "use server"; }\n}\n'],
  ['an inline function declaration used above it', 'a.js', 'export function P({ id }) {\n  const handlers = { save };\n  async function save() { "use server"; return id; }\n  return handlers;\n}\n'],
  ['a moved named function whose own name a parameter or declaration inside it takes', 'a.js', 'export const o = {\n  a: async function a(a) { "use server"; return a; },\n  b: async function b(x) { "use server"; var b = x; return b; },\n  c: async function c(x) { "use server"; function c() {} return c; },\n};\n'],
  ['a named inline function that calls itself', 'a.js', 'export function P(v) {\n  return async function again(n) { "use server"; return n ? again(n - 1) : v; };\n}\n'],
  ['a CommonJS "use client" module', 'a.js', '"use client";\nObject.defineProperty(exports, "__esModule", { value: true });\nexports.default = void 0;\nmodule.exports.x = 1;\n'],
  ['TypeScript-only exports', 'a.ts', '"use client";\nexport enum E { A }\nexport declare const d: number;\nexport type T = 1;\nexport interface I {}\nexport namespace N { export const x = 1; }\nexport abstract class A {}\nexport function f(): void;\nexport function f(x?: number) {}\n'],
];

// Names declared twice at one scope level of the program's top level, which
// is where the generated code goes.
function topLevelDuplicates(program) {
  const seen = new Set();
  const twice = [];
  const add = (name) => (seen.has(name) ? twice.push(name) : seen.add(name));
  for (let statement of program.body) {
    if (statement.type === 'ExportNamedDeclaration' && statement.declaration) statement = statement.declaration;
    if (statement.type === 'VariableDeclaration' && statement.kind !== 'var') {
      for (const declarator of statement.declarations) if (declarator.id.type === 'Identifier') add(declarator.id.name);
    } else if (statement.type === 'ImportDeclaration') {
      for (const specifier of statement.specifiers) add(specifier.local.name);
    }
  }
  return twice;
}

test('odd but valid modules compile on both sides to code that parses and declares nothing twice', () => {
  for (const [title, filename, code, options = {}] of CASES) {
    for (const environment of ['server', 'client']) {
      const where = `${title} (${environment})`;
      const result = transformSync(code, { filename, environment, sourceMap: true, ...options });
      let program;
      assert.doesNotThrow(() => {
        program = babel.parse(result.code, babelOptions(filename)).program;
      }, where);
      assert.deepEqual(topLevelDuplicates(program), [], where);
      // Every string the caller gave stays inside a string.
      if (options.runtime) assert.ok(!result.code.includes(`from "${options.runtime}`), where);
      if (options.moduleId) assert.ok(!result.code.includes(options.moduleId), where);
    }
  }
});

test('an escaped directive is none: the module stays as written on both sides', () => {
  const code = "'use\\x20server';\nexport const a = 1;\nexport function P(v) { return async () => { 'use\\u0020server'; return v; }; }\n";
  for (const environment of ['server', 'client']) {
    const result = transformSync(code, { filename: 'a.js', environment });
    assert.equal(result.code, code, environment);
    assert.deepEqual(result.references, [], environment);
  }
});

test('a module with errors everywhere gets a bounded report: the first 100 and one that counts the rest', () => {
  const code = `"use server";\n${Array.from({ length: 5000 }, (_, i) => `export const a${i} = ${i};\n`).join('')}`;
  for (const environment of ['server', 'client']) {
    let diagnostics;
    assert.throws(
      () => transformSync(code, { filename: 'a.js', environment }),
      (error) => {
        diagnostics = error.diagnostics;
        return error instanceof CompileError;
      },
      environment,
    );
    assert.equal(diagnostics.length, 101, environment);
    assert.ok(diagnostics.slice(0, 100).every((d) => d.code === 'export-not-action'), environment);
    const last = diagnostics[100];
    assert.equal(last.code, 'too-many-problems', environment);
    assert.equal(last.severity, 'error', environment);
    assert.match(last.message, /4900 more/, environment);
    assert.equal(last.line, 101, environment);
  }
});

// Each corpus file as written, with a "use client" or a "use server"
// prologue, and with its functions made async server functions.
function directiveForms(code) {
  const at = code.startsWith('#!') ? code.indexOf('\n') + 1 : 0;
  let inserted = 0;
  const inline = code
    .replace(/(?<!async\s+)\bfunction\b/g, 'async function')
    .replace(/(\)\s*\{|=>\s*\{)/g, (match) => (inserted++ < 6 ? `${match} "use server";` : match));
  const prologue = (directive) => `${code.slice(0, at)}"${directive}";\n${code.slice(at)}`;
  return [code, prologue('use client'), prologue('use server'), inline];
}

test(
  'real-world and TypeScript corpus files with directives put in compile to code that parses wherever they parse',
  corpusTestOptions(),
  () => {
    assertCorpusPresent();
    const failures = [];
    let compiled = 0;
    for (const corpus of ['real-world', 'typescript']) {
      const lines = fs.readFileSync(path.join(corpusRoot, corpus, 'MANIFEST.tsv'), 'utf8').split('\n').slice(1);
      for (const line of lines.filter(Boolean)) {
        const [file, expect] = line.split('\t');
        const filename = path.basename(file);
        if (expect !== 'pass' || /\.d\.[cm]?ts$/.test(filename)) continue;
        const options = babelOptions(filename);
        for (const code of directiveForms(fs.readFileSync(path.join(corpusRoot, corpus, file), 'utf8'))) {
          try {
            babel.parse(code, options);
          } catch {
            continue;  // not valid as this language to Babel either
          }
          for (const environment of ['server', 'client']) {
            let result;
            try {
              result = transformSync(code, { filename, environment });
            } catch (error) {
              if (error instanceof CompileError) continue;  // a rule of the boundary, or an early error
              throw error;
            }
            compiled++;
            try {
              babel.parse(result.code, options);
            } catch (error) {
              failures.push(`${corpus}/${file} (${environment}): ${error.message}`);
            }
          }
        }
      }
    }
    assert.ok(compiled > 50000, `only ${compiled} compiles`);
    assert.deepEqual(failures.slice(0, 10), []);
  },
);

const rep = (n, line) => Array.from({ length: n }, (_, i) => line(i)).join('');

// [title, environment, make(n)]
const FLAT_FORMS = [
  ['exported async function declarations', 'server', (n) => `"use server";\n${rep(n, (i) => `export async function f${i}() {}\n`)}`],
  ['exported async arrows', 'server', (n) => `"use server";\n${rep(n, (i) => `export const f${i} = async () => {};\n`)}`],
  ['an export list of async functions', 'server', (n) => `"use server";\n${rep(n, (i) => `async function f${i}() {}\n`)}export { ${rep(n, (i) => `f${i}, `)}};\n`],
  ['client stubs', 'client', (n) => `"use server";\n${rep(n, (i) => `export const f${i} = async () => {};\n`)}`],
  ['client references', 'server', (n) => `"use client";\n${rep(n, (i) => `export const C${i} = () => null;\n`)}`],
  ['client references under string names', 'server', (n) => `"use client";\nconst C = 1;\nexport { ${rep(n, (i) => `C as "c ${i}", `)}};\n`],
  ['inline server functions', 'server', (n) => rep(n, (i) => `export const a${i} = async () => { "use server"; return ${i}; };\n`)],
  ['inline server functions with a capture each', 'server', (n) => rep(n, (i) => `export function C${i}(v) { return async () => { "use server"; return v; }; }\n`)],
  ['one inline server function with every variable captured', 'server', (n) => `export function C() {\n${rep(n, (i) => `  const v${i} = ${i};\n`)}  return async () => { "use server"; return [${rep(n, (i) => `v${i},`)}]; };\n}\n`],
  // Nested 500 and 4,000 deep (the parser's limit is near 6,000).
  ['nested inline server functions', 'server', (n) => `export ${rep(n / 25, () => 'async function f(v) { "use server"; return ')}1${rep(n / 25, () => '; }')}\n`],
  // Rejected: one error each, on one line.
  ['a "use server" module of exports that are no functions', 'server', (n) => `"use server"; ${rep(n, (i) => `export const a${i} = ${i}; `)}`],
  ['inline server functions in a "use client" module', 'server', (n) => `"use client"; ${rep(n, (i) => `export const f${i} = async () => { "use server"; }; `)}`],
  ['inline server functions beside generated names in use', 'server', (n) => rep(n, (i) => `const $$rsc_action_${i} = 0;\n`) + rep(n, (i) => `export const a${i} = async () => { "use server"; return ${i}; };\n`)],
];

// CPU time of the fastest of a few compiles: process.cpuUsage leaves out the
// time a busy machine keeps the process waiting.
function cpuMilliseconds(code, options) {
  let best = Infinity;
  for (let i = 0; i < 3; i++) {
    const before = process.cpuUsage();
    try {
      transformSync(code, options);
    } catch (error) {
      if (!(error instanceof CompileError)) throw error;
    }
    const spent = process.cpuUsage(before);
    best = Math.min(best, (spent.user + spent.system) / 1000);
  }
  return best;
}

test('flat modules of 100,000 forms compile in time linear in their size', () => {
  const small = 12500;
  const large = 100000;
  for (const [title, environment, make] of FLAT_FORMS) {
    const options = { filename: 'a.js', environment, sourceMap: true };
    const smallCode = make(small);
    const largeCode = make(large);
    // Eight times the input: linear work takes 8 to 24 times as long (the
    // instructions grow eightfold, but the larger module's tables miss the
    // caches more, the more so on a busy machine), quadratic work 64 times.
    // Noise gets two retries.
    let ratio = Infinity;
    for (let attempt = 0; attempt < 3 && ratio >= 40; attempt++) {
      ratio = cpuMilliseconds(largeCode, options) / Math.max(1, cpuMilliseconds(smallCode, options));
    }
    assert.ok(ratio < 40, `${title}: ${large} forms take ${ratio.toFixed(1)} times as long as ${small}`);
  }
});
