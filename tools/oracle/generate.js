'use strict';
// Systematic inputs: each contextual keyword and modifier, in each place it
// can stand, followed on the same line, directly, and on the next line by each
// token that decides how it is read. Every input is
// `prefix + word + separator + follower + suffix` in a file of the context's
// languages.

const kWords = [
  'get', 'set', 'static', 'async', 'accessor', 'declare', 'abstract', 'readonly', 'public', 'private',
  'protected', 'override', 'global', 'module', 'namespace', 'type', 'interface', 'enum', 'of', 'let', 'const',
  'using', 'yield', 'await', 'as', 'satisfies', 'keyof', 'unique', 'infer', 'asserts', 'is', 'from',
  'constructor', 'new', 'import', 'export', 'default', 'extends', 'implements', 'in', 'out', 'defer',
  'source', 'target', 'meta', 'require', 'this', 'typeof', 'void', 'delete', 'instanceof', 'package',
  'arguments', 'eval', 'undefined', 'never', 'unknown', 'any', 'symbol', 'object', 'intrinsic', 'assert',
];

// Followers that begin with each deciding token, completed so that some
// reading of the whole is valid.
const kClassFollowers = [
  '', '*a() {}', '() {}', '= 1;', ';', '[a]() {}', '[a] = 1;', 'a() {}', 'a;', 'a = 1;', 'a: T;', 'a',
  "'s'() {}", '"s";', '1() {}', '1;', '#p() {}', '#p;', '#p', '<T>() {}', '<T>(x: T) {}', ': T;', '?: T;',
  '?() {}', '!: T;', 'a?: T;', 'a!: T;', '{}', 'static a;', 'get a() {}', 'set a(v) {}', 'async a() {}',
  'async *a() {}', 'readonly a;', 'declare a: T;', 'accessor a;', 'constructor() {}', '@d a;', 'in;',
  '[x: string]: T;', 'a() {} }\nclass D {',
];
const kObjectFollowers = [
  '', '*a() {}', '() {}', ': 1', ',', '[a]() {}', '[a]: 1', 'a() {}', "'s'() {}", '1() {}', '= 1', 'a',
  '<T>() {}', 'a: 1', '*[a]() {}', 'get() {}', '#p() {}', '?() {}', '(a) {}', '...a',
];
const kStatementFollowers = [
  '', 'a', 'a = 1;', 'a: T = 1;', '(x)', '(x) => x', 'x => x', 'function f() {}', 'class D {}', '*', '= 1;',
  ';', '{}', '{ a }', '[a] = b;', '[0]', '.a', "'s'", '"m" {}', '1', '<T>(x)', '<T>(x) => x', '++', '?.a', '!',
  'interface I {}', 'enum E {}', 'type T = 1;', 'namespace N {}', 'module M {}', 'of x', 'as T', 'in x',
  'x: T', 'x!', '`t`', '<T>`t`', 'a.b {}', 'a from "m";', 'function* g() {}', 'async () => {}', '/r/g',
  'x of y', 'let', 'await', 'yield', 'yield x', '=> 1', ': 1', 'declare a;', 'abstract class D {}',
  'x<T>`t`', 'x<T>()', 'x?.<T>()',
];
const kTypeFollowers = [
  '', 'T', 'T[]', '[]', '{}', '(x)', '() => T', '<T>() => T', 'symbol', 'string', 'typeof x', 'x is T', '|',
  '& T', 'T extends U ? 1 : 0', 'new () => T', 'readonly T[]', 'unique symbol', 'keyof T', 'infer U', '.a',
  '[0]', '<T>', 'this', '`t`', '-1', "'s'", 'asserts x', 'abstract new () => T',
];
const kExpressionFollowers = [
  'T', 'T;', 'T\n<T>(y)', 'T < U', 'const', 'T[]', '(T)', 'T<U>', '{ a: T }', 'y', 'of', 'in', '= 1',
  'T\n(y)', 'T\n[y]', 'T\n`t`', 'T\n!y', 'T\n++y', 'T ? a : b', 'T\n?.a',
];
const kForFollowers = [
  'of x', 'in x', 'x of y', 'x in y', '[a] of x', '{a} of x', '= 0; ;', ';;', '.x of y', 'of of x',
  'x = 0; ;', '(x) of y', 'async of x', 'x', '',
];
const kImportFollowers = [
  "from './a';", "= require('./a');", ", { a } from './a';", "{ a } from './a';", "* as a from './a';",
  "a from './a';", "a = require('./a');", "'./a';", "type a from './a';", "from from './a';", "a, * as b from './a';",
  "x from './a' with { type: 'json' };", '(\'./a\');', '.meta;', "from = require('./a');",
];
const kExportFollowers = [
  '{ a };', '= a;', 'class C {}', 'function f() {}', "* from './a';", "* as n from './a';", 'a;', 'default a;',
  'const a = 1;', 'type { a };', '{ type a };', 'interface I {}', 'enum E {}', 'as namespace N;', 'import a = b;',
  '{ a as b };', '{ a as default };', '{ a as "s" };',
];
const kDecoratorExpressions = [
  'x', 'x!', 'x.y!', 'x!.y', 'x!()', 'x()', '(x)', 'x?.y', 'x[0]', 'x.y()', 'x<T>()', 'x.y.z', 'x()()', 'x!!',
  'x.#y', 'x as T', '(x as T)', 'x()!', 'this', 'x.y<T>()',
];
const kJsxFillers = ['x, y', 'x', '', '...x', '/* c */', '(x, y)', 'x = y', 'a ? b : c', 'yield', 'await x'];
const kFileNames = ['a.ts', 'a.d.ts', 'a.d.html.ts', 'a.d.css.ts', 'a.d.mts', 'a.mts', 'a.cts', 'a.d.cts'];
const kFileBodies = ['let a = 1;', 'export const a = 1;', 'function f() {}', 'declare let a: T;', 'export {};',
  'class C { m() {} }', 'a();', 'import x = require("a");', 'export default 1;', 'interface I {}'];

