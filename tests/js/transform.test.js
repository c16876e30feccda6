'use strict';
// reactServerAction end to end: (source, fileName, filePath, isServer) -> the
// printed module.
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const { reactServerAction } = require(root);

// Module files are written under relative paths, so filePath is what a test says.
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-transform-'));
process.chdir(dir);
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));

const sha1 = (text) => crypto.createHash('sha1').update(text).digest('hex');
// The position id of the first occurrence of `text`: the hash of its byte offset.
const positionOf = (source, text) => {
  const index = source.indexOf(text);
  assert.ok(index >= 0, `${text} in ${source}`);
  return sha1(String(Buffer.byteLength(source.slice(0, index))));
};

async function transform({ source, fileName = 'page.js', filePath = 'actions', isServer = true }) {
  fs.mkdirSync(path.dirname(path.resolve(filePath)), { recursive: true });
  fs.writeFileSync(filePath, source);
  return reactServerAction(filePath, fileName, isServer);
}

// Each case gives `expected(P, M)`, where P(text) is the position id of text
// in the source and M the module id of fileName.
async function checkCases(cases) {
  for (const testCase of cases) {
    const { source, fileName = 'page.js', expected } = testCase;
    const want = expected((text) => positionOf(source, text), sha1(fileName));
    assert.equal(await transform(testCase), want, JSON.stringify(testCase));
  }
}

test('server side: top-level async named functions are registered', async () => {
  await checkCases([
    {
      source: '"use server";\nexport async function save(data) {\n  return data;\n}\n',
      expected: (P, M) => `'use server';
export async function save(data) {
  return data;
}
export const actions${P('async')} = registerServerReference(save, '${M}', '${P('async')}');
`,
    },
    {
      // Isomorphic module, not exported; a named function expression by its inner name.
      source: 'async function tidy() {}\nregister(async function onSave() {});\n',
      expected: (P, M) => `async function tidy() {}
register(async function onSave() {});
export const actions${P('async function tidy')} = registerServerReference(tidy, '${M}', '${P('async function tidy')}');
export const actions${P('async function onSave')} = registerServerReference(onSave, '${M}', '${P('async function onSave')}');
`,
    },
    {
      // Not registered: not async, a default export, no name, in a block, nested, a method.
      source: [
        'function plain() {}',
        'export default async function save() {}',
        'foo(async function () {});',
        '{ async function inBlock() {} }',
        'function outer() { async function inner() {} }',
        'class A { async method() {} }',
      ].join('\n'),
      expected: () => `function plain() {}
export default async function save() {}
foo(async function() {});
{
  async function inBlock() {}
}
function outer() {
  async function inner() {}
}
class A {
  async method() {}
}
`,
    },
    {
      // Client modules and client builds register nothing.
      source: '"use client";\nexport const x = 1;\nasync function f() {}\n',
      expected: () => `'use client';\nexport const x = 1;\nasync function f() {}\n`,
    },
    { source: 'async function f() {}\n', isServer: false, expected: () => 'async function f() {}\n' },
  ]);
});

test('the declarator flag decides registrations inside initializers', async () => {
  await checkCases([
    { source: 'const x = g(async function h() {});', expected: () => 'const x = g(async function h() {});\n' },
    {
      // The inner declarator sets the flag before h is visited (arguments in order).
      source: 'const x = g(() => { let y; }, async function h() {});',
      expected: (P, M) => `const x = g(() => {
  let y;
}, async function h() {});
export const actions${P('async')} = registerServerReference(h, '${M}', '${P('async')}');
`,
    },
    {
      source: 'const x = g(async function h() {}, () => { let y; });',
      expected: () => `const x = g(async function h() {}, () => {
  let y;
});
`,
    },
    {
      // The first walk of an object initializer runs with the flag set; h is
      // registered once although the object is walked twice.
      source: 'const o = { k: g(() => { let y; }, async function h() {}) };',
      expected: (P, M) => `const o = { k: g(() => {
  let y;
}, async function h() {}) };
export const actions${P('async')} = registerServerReference(h, '${M}', '${P('async')}');
`,
    },
  ]);
});

