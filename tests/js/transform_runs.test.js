'use strict';
// The generated modules run: outputs of server and client transforms are
// imported as ES modules, with the four names the generated code refers to
// provided as globals. Generated names hold the file path, so paths with
// characters that are not allowed in identifiers, or that would break out of
// a string, must still give a module that parses, exports exactly those names
// and runs nothing of the path.
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const root = path.resolve(__dirname, '../..');
const { reactServerAction } = require(root);

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-runs-'));
process.chdir(dir);
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));

const sha1 = (text) => crypto.createHash('sha1').update(text).digest('hex');
const positionOf = (source, text) => sha1(String(Buffer.byteLength(source.slice(0, source.indexOf(text)))));

globalThis.registerServerReference = (value, ...ids) => ({ value, ids });
globalThis.registerClientReference = (target, ...ids) => ({ target, ids });
globalThis.callServerRSC = function callServerRSC() {};
globalThis.invalid_rsc_call = function invalid_rsc_call() {};

let outputs = 0;
// Transforms `source` read from `filePath`, then imports the result.
async function transformAndImport(source, filePath, fileName, isServer) {
  fs.mkdirSync(path.dirname(path.resolve(filePath)), { recursive: true });
  fs.writeFileSync(filePath, source);
  const code = await reactServerAction(filePath, fileName, isServer);
  const output = path.join(dir, `output-${++outputs}.mjs`);
  fs.writeFileSync(output, code);
  return { code, exports: await import(pathToFileURL(output)) };
}

const filePaths = [
  'actions',  // an identifier: the plain `export const` form
  'app/actions.js',
  'a.b-c d/page.js',
  "it's \"quoted\"/page.js",
  'back\\slash/page.js',
  'c*/ */page.js',
  'line\nbreak\r/page.js',
  'sep\u2028\u2029/page.js',
  'ünïcödé/页面.js',
  "x'; globalThis.pwned = 1; '/page.js",
  'y = 1; globalThis.pwned = 1; //x/page.js',
  'z`${globalThis.pwned = 1}`/page.js',
];

const serverSource = [
  '"use server";',
  'export async function save(x) { return x * 2; }',
  'export function make() { const f = function (a) { return a + 1; }; return f; }',
  'export const wrapped = async () => 7;',
].join('\n');

test('server transforms run and export the generated names', async () => {
  const moduleId = sha1('page.js');
  for (const filePath of filePaths) {
    const { code, exports } = await transformAndImport(serverSource, filePath, 'page.js', true);
    const saveId = positionOf(serverSource, 'async function save');
    const hoistedId = positionOf(serverSource, 'function (a)');
    const saveName = filePath + saveId;
    const hoistedName = filePath + hoistedId;
    const context = `${JSON.stringify(filePath)}:\n${code}`;

    assert.equal(globalThis.pwned, undefined, context);
    assert.deepEqual(Object.keys(exports).sort(), [hoistedName, 'make', saveName, 'save', 'wrapped'].sort(), context);
    assert.equal(await exports.save(2), 4);
    assert.deepEqual(exports[saveName], { value: exports.save, ids: [moduleId, saveId] }, context);
    // The hoisted function expression: its reference in `make` reads the registration.
    const hoisted = exports.make();
    assert.equal(exports[hoistedName], hoisted, context);
    assert.deepEqual(hoisted.ids, [moduleId, hoistedId]);
    assert.equal(hoisted.value(1), 2);
    assert.equal(await exports.wrapped.value(), 7);
    if (filePath === 'actions') {
      assert.match(code, new RegExp(`^export const ${saveName} = registerServerReference\\(save,`, 'm'));
    } else {
      assert.ok(code.includes(`export { $$rsc_${saveId} as `), context);
    }
  }
});

test('client stubs name the export of the server build', async () => {
  const source = 'export async function save(x) { "use server"; return x; }\n';
  for (const filePath of filePaths) {
    const server = await transformAndImport(source, filePath, 'page.js', true);
    const client = await transformAndImport(source, filePath, 'page.js', false);
    const registered = Object.keys(server.exports).find((name) => name !== 'save');
    assert.deepEqual(client.exports.save, { value: registered, ids: [globalThis.callServerRSC] }, client.code);
    assert.equal(globalThis.pwned, undefined);
  }
});