const kSeparators = [' ', '\n', ''];
const kTs = ['oracle.ts'];
const kTsAndJs = ['oracle.ts', 'oracle.js'];

// Each context: where the word stands, which followers it meets, in which files.
const kContexts = [
  { id: 'class', prefix: 'class C {\n  ', suffix: '\n}\n', followers: kClassFollowers, files: kTsAndJs },
  { id: 'class-static', prefix: 'class C {\n  static ', suffix: '\n}\n', followers: kClassFollowers, files: kTsAndJs },
  { id: 'abstract-class', prefix: 'abstract class C {\n  ', suffix: '\n}\n', followers: kClassFollowers, files: kTs },
  { id: 'object', prefix: 'x = {\n  ', suffix: '\n};\n', followers: kObjectFollowers, files: kTsAndJs },
  { id: 'statement', prefix: '', suffix: '\n', followers: kStatementFollowers, files: kTsAndJs },
  { id: 'generator', prefix: 'function* g() {\n  ', suffix: '\n}\n', followers: kStatementFollowers, files: kTsAndJs },
  { id: 'async', prefix: 'async function f() {\n  ', suffix: '\n}\n', followers: kStatementFollowers, files: kTsAndJs },
  { id: 'block', prefix: '{\n  ', suffix: '\n}\n', followers: kStatementFollowers, files: kTs },
  { id: 'namespace', prefix: 'namespace N {\n  ', suffix: '\n}\n', followers: kStatementFollowers, files: kTs },
  { id: 'declare', prefix: 'declare ', suffix: '\n', followers: kStatementFollowers, files: kTs },
  { id: 'type', prefix: 'type A = ', suffix: ';\n', followers: kTypeFollowers, files: kTs },
  { id: 'conditional', prefix: 'type A<T> = T extends ', suffix: ' ? 1 : 0;\n', followers: kTypeFollowers, files: kTs },
  { id: 'return-type', prefix: 'function f(x): ', suffix: ' {}\n', followers: kTypeFollowers, files: kTs },
  { id: 'expression', prefix: 'x ', suffix: '\n', followers: kExpressionFollowers, files: kTsAndJs },
  { id: 'for', prefix: 'async function f() {\n  for (', suffix: ') ;\n}\n', followers: kForFollowers, files: kTsAndJs },
  { id: 'import', prefix: 'import ', suffix: '\n', followers: kImportFollowers, files: kTsAndJs },
  { id: 'export', prefix: 'export ', suffix: '\n', followers: kExportFollowers, files: kTsAndJs },
];

function* keywordInputs() {
  for (const context of kContexts) {
    for (const word of kWords) {
      for (const follower of context.followers) {
        for (const separator of kSeparators) {
          // Without a separator only a punctuator can follow a word.
          if (separator === '' && (follower === '' || /^[\w$'"#@`]/.test(follower))) continue;
          const source = context.prefix + word + separator + follower + context.suffix;
          for (const name of context.files) {
            yield { name, source, origin: `keyword ${context.id}: ${JSON.stringify(word + separator + follower)}` };
          }
        }
      }
    }
  }
}

function* otherInputs() {
  for (const expression of kDecoratorExpressions) {
    for (const separator of [' ', '\n']) {
      for (const target of ['class C {}', 'export class C {}', 'class C { m() {} }']) {
        const source = `@${expression}${separator}${target}\n`;
        yield { name: 'oracle.ts', source, origin: `decorator: ${JSON.stringify(source)}` };
      }
      const member = `class C {\n  @${expression}${separator}m() {}\n}\n`;
      yield { name: 'oracle.ts', source: member, origin: `decorator: ${JSON.stringify(member)}` };
      yield { name: 'oracle.js', source: member, origin: `decorator: ${JSON.stringify(member)}` };
    }
  }
  for (const filler of kJsxFillers) {
    for (const source of [`<a b={${filler}} />;\n`, `<a>{${filler}}</a>;\n`]) {
      for (const name of ['oracle.tsx', 'oracle.jsx']) yield { name, source, origin: `jsx: ${JSON.stringify(source)}` };
    }
  }
  for (const name of kFileNames) {
    for (const source of kFileBodies) yield { name, source: source + '\n', origin: `file name ${name}: ${JSON.stringify(source)}` };
  }
}

function* generatedInputs() {
  yield* keywordInputs();
  yield* otherInputs();
}

module.exports = { generatedInputs, kWords };