test('function expressions in initializers are hoisted', async () => {
  await checkCases([
    {
      source: 'export const act = async function run() {};',
      expected: (P, M) => `export const act = actions${P('async')};
export const actions${P('async')} = registerServerReference(async function run() {}, '${M}', '${P('async')}');
`,
    },
    {
      // Any function-expression value of a declarator's object, async or not, in property order; a
      // getter or setter stays an accessor that calls its registered function.
      source: 'const handlers = { a: async function () {}, b() {}, get c() { return 1; }, ...rest, d: 1 };',
      expected: (P, M) => `const handlers = { a: actions${P('async')}, b: actions${P('() {}, get')}, get c() {
  return actions${P('() { return')}.call(this);
}, ...rest, d: 1 };
export const actions${P('async')} = registerServerReference(async function() {}, '${M}', '${P('async')}');
export const actions${P('() {}, get')} = registerServerReference(function() {}, '${M}', '${P('() {}, get')}');
export const actions${P('() { return')} = registerServerReference(function() {
  return 1;
}, '${M}', '${P('() { return')}');
`,
    },
    {
      // On the client side too, and inside functions; nothing in a moved function is rewritten.
      source: 'function make() { const f = function (a) { const g = function () {}; }; }',
      isServer: false,
      expected: (P, M) => `function make() {
  const f = actions${P('function (a)')};
}
export const actions${P('function (a)')} = registerServerReference(function(a) {
  const g = function() {};
}, '${M}', '${P('function (a)')}');
`,
    },
    {
      // Outside initializers only async values of objects, only on the server side.
      source: 'register({ a: async function () {}, b: function () {}, async c() {} });',
      expected: (P, M) => `register({ a: actions${P('async function')}, b: function() {}, c: actions${P('() {} })')} });
export const actions${P('async function')} = registerServerReference(async function() {}, '${M}', '${P('async function')}');
export const actions${P('() {} })')} = registerServerReference(async function() {}, '${M}', '${P('() {} })')}');
`,
    },
    {
      source: 'register({ a: async function () {} });',
      isServer: false,
      expected: () => 'register({ a: async function() {} });\n',
    },
    {
      // A method named __proto__ still defines a property of that name, not the prototype.
      source: 'const o = { __proto__: p, __proto__() {} };',
      expected: (P, M) => `const o = { __proto__: p, ['__proto__']: actions${P('() {}')} };
export const actions${P('() {}')} = registerServerReference(function() {}, '${M}', '${P('() {}')}');
`,
    },
    {
      // The data property __proto__ sets the prototype, moved value or not; an accessor of that
      // name stays an accessor, and a setter passes its value on.
      source: 'const o = { __proto__: function () {}, set __proto__(v) { this.v = v; } };',
      expected: (P, M) => `const o = { __proto__: actions${P('function')}, set __proto__(value) {
  actions${P('(v)')}.call(this, value);
} };
export const actions${P('function')} = registerServerReference(function() {}, '${M}', '${P('function')}');
export const actions${P('(v)')} = registerServerReference(function(v) {
  this.v = v;
}, '${M}', '${P('(v)')}');
`,
    },
    {
      // Functions that use `super` or private names only parse where they are: they stay.
      source: 'class C { #x; m() { const f = function () { return this.#x; }; const o = { g() { return super.g(); }, async h() { return #x in o; } }; } }',
      expected: () => `class C {
  #x;
  m() {
    const f = function() {
      return this.#x;
    };
    const o = { g() {
      return super.g();
    }, async h() {
      return #x in o;
    } };
  }
}
`,
    },
  ]);
});