test('client modules on the server side run as references and the default stub', async () => {
  const source = '"use client";\nexport function Button() { return 1; }\nexport default function Page() { return 2; }\n';
  const { exports } = await transformAndImport(source, 'components/button.js', 'button.js', true);
  assert.deepEqual(exports.Button, {
    target: globalThis.invalid_rsc_call,
    ids: [sha1('button.js'), positionOf(source, 'export function')],
  });
  assert.equal(typeof exports.default, 'function');
  assert.equal(exports.default.name, 'invalid_rsc_call_default');
});

test('client modules on the server side load when a name is also used elsewhere', async () => {
  // The default function is still exported and used by its own name.
  const source =
    '"use client";\nui.size = 1;\nexport default function ui() { return 1; }\nexport { ui as \'module.exports\' };\n';
  const { exports } = await transformAndImport(source, 'components/ui.js', 'ui.js', true);
  assert.equal(exports.default.name, 'invalid_rsc_call_default');
  assert.equal(typeof exports['module.exports'], 'function');
  assert.equal(exports['module.exports'].size, 1);

  // TypeScript: a type and a value of one name, and merged declarations. The
  // output is stripped of its types as a TypeScript build would, then run.
  const ts = require('typescript');
  const typed = [
    '"use client";',
    'export type Emitter = { on(): void };',
    'export const Emitter = 5;',
    'export interface Box {}',
    'export class Box {}',
    'export function f(a: string): string;',
    'export function f(a: any) { return a; }',
    'export namespace f { export const extra = 1; }',
    'export type Settings = { a: number };',
    'export namespace Settings { export const a = 1; }',
  ].join('\n');
  fs.writeFileSync('typed.ts', typed);
  const code = await reactServerAction('typed.ts', 'typed.ts', true);
  const javascript = ts.transpileModule(code, {
    compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 },
  }).outputText;
  const output = path.join(dir, `output-${++outputs}.mjs`);
  fs.writeFileSync(output, javascript);
  const loaded = await import(pathToFileURL(output));
  assert.deepEqual(Object.keys(loaded).sort(), ['Box', 'Emitter', 'Settings', 'f'], code);
  assert.equal(loaded.Emitter, 5);
  assert.deepEqual(loaded.Settings, { a: 1 });
  assert.deepEqual(loaded.f.ids, [sha1('typed.ts'), positionOf(typed, 'export function f')]);
  assert.deepEqual(loaded.Box.ids, [sha1('typed.ts'), positionOf(typed, 'export interface')]);
});

test('hoisted object members keep what reading and writing them does', async () => {
  // React's registerServerReference hands back the function it registers.
  const saved = globalThis.registerServerReference;
  globalThis.registerServerReference = (value) => value;
  try {
    const source = [
      'export function make() {',
      '  const o = {',
      '    y: 1,',
      '    get x() { return this.y * 10; },',
      '    set x(v) { this.y = v; },',
      '    m() { return this.y + 1; },',
      '    __proto__() { return "own"; },',
      '  };',
      '  const p = { __proto__: function () { return "proto"; } };',
      '  return { o, p };',
      '}',
    ].join('\n');
    const { code, exports } = await transformAndImport(source, 'members.js', 'members.js', true);
    const { o, p } = exports.make();
    const getter = Object.getOwnPropertyDescriptor(o, 'x');
    assert.equal(typeof getter.get, 'function', code);
    assert.equal(typeof getter.set, 'function', code);
    assert.equal(o.x, 10);
    o.x = 4;
    assert.equal(o.y, 4);
    assert.equal(o.x, 40);
    assert.equal(o.m(), 5);
    // A method named __proto__ is an own property; the data property sets
    // the prototype.
    assert.equal(Object.getOwnPropertyDescriptor(o, '__proto__').value(), 'own', code);
    assert.equal(Object.getPrototypeOf(o), Object.prototype);
    assert.equal(typeof Object.getPrototypeOf(p), 'function', code);
    assert.equal(Object.getPrototypeOf(p)(), 'proto');
    assert.equal(Object.hasOwn(p, '__proto__'), false, code);
  } finally {
    globalThis.registerServerReference = saved;
  }
});