test('arrow functions in initializers are wrapped, at any depth and on both sides', async () => {
  for (const isServer of [true, false]) {
    await checkCases([
      { source: 'const f = async () => {};', isServer, expected: () => 'const f = registerServerReference(async () => {});\n' },
      {
        source: '"use client";\nexport const onClick = () => 1;\nfunction g() { { let h = (x) => x; } }\nfor (const k = () => 0;;) break;',
        isServer,
        expected: () => `'use client';
export const onClick = registerServerReference(() => 1);
function g() {
  {
    let h = registerServerReference((x) => x);
  }
}
for (const k = registerServerReference(() => 0);;)
  break;
`,
      },
      {
        // Declarators inside the wrapped arrow are rewritten too.
        source: 'const outer = () => { const inner = () => 2; };',
        isServer,
        expected: () => `const outer = registerServerReference(() => {
  const inner = registerServerReference(() => 2);
});
`,
      },
    ]);
  }
});

test('initializers are tested as written: parentheses and TypeScript wrappers stay', async () => {
  await checkCases([
    {
      source: 'const f = (() => 1);\nconst g = (function () {});\nconst h = (async function k() {});',
      expected: () => 'const f = (() => 1);\nconst g = (function() {});\nconst h = (async function k() {});\n',
    },
    {
      source: 'const f = (() => 1) as F;\nconst g = function () {} satisfies G;',
      fileName: 'page.ts',
      expected: () => 'const f = (() => 1) as F;\nconst g = function() {} satisfies G;\n',
    },
  ]);
});

test('client modules on the server side: client references and the default stub', async () => {
  const source = [
    '"use client";',
    'export async function save() {}',
    'export class Panel {}',
    'export function draw() {}',
    'export interface Props {}',
    'export type T = string;',
    'export enum Mode { A }',
    'export const label = "x";',
    'export { draw as paint };',
    'export default function Page() {}',
  ].join('\n');
  const reference = (name, P, M) => `export const ${name} = registerClientReference(invalid_rsc_call, '${M}', '${P}');\n`;
  await checkCases([
    {
      source,
      fileName: 'panel.tsx',
      expected: (P, M) => `'use client';
export {};
export {};
export {};
export {};
export {};
export {};
export const label = 'x';
export { draw as paint };
export default function invalid_rsc_call_default() {}
${reference('save', P('export async'), M)}${reference('Panel', P('export class'), M)}${reference('draw', P('export function draw'), M)}${reference('Props', P('export interface'), M)}${reference('T', P('export type'), M)}${reference('Mode', P('export enum'), M)}`,
    },
    {
      // TypeScript's other named declarations: bodiless functions and `export import`.
      // A namespace has no name of its own, and its exports are not the module's.
      source: '"use client";\nexport declare function ambient(): void;\nexport import Alias = Space.Inner;\nexport namespace Space { export const Inner = 1; export function f() {} export const g = () => 2; }',
      fileName: 'panel.ts',
      expected: (P, M) => `'use client';
export {};
export {};
export namespace Space {
  export const Inner = 1;
  export function f() {}
  export const g = registerServerReference(() => 2);
}
${reference('ambient', P('export declare'), M)}${reference('Alias', P('export import'), M)}`,
    },
    {
      // A name declared by several exports (overloads, merged declarations) gets one reference.
      source: '"use client";\nexport function f(a: string): void;\nexport function f(a: any) {}\nexport class K {}\nexport interface K {}',
      fileName: 'panel.ts',
      expected: (P, M) => `'use client';
export {};
export {};
export {};
export {};
${reference('f', P('export function f'), M)}${reference('K', P('export class'), M)}`,
    },
    {
      // A type whose name a kept value declaration also binds gets no reference: the
      // value stays bound under that name. A type merged with a replaced value keeps
      // the one reference of the first export.
      source: [
        '"use client";',
        'export type EventEmitter = { on(): void };',
        'export const EventEmitter = globalThis.EventEmitter;',
        'export const TypeId = Symbol();',
        'export type TypeId = typeof TypeId;',
        'export const { Picked } = globalThis;',
        'export interface Picked {}',
        'export type Local = number;',
        'let Local = 1;',
        'export interface K {}',
        'export class K {}',
        'export type Shown = string;',
      ].join('\n'),
      fileName: 'panel.ts',
      expected: (P, M) => `'use client';
export {};
export const EventEmitter = globalThis.EventEmitter;
export const TypeId = Symbol();
export {};
export const { Picked } = globalThis;
export {};
export {};
let Local = 1;
export {};
export {};
export {};
${reference('K', P('export interface K'), M)}${reference('Shown', P('export type Shown'), M)}`,
    },
    {
      // A namespace whose code runs binds a value too: beside a type it takes the
      // name; extending a replaced function it goes with it. One of types only binds
      // no value, and stays beside the reference.
      source: [
        '"use client";',
        'export type Config = { a: number };',
        'export namespace Config { export const a = 1; }',
        'export function Button() {}',
        'export namespace Button { export const size = 2; }',
        'export function Card() {}',
        'export namespace Card { export type Props = {}; export declare const x: number; }',
        'export interface Local {}',
        'namespace Local { f(); }',
      ].join('\n'),
      fileName: 'panel.ts',
      expected: (P, M) => `'use client';
export {};
export namespace Config {
  export const a = 1;
}
export {};
export {};
export {};
export namespace Card {
  export type Props = {};
  export declare const x: number;
}
export {};
namespace Local {
  f();
}
${reference('Button', P('export function Button'), M)}${reference('Card', P('export function Card'), M)}`,
    },
    {
      // A named default export whose name the module still uses keeps that name bound,
      // by a stub of its own: hoisted, as the declaration was.
      source: '"use client";\nui.size = 1;\nexport default function ui() { return ui; }\nexport { ui as \'module.exports\' };',
      fileName: 'ui.mjs',
      expected: () => `'use client';
ui.size = 1;
export default function invalid_rsc_call_default() {}
export { ui as 'module.exports' };
function ui() {}
`,
    },
    {
      source: '"use client";\nexport default class Panel {}\nconst view = <Panel />;\nexport const hoisted = function () { return Panel; };',
      fileName: 'panel.jsx',
      expected: (P, M) => `'use client';
export default function invalid_rsc_call_default() {}
const view = <Panel />;
export const hoisted = actions${P('function ()')};
export const actions${P('function ()')} = registerServerReference(function() {
  return Panel;
}, '${M}', '${P('function ()')}');
function Panel() {}
`,
    },
    {
      // Only its own body, a type or the stub's own name refer to it: nothing is added.
      source: '"use client";\nexport default function Page(): Page { return Page; }\ntype Page = number;',
      fileName: 'page.ts',
      expected: () => `'use client';\nexport default function invalid_rsc_call_default() {}\ntype Page = number;\n`,
    },
    {
      // Nor where a namespace of that name, whose code runs, binds it.
      source: '"use client";\nexport default function Page() {}\nexport namespace Page { export const a = 1; }\nPage.a;',
      fileName: 'page.ts',
      expected: () => `'use client';
export default function invalid_rsc_call_default() {}
export namespace Page {
  export const a = 1;
}
Page.a;
`,
    },
    {
      // A type of that name keeps its reference, which then binds the name.
      source: '"use client";\nexport type Page = number;\nexport default function Page() {}\nPage.x = 1;',
      fileName: 'page.ts',
      expected: (P, M) =>
        `'use client';\nexport {};\nexport default function invalid_rsc_call_default() {}\nPage.x = 1;\n${reference('Page', P('export type'), M)}`,
    },
    // Nor for a name the generated code calls: a stub would hide the runtime's function.
    ...['invalid_rsc_call_default', 'invalid_rsc_call', 'registerClientReference'].map((name) => ({
      source: `"use client";\nexport default function ${name}() {}\nexport class Panel {}\n${name}.x = 1;`,
      expected: (P, M) =>
        `'use client';\nexport default function invalid_rsc_call_default() {}\nexport {};\n${name}.x = 1;\n${reference('Panel', P('export class'), M)}`,
    })),
    {
      source: '"use client";\nexport default function Page(): void;\nexport { Page as P };',
      fileName: 'page.d.ts',
      expected: () => `'use client';\nexport default function invalid_rsc_call_default();\nexport { Page as P };\nfunction Page();\n`,
    },
    // Every kind of default export becomes the stub; "client-only" makes a client module too.
    ...['export default class {}', 'export default 42;', 'export default async () => {};'].map((line) => ({
      source: `import "client-only";\n${line}`,
      expected: () => `import 'client-only';\nexport default function invalid_rsc_call_default() {}\n`,
    })),
    // A definition file holds no function bodies: there the stub has none.
    {
      source: '"use client";\nexport default function Page(): void;',
      fileName: 'page.d.ts',
      expected: () => `'use client';\nexport default function invalid_rsc_call_default();\n`,
    },
    // On the client side a client module keeps its exports.
    {
      source: '"use client";\nexport function draw() {}\nexport default function Page() {}',
      isServer: false,
      expected: () => `'use client';\nexport function draw() {}\nexport default function Page() {}\n`,
    },
    // Server and isomorphic modules keep their exports and default export.
    {
      source: 'export class Panel {}\nexport default function Page() {}',
      expected: () => 'export class Panel {}\nexport default function Page() {}\n',
    },
  ]);
});

test('client side: async "use server" functions become call stubs', async () => {
  const stub = (name, P, exported = '') =>
    `${exported}const ${name} = registerServerReference('actions${P}', callServerRSC);`;
  await checkCases([
    {
      source: 'export async function save(x) { "use server"; return x; }',
      isServer: false,
      expected: (P) => `${stub('save', P('async'), 'export ')}\n`,
    },
    {
      source: '"use client";\nasync function top() { "use strict"; "use server"; }\nfunction outer() { { async function inner() { "use server"; } } }',
      isServer: false,
      expected: (P) => `'use client';
${stub('top', P('async function top'))}
function outer() {
  {
    ${stub('inner', P('async function inner'))}
  }
}
`,
    },
    {
      // Not stubs: no directive, not async, the directive at module level, a
      // function expression (hoisted instead), a default export.
      source: [
        '"use server";',
        'async function a() {}',
        'function b() { "use server"; }',
        'export default async function d() { "use server"; }',
        'const e = async function () { "use server"; };',
      ].join('\n'),
      isServer: false,
      expected: (P, M) => `'use server';
async function a() {}
function b() {
  'use server';
}
export default async function d() {
  'use server';
}
const e = actions${P('async function ()')};
export const actions${P('async function ()')} = registerServerReference(async function() {
  'use server';
}, '${M}', '${P('async function ()')}');
`,
    },
  ]);
  // The stub's string is the name under which the server build registers the function.
  const source = 'export async function save() { "use server"; }';
  const server = await transform({ source, isServer: true });
  const client = await transform({ source, isServer: false });
  const registered = server.match(/^export const (\w+) = registerServerReference\(save,/m)[1];
  assert.equal(client, `export const save = registerServerReference('${registered}', callServerRSC);\n`);
});

test('modules the rewriter does not change come back printed, without comments', async () => {
  await checkCases([
    { source: '', expected: () => '' },
    {
      source: '#!/usr/bin/env node\n/** @type {X} */\nimport a, { b } from "a"; // note\nexport * from "c";\nlet x = /* inline */ a + b;\n',
      expected: () => `#!/usr/bin/env node\nimport a, { b } from 'a';\nexport * from 'c';\nlet x = a + b;\n`,
    },
    {
      source: 'export function Page({ title }: { title: string }): JSX.Element {\n  return <div className="x">{title}</div>;\n}\n',
      fileName: 'page.tsx',
      expected: () => `export function Page({ title }: { title: string; }): JSX.Element {
  return <div className="x">{title}</div>;
}
`,
    },
    // Undeclared and duplicate exports are the analysis's concern, not the transform's.
    { source: 'export { nowhere };\nexport { nowhere };', expected: () => 'export { nowhere };\nexport { nowhere };\n' },
    // A definition file: only the module scope, so nothing is top-level.
    {
      source: 'export declare function f(): Promise<void>;\nexport declare const g: () => void;',
      fileName: 'types.d.ts',
      expected: () => 'export declare function f(): Promise<void>;\nexport declare const g: () => void;\n',
    },
  ]);
});

test('position ids hash byte offsets; module ids hash the whole fileName', async () => {
  await checkCases([
    {
      // Offset 0 hashes the text "0".
      source: 'async function f() {}',
      fileName: 'dir/page.js',
      expected: () => `async function f() {}
export const actions${sha1('0')} = registerServerReference(f, '${sha1('dir/page.js')}', '${sha1('0')}');
`,
    },
    {
      source: 'const s = "é😀";\nasync function f() {}',
      expected: (P, M) => {
        assert.equal(P('async'), sha1('20'));
        return `const s = 'é😀';
async function f() {}
export const actions${sha1('20')} = registerServerReference(f, '${M}', '${sha1('20')}');
`;
      },
    },
  ]);
});

// Runs reactServerAction in a child process, so its standard output can be read.
function transformInChild(source, fileName, isServer = true) {
  const file = path.join(dir, `child-${crypto.randomUUID()}`);
  fs.writeFileSync(file, source);
  const script = `
    require(${JSON.stringify(root)}).reactServerAction(${JSON.stringify(file)}, ${JSON.stringify(fileName)}, ${isServer})
      .then((text) => process.stderr.write('resolved: ' + text),
            (error) => process.stderr.write('rejected: ' + error.code + ': ' + error.message));`;
  const child = spawnSync(process.execPath, ['-e', script], { encoding: 'utf8' });
  assert.equal(child.status, 0, child.stderr);
  // The runtime reports an abnormal failure on standard error before the rejection.
  const outcome = child.stderr.slice(child.stderr.search(/(resolved|rejected): /));
  return { stdout: child.stdout, outcome };
}

test('binding dump: one line per binding of a function-expression initializer, before the output', () => {
  const { stdout, outcome } = transformInChild(
    'import x from "x";\nconst f = function named(a, { b }) { var c; { var d; let e; } };\nconst g = function () {};\nconst h = () => { const k = function (p) {}; };',
    'page.js',
  );
  assert.match(outcome, /^resolved: /);
  // Symbols count from 0 in creation order: x, f, named's scope..., g, h, k, p.
  assert.equal(stdout, [
    'name: named, symbol_id: SymbolId(2)',
    'name: a, symbol_id: SymbolId(3)',
    'name: b, symbol_id: SymbolId(4)',
    'name: c, symbol_id: SymbolId(5)',
    'name: d, symbol_id: SymbolId(6)',
    'name: p, symbol_id: SymbolId(11)',
    '',
  ].join('\n'));
});

test('a syntax error prints its report, then rejects; an unusable fileName only rejects', () => {
  const failed = transformInChild('let x = ;\n', 'page.js');
  assert.match(failed.stdout, /×[^]*1 │ let x = ;[^]*\n\n$/);
  assert.equal(failed.outcome, 'rejected: GenericFailure: Panic in async function');

  for (const fileName of ['data.json', 'README', 'Page.JS', '']) {
    assert.deepEqual(transformInChild('let x = ;', fileName), {
      stdout: '',
      outcome: 'rejected: GenericFailure: Panic in async function',
    }, fileName);
  }
});
