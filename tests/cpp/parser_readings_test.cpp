// Readings that depend on a line break or on one token of look-ahead, each
// table checked case by case against TypeScript 5.9's parser (and
// @babel/parser 7 for JavaScript): the valid forms on one line and across a
// line break, and the invalid ones. A case shows its reading as the printed
// module on one line, or the first error.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "js/arena.h"
#include "js/parser/parser.h"
#include "js/printer/printer.h"

namespace rsc::js {
namespace {

struct Reading {
  const char* file_name;
  const char* source;
  const char* expected;  // the print with line breaks and indentation as single spaces, or "error: <message>"
};

std::string reading_of(std::string_view source, std::string_view file_name) {
  Arena arena;
  ParseResult parsed = parse(arena, source, std::get<SourceType>(source_type_from_file_name(file_name)));
  if (!parsed.diagnostics.empty()) return "error: " + parsed.diagnostics[0].message;
  std::string printed = print_program(*parsed.program).value_or("<no print>");
  std::string flat;
  bool space = false;
  for (char c : printed) {
    if (c == '\n' || (c == ' ' && (flat.empty() || space))) {
      space = !flat.empty();
      continue;
    }
    if (space) flat += ' ';
    space = false;
    flat += c;
  }
  return flat;
}

void expect_readings(std::initializer_list<Reading> cases) {
  for (const Reading& c : cases) {
    EXPECT_EQ(reading_of(c.source, c.file_name), c.expected) << c.file_name << ": " << c.source;
  }
}

TEST(ParserReadings, GetAndSetBeforeAStar) {
  expect_readings({
      {"a.js", "class A { set\n*a(x) {} }", "class A { set; *a(x) {} }"},
      {"a.js", "class A { get\n*a() {} }", "class A { get; *a() {} }"},
      {"a.js", "class A { static get\n*a() {} }", "class A { static get; *a() {} }"},
      {"a.js", "class A { get\na() {} }", "class A { get a() {} }"},
      {"a.js", "class A { get\n#a() {} }", "class A { get #a() {} }"},
      {"a.js", "class A { set\n[a](v) {} }", "class A { set [a](v) {} }"},
      {"a.js", "class A { static\n*a() {} }", "class A { static *a() {} }"},
      {"a.js", "class A { get *a() {} }", "error: An accessor cannot be a generator"},
      {"a.js", "class A { set *a(v) {} }", "error: An accessor cannot be a generator"},
      {"a.js", "x = { get *a() {} };", "error: An accessor cannot be a generator"},
      {"a.js", "x = { set\n*a(v) {} };", "error: An accessor cannot be a generator"},
      {"a.js", "x = { get\na() {} };", "x = { get a() {} };"},
  });
}

TEST(ParserReadings, SuperBeforeALessThan) {
  // `super` is followed by arguments or a member access; type arguments are no
  // exception, and without them a `<` after it compares nothing.
  expect_readings({
      {"a.ts", "class A extends B { constructor() { super(1); } m() { super.x<T>(1); } }",
       "class A extends B { constructor() { super(1); } m() { super.x<T>(1); } }"},
      {"a.ts", "class A extends B { m() { super<x } }",
       "error: 'super' must be followed by an argument list or member access"},
      {"a.ts", "class A extends B { m() { super\n<x } }",
       "error: 'super' must be followed by an argument list or member access"},
      {"a.js", "class A extends B { m() { super<x } }",
       "error: 'super' must be followed by an argument list or member access"},
      {"a.ts", "class A extends B { constructor() { super<x>(1); } }", "error: 'super' may not use type arguments"},
      {"a.ts", "class A extends B { m() { super<x>.y; } }", "error: 'super' may not use type arguments"},
      {"a.ts", "class A extends B { m() { super<x>`t`; } }", "error: 'super' may not use type arguments"},
  });
}

TEST(ParserReadings, DecoratorsInFunctionTypes) {
  // A function or constructor type's parameters take no decorators, as no
  // other signature without a body does.
  expect_readings({
      {"a.ts", "var x: <T>(a: T) => T;", "var x: <T>(a: T) => T;"},
      {"a.ts", "var x: <T>(@a x) => x;", "error: Decorators are not valid here"},
      {"a.ts", "var x: new (@a x) => x;", "error: Decorators are not valid here"},
      {"a.ts", "var x: abstract new <T>(y, @a\nx) => x;", "error: Decorators are not valid here"},
  });
}

TEST(ParserReadings, ModifiersBeforeALineBreak) {
  // Only `static` (and `get` / `set`) may be followed by a line break; after
  // the other modifiers the word is a field of its own.
  expect_readings({
      {"a.ts", "class C { public a }", "class C { public a; }"},
      {"a.ts", "class C { public\na }", "class C { public; a; }"},
      {"a.ts", "class C { private\na() {} }", "class C { private; a() {} }"},
      {"a.ts", "class C { protected\n#a }", "class C { protected; #a; }"},
      {"a.ts", "class C { readonly\na }", "class C { readonly; a; }"},
      {"a.ts", "class C { readonly\n[k: string]: number }", "class C { readonly; [k: string]: number; }"},
      {"a.ts", "class C { declare\na() {} }", "class C { declare; a() {} }"},
      {"a.ts", "abstract class C { abstract\na }", "abstract class C { abstract; a; }"},
      {"a.ts", "class C extends B { override\na }", "class C extends B { override; a; }"},
      {"a.ts", "class C { public\n*a() {} }", "class C { public; *a() {} }"},
      {"a.ts", "class C { public\nstatic a }", "class C { public; static a; }"},
      {"a.ts", "class C { static\npublic a }", "error: 'public' modifier must precede 'static' modifier"},
      {"a.ts", "class C { static\n[k: string]: number }", "class C { static [k: string]: number; }"},
      {"a.ts", "class C { static readonly\na }", "class C { static readonly; a; }"},
      {"a.js", "class C { async\n*a() {} }", "class C { async; *a() {} }"},
      {"a.js", "class C { accessor\na }", "class C { accessor; a; }"},
      {"a.js", "class C { static\na }", "class C { static a; }"},
      // Kept as modifiers, these would be lost from a method.
      {"a.ts", "class C { declare a() {} }", "error: 'declare' modifier cannot appear on a method"},
      {"a.ts", "class C { readonly get a() { return 1; } }", "error: 'readonly' modifier cannot appear on a method"},
      {"a.ts", "class C { public\n{} }", "error: Unexpected token"},
  });
}

TEST(ParserReadings, GlobalAugmentation) {
  // `global` starts an augmentation before `{`, a plain name (escaped or
  // not, but none of the words TypeScript counts as keywords) or `export`,
  // across a line break too; without a body it is printed without a `;`,
  // which would make it a name.
  constexpr const char* kNeedsDeclare =
      "error: Augmentations for the global scope need 'declare' outside an ambient context";
  constexpr const char* kNoSemicolon =
      "error: Expected a semicolon or an implicit semicolon after a statement, but found none";
  expect_readings({
      {"a.ts", "declare global {}", "declare global {}"},
      {"a.ts", "declare global\n{}", "declare global {}"},
      {"a.ts", "declare module 'x' { global\n{} }", "declare module 'x' { global {} }"},
      {"a.d.ts", "global {}",
       "error: Top-level declarations in declaration files must start with 'declare' or 'export'"},
      {"a.ts", "declare global\nx", "declare global x;"},
      {"a.ts", "declare global\nexport {}", "declare global export {};"},
      {"a.ts", "declare global\n\\u0061", "declare global a;"},
      {"a.ts", "declare global\nmeta", "declare global meta;"},
      {"a.ts", "global\ntype", "global; type;"},
      {"a.ts", "global\nlet x", "global; let x;"},
      {"a.ts", "declare global\ntype", kNoSemicolon},
      {"a.ts", "declare global;", kNoSemicolon},
      {"a.ts", "declare global", kNoSemicolon},
      {"a.ts", "global.x = 1;", "global.x = 1;"},
      {"a.ts", "global\n(x)", "global(x);"},
      {"a.ts", "global {}", kNeedsDeclare},
      {"a.ts", "global\n{}", kNeedsDeclare},
      {"a.ts", "global\nx", kNeedsDeclare},
      {"a.ts", "namespace N { global {} }", kNeedsDeclare},
      {"a.ts", "declare global x", kNoSemicolon},
      {"a.ts", "declare global\n(x)", kNoSemicolon},
      {"a.js", "global\n{}", "global; {}"},
      {"a.js", "global\nx", "global; x;"},
  });
}

TEST(ParserReadings, ModifierWordsAtTheStartOfAStatement) {
  // TypeScript takes `readonly` or `accessor` followed by a word on its line
  // at the start of a statement for a modifier: printed, the name is wrapped.
  expect_readings({
      {"a.ts", "readonly\nin x;", "(readonly) in x;"},
      {"a.ts", "{ accessor\ninstanceof x }", "{ (accessor) instanceof x; }"},
      {"a.ts", "function f() { readonly\nin x }", "function f() { (readonly) in x; }"},
      {"a.js", "accessor in x;", "(accessor) in x;"},
      {"a.ts", "accessor;\nreadonly", "accessor; readonly;"},
      {"a.ts", "x = readonly in y;", "x = readonly in y;"},
      {"a.ts", "readonly\nas T",
       "error: Expected a semicolon or an implicit semicolon after a statement, but found none"},
  });
}

TEST(ParserReadings, ComparisonsThatALineBreakKeptFromTypeArguments) {
  // No type takes arguments across a line break, so `b\n<c>` ends a type
  // argument list that fails; printed on one line, the comparison whose `<`
  // would open the list is wrapped so that it cannot become one. Such a list
  // runs on past a comma into the next elements of a sequence, argument list
  // or array.
  expect_readings({
      {"a.ts", "x<x\n<x>>(x);", "(x < x) < x >> (x);"},
      {"a.ts", "x<x\n<x,x>>(x);", "(x < x) < x, x >> (x);"},
      {"a.ts", "f(a<b\n<c, d, e>>`t`);", "f((a < b) < c, d, e >> `t`);"},
      {"a.ts", "[z = a<b\n<c, d>>(e)];", "[z = (a < b) < c, d >> (e)];"},
      {"a.ts", "a<b\n<c, d>>e;", "a < b < c, d >> e;"},
      {"a.ts", "a<b<c, d;", "a < b < c, d;"},
      {"a.ts", "f(a<b\n<c>>(d));", "f((a < b) < c >> (d));"},
      {"a.ts", "x<y\n<z>>\n(w);", "(x < y) < z >> (w);"},
      {"a.ts", "a<b\n<c>(d);", "a < b<c>(d);"},
      {"a.ts", "a<b<c>>(d);", "a<b<c>>(d);"},
      {"a.ts", "a<b\n<x> >(c);", "error: Unexpected token"},
  });
}

TEST(ParserReadings, TypeArgumentsThatRunOnIntoAnOperator) {
  // A closing `>` directly before `=` or `>` is `>=` or `>>`.
  expect_readings({
      {"a.ts", "x<y>={};", "x < y >= {};"},
      {"a.ts", "module x { x > {}; x<x>={} }", "module x { x > {}; x < x >= {}; }"},
      {"a.ts", "x<y>>(z);", "x < y >> (z);"},
      {"a.ts", "f<T>(x);", "f<T>(x);"},
      {"a.ts", "a = f<T>;", "a = f<T>;"},
      {"a.ts", "x<y> = {};", "error: Invalid assignment target"},
      {"a.ts", "x<y<T>> = 1;", "error: Invalid assignment target"},
  });
}

TEST(ParserReadings, TypeAndInterfaceBeforeAReservedWord) {
  // `type` and `interface` start a declaration only before a name.
  expect_readings({
      {"a.ts", "type in x;", "type in x;"},
      {"a.ts", "namespace N { type in x }", "namespace N { type in x; }"},
      {"a.ts", "function f() { type instanceof x }", "function f() { type instanceof x; }"},
      {"a.ts", "type A = 1;", "type A = 1;"},
      {"a.ts", "type\nA = 1;", "type; A = 1;"},
      {"a.ts", "type let = 1;", "error: 'let' is a reserved word in strict mode"},
  });
}

TEST(ParserReadings, StrictReservedWordsAsTypeNames) {
  // Modules are strict: `let`, `yield`, `package`, ... name no type, except
  // in ambient code, where TypeScript does not check them; after a `.` any
  // word will do.
  expect_readings({
      {"a.ts", "type A = let;", "error: 'let' is a reserved word in strict mode"},
      {"a.ts", "let x: static;", "error: 'static' is a reserved word in strict mode"},
      {"a.ts", "x as\nyield;", "error: 'yield' is a reserved word in strict mode"},
      {"a.ts", "type A<T> = T extends package.a ? 1 : 0;", "error: 'package' is a reserved word in strict mode"},
      {"a.ts", "interface I extends private {}", "error: 'private' is a reserved word in strict mode"},
      {"a.ts", "class C implements let {}", "error: 'let' is a reserved word in strict mode"},
      {"a.ts", "type A = typeof let;", "error: 'let' is a reserved word in strict mode"},
      {"a.ts", "import x = let.a;", "error: 'let' is a reserved word in strict mode"},
      {"a.ts", "type A = a.let;", "type A = a.let;"},
      {"a.ts", "declare function f(): let;", "declare function f(): let;"},
      {"a.d.ts", "type A = interface;", "type A = interface;"},
      {"a.ts", "function f() { type A = await; }", "function f() { type A = await; }"},
  });
}

TEST(ParserReadings, ModuleLevelDeclarationsInBlocksAndFunctions) {
  // `declare` and namespaces stand at the top level of a module or
  // namespace; in a block, case clause, function or static block they are
  // misplaced. Classes, enums, interfaces and type aliases may stand anywhere.
  constexpr const char* kDeclare =
      "error: 'declare' declarations may only appear at the top level of a module or namespace";
  constexpr const char* kNamespace =
      "error: A namespace declaration is only allowed at the top level of a module or namespace";
  expect_readings({
      {"a.ts", "declare class D {}", "declare class D {}"},
      {"a.ts", "namespace N { declare class D {} }", "namespace N { declare class D {} }"},
      {"a.ts", "namespace A { namespace B {} }", "namespace A { namespace B {} }"},
      {"a.ts", "declare module 'x' { namespace N {} }", "declare module 'x' { namespace N {} }"},
      {"a.ts", "function f() { abstract class A {} enum E {} type T = 1; interface I {} }",
       "function f() { abstract class A {} enum E {} type T = 1; interface I {} }"},
      {"a.ts", "{ declare class D {} }", kDeclare},
      {"a.ts", "function f() { declare enum E {} }", kDeclare},
      {"a.ts", "namespace N { function f() { declare var x; } }", kDeclare},
      {"a.ts", "function f() { namespace N {} }", kNamespace},
      {"a.ts", "{ module M {} }", kNamespace},
      {"a.ts", "switch (x) { case 1: namespace N {} }", kNamespace},
      {"a.ts", "class C { static { namespace N {} } }", kNamespace},
      {"a.ts", "{ module 's' }", "error: An ambient module declaration is only allowed at the top level of a file"},
  });
}

TEST(ParserReadings, TypeScriptDeclarationsAsASingleStatement) {
  // TypeScript reads a declaration wherever a statement stands; its checker
  // keeps only an enum there. A label before an enum is its binder's TS1344.
  constexpr const char* kNotHere = "error: This declaration is not allowed in a single-statement context";
  constexpr const char* kClass = "error: Class declarations are not allowed in a single-statement context";
  constexpr const char* kLabel = "error: A label is not allowed before an enum declaration";
  expect_readings({
      {"a.ts", "if (a) enum E {}", "if (a) enum E {}"},
      {"a.ts", "if (a)\nenum\nE { x }", "if (a) enum E { x, }"},
      {"a.ts", "if (a) enum A {} else const\nenum B {}", "if (a) enum A {} else const enum B {}"},
      {"a.ts", "while (a) enum E {}", "while (a) enum E {}"},
      {"a.ts", "for (x of y) enum E {}", "for (x of y) enum E {}"},
      {"a.ts", "do enum E {} while (a)", "do enum E {} while (a);"},
      {"a.ts", "if (a) abstract\nclass C {}", "if (a) abstract; class C {}"},
      {"a.ts", "if (a) declare\nenum E {}", "if (a) declare; enum E {}"},
      {"a.ts", "if (a) type\nT = 1", "if (a) type; T = 1;"},
      {"a.ts", "if (a) namespace\nN", "if (a) namespace; N;"},
      {"a.js", "if (a) enum E {}", "error: Unexpected token"},
      {"a.ts", "if (a) \\u0065num E {}", "error: Keywords cannot contain escape characters"},
      {"a.ts", "if (a) abstract class C {}", kClass},
      {"a.ts", "if (a) interface I {}", kNotHere},
      {"a.ts", "while (a) type T = 1", kNotHere},
      {"a.ts", "if (a) x; else namespace N {}", kNotHere},
      {"a.ts", "for (;;) declare enum E {}", kNotHere},
      {"a.ts", "if (a) declare global {}", kNotHere},
      {"a.ts", "if (a) global\n{}", kNotHere},
      {"a.ts", "a: enum E {}", kLabel},
      {"a.ts", "if (a) b: const enum E {}", kLabel},
  });
}

TEST(ParserReadings, LessThanBeforeASlashInTsx) {
  // In a .tsx file `</` is one token to TypeScript, wherever it stands,
  // unless a `/*` comment follows the `<`. JavaScript has no such token:
  // `x </y/` compares with a regular expression in a .jsx file (Babel reads
  // it so; TypeScript's scanner takes `</` in every JavaScript file too).
  constexpr const char* kClosingTag = "error: '</' starts a closing tag in a .tsx file";
  expect_readings({
      {"a.tsx", "x < /y/", "x < /y/;"},
      {"a.tsx", "x<\n/y/", "x < /y/;"},
      {"a.tsx", "x</* c */ /y/", "x < /y/;"},
      {"a.tsx", "<a></ a>", "<a></a>;"},
      {"a.tsx", "<></\n>", "<></>;"},
      {"a.ts", "x</y/", "x < /y/;"},
      {"a.jsx", "x</y/", "x < /y/;"},
      {"a.tsx", "x </y/", kClosingTag},
      {"a.tsx", "x</=y/", kClosingTag},
      {"a.tsx", "x<//c\ny", kClosingTag},
      {"a.tsx", "<a b={x</y/} />", kClosingTag},
      {"a.tsx", "declare global {} interface x {} x > {} </ //c", kClosingTag},
  });
}

TEST(ParserReadings, ImportAndExportBelowTheTopLevel) {
  // Imports and exports stand at the top level of a module (or, in
  // TypeScript, of a namespace). TypeScript's parser reads `export` before a
  // nested declaration as a modifier and leaves it to its checker; the
  // typescript corpus holds `export var` in a function and `export function`
  // in a block as valid, so those two stay.
  constexpr const char* kImport =
      "error: 'import' declarations may only appear at the top level of a module or namespace";
  constexpr const char* kExport =
      "error: 'export' declarations may only appear at the top level of a module or namespace";
  constexpr const char* kExportInJs = "error: 'export' declarations may only appear at the top level of a module";
  expect_readings({
      {"a.ts", "namespace N { export class C {} import x = M.y; }",
       "namespace N { export class C {} import x = M.y; }"},
      {"a.ts", "function f() { export var x = this; }", "function f() { export var x = this; }"},
      {"a.ts", "{ export\nfunction g() {} }", "{ export function g() {} }"},
      {"a.ts", "{ import('m'); import.meta; }", "{ import('m'); import.meta; }"},
      {"a.ts", "{ export class C {} }", kExport},
      {"a.ts", "function f() { export\nclass D {} }", kExport},
      {"a.ts", "{ export async function f() {} }", kExport},
      {"a.ts", "{ export interface I {} }", kExport},
      {"a.ts", "{ export {}; }", kExport},
      {"a.ts", "{ export * from 'm'; }", kExport},
      {"a.ts", "function f() { export = 1; }", kExport},
      {"a.ts", "switch (x) { case 1: export default 1; }", kExport},
      {"a.ts", "if (x) export {}", kExport},
      {"a.ts", "{ @d export class C {} }", kExport},
      {"a.ts", "{ import a from 'm'; }", kImport},
      {"a.ts", "() => { import\na from 'm' }", kImport},
      {"a.ts", "class C { static { import 's'; } }", kImport},
      {"a.ts", "{ import x = require('m'); }", kImport},
      {"a.ts", "{ import x = N.y; }", kImport},
      {"a.js", "{ export function g() {} }", kExportInJs},
      {"a.js", "{ @d export class C {} }", kExportInJs},
  });
}

TEST(ParserReadings, ModuleItemsInANamespace) {
  // A namespace is no module: no import from a module, no export from one,
  // no `export =` or `export default` (all of them fine in `declare module
  // 'm'`). TypeScript's checker also rejects `export { x }` outside ambient
  // code, but the typescript corpus holds it as valid (multipleExports.ts).
  constexpr const char* kImportFrom = "error: Import declarations in a namespace cannot reference a module";
  constexpr const char* kExportFrom = "error: Export declarations are not permitted in a namespace";
  constexpr const char* kExportAssignment = "error: An export assignment cannot be used in a namespace";
  constexpr const char* kGlobalExport = "error: Global module exports may only appear at the top level of a file";
  constexpr const char* kQuotedName = "error: Only ambient modules can use quoted names";
  expect_readings({
      {"a.ts", "namespace N { export import x = M.y; export { x }; }",
       "namespace N { export import x = M.y; export { x }; }"},
      {"a.ts", "declare module 'm' { import a from 'b'; import c = require('d'); export * from 'e'; export = a; }",
       "declare module 'm' { import a from 'b'; import c = require('d'); export * from 'e'; export = a; }"},
      {"a.ts", "declare module 'm' { export { f } from 'g'; export default f; }",
       "declare module 'm' { export { f } from 'g'; export default f; }"},
      {"a.ts", "declare module 'm'\n{}", "declare module 'm' {}"},
      {"a.d.ts", "export as namespace X; export {};", "export as namespace X; export {};"},
      {"a.ts", "namespace N { import a from 'm'; }", kImportFrom},
      {"a.ts", "namespace N { import\na from 'm' }", kImportFrom},
      {"a.ts", "declare namespace N { import 's'; }", kImportFrom},
      {"a.ts", "namespace N { export import x = require('m'); }", kImportFrom},
      {"a.ts", "declare module 'm' { namespace M { import x = require('m'); } }", kImportFrom},
      {"a.ts", "namespace N { export * from 'm'; }", kExportFrom},
      {"a.ts", "declare namespace N { export { a } from 'm'; }", kExportFrom},
      {"a.ts", "namespace N { export = 1; }", kExportAssignment},
      {"a.ts", "declare module 'm' { namespace M { export = x; } }", kExportAssignment},
      {"a.ts", "namespace N { export default 1; }", "error: A default export can only be used in a module"},
      {"a.d.ts", "declare namespace N { export as namespace X; }", kGlobalExport},
      {"a.d.ts", "declare module 'm' { export as namespace X; }", kGlobalExport},
      {"a.ts", "export as namespace X;", "error: Global module exports may only appear in declaration files"},
      {"a.ts", "module 'm' {}", kQuotedName},
      {"a.ts", "namespace N { module 'm'\n{} }", kQuotedName},
  });
}

TEST(ParserReadings, DeclarationFilesTopLevel) {
  // A declaration file's top-level declarations say `declare` or `export`;
  // interfaces and type aliases need neither. So does an enum: TypeScript's
  // checker wants `declare` there too, but the typescript corpus holds
  // `enum E {}` in a declaration file as valid (parserEnumDeclaration3.d.ts).
  constexpr const char* kNeedsDeclare =
      "error: Top-level declarations in declaration files must start with 'declare' or 'export'";
  expect_readings({
      {"a.d.ts", "declare const x: 1; export let y: 2; interface I {} type T = 1;",
       "declare const x: 1; export let y: 2; interface I {} type T = 1;"},
      {"a.d.ts", "declare global {} declare module 'm' {} export namespace N { const x: 1; }",
       "declare global {} declare module 'm' {} export namespace N { const x: 1; }"},
      {"a.d.ts", "import x = N.y; export = x;", "import x = N.y; export = x;"},
      {"a.d.ts", "enum E { A = 1 }", "enum E { A = 1, }"},
      {"a.d.ts", "const x: 1;", kNeedsDeclare},
      {"a.d.mts", "let x", kNeedsDeclare},
      {"a.d.css.ts", "var x: 1", kNeedsDeclare},
      {"a.d.ts", "function f(): void;", kNeedsDeclare},
      {"a.d.ts", "abstract class C {}", kNeedsDeclare},
      {"a.d.ts", "@d class C {}", kNeedsDeclare},
      {"a.d.ts", "namespace N {}", kNeedsDeclare},
      {"a.d.ts", "module 'm'", kNeedsDeclare},
      {"a.d.ts", "global\n{}", kNeedsDeclare},
      {"a.d.ts", "declare\nclass C {}", "error: Statements are not allowed in ambient contexts"},
  });
}

TEST(ParserReadings, AmbientInitializers) {
  // Ambient code runs nothing: only a constant without a type annotation may
  // have a value, a literal or what may name an enum member, which gives
  // its type (a readonly field there takes the same values).
  constexpr const char* kNotAllowed = "error: Initializers are not allowed in ambient contexts";
  constexpr const char* kLiteral =
      "error: A 'const' initializer in an ambient context must be a string or numeric literal or an enum member";
  expect_readings({
      {"a.ts", "declare const a = 1, b = -1, c = 'c', d = `d`, e = true, f = 1n, g = -1n;",
       "declare const a = 1, b = -1, c = 'c', d = `d`, e = true, f = 1n, g = -1n;"},
      {"a.ts", "enum E { A, a } declare const h = E.A, i = E['a'], j = E[`a`], k = E?.A;",
       "enum E { A, a, } declare const h = E.A, i = E['a'], j = E[`a`], k = E?.A;"},
      {"a.ts", "declare namespace N { const x =\n1; }", "declare namespace N { const x = 1; }"},
      {"a.ts", "enum E { a } declare class C { static readonly j = E[`a`]; }",
       "enum E { a, } declare class C { static readonly j = E[`a`]; }"},
      {"a.d.ts", "export const x = 'x';", "export const x = 'x';"},
      {"a.ts", "const x: number = 1;", "const x: number = 1;"},
      {"a.ts", "declare const x = b;", kLiteral},
      {"a.ts", "declare const x = +1;", kLiteral},
      {"a.ts", "declare const x = null;", kLiteral},
      {"a.ts", "declare const x = (1);", kLiteral},
      {"a.ts", "declare const x = `a${b}`;", kLiteral},
      {"a.ts", "declare const x = E.A();", kLiteral},
      {"a.ts", "declare const [] = b;", kLiteral},
      {"a.ts", "declare module 'm' { export const x = b; }", kLiteral},
      {"a.d.ts", "export const x =\nx;", kLiteral},
      {"a.ts", "declare const x: number = 1;", kNotAllowed},
      {"a.ts", "declare let x = 1;", kNotAllowed},
      {"a.ts", "declare namespace N { var x = 1; }", kNotAllowed},
      {"a.d.ts", "export let x = 1;", kNotAllowed},
  });
}

TEST(ParserReadings, DecoratorsOnExports) {
  // Decorators belong to a class: before `export`, or after `export` or
  // `export default`, but on no other export.
  constexpr const char* kNotAClass = "error: Decorators must be followed by a class";
  constexpr const char* kBothSides = "error: Decorators may not appear both before and after 'export'";
  expect_readings({
      {"a.js", "@a export class C {} export @b class D {}", "export @a class C {} export @b class D {}"},
      {"a.js", "@a export default class {}", "export default @a class {}"},
      {"a.js", "export default @a\nclass {}", "export default @a class {}"},
      {"a.ts", "export @a abstract class C {}", "export @a abstract class C {}"},
      {"a.ts", "export default @a\nabstract class {}", "export default @a abstract class {}"},
      {"a.ts", "@a export default abstract class {}", "export default @a abstract class {}"},
      {"a.js", "@a export {}", kNotAClass},
      {"a.js", "export @a {}", kNotAClass},
      {"a.ts", "export @a\n* from 'm'", kNotAClass},
      {"a.ts", "@a export type * from 'm'", kNotAClass},
      {"a.ts", "@a export = x", kNotAClass},
      {"a.ts", "@a export import x = N.y", kNotAClass},
      {"a.d.ts", "@a export as namespace X", kNotAClass},
      {"a.js", "@a export default 1", kNotAClass},
      {"a.js", "@a export const x = 1", kNotAClass},
      {"a.ts", "export default @a function f() {}", kNotAClass},
      {"a.js", "export default @a\nfunction () {}", kNotAClass},
      {"a.ts", "export default @a async function f() {}", kNotAClass},
      {"a.js", "@a export default function f() {}", kNotAClass},
      {"a.ts", "export default @a interface I {}", kNotAClass},
      {"a.ts", "export default @a abstract\nclass {}", kNotAClass},
      {"a.js", "export @a default class {}", "error: Decorators must come before 'export' or after 'default'"},
      // Before `export` or after it, not both (TS8038; TypeScript's checker
      // reports it in .ts).
      {"a.ts", "@a export @x class x {}", kBothSides},
      {"a.js", "@a\nexport\n@x class x {}", kBothSides},
      {"a.ts", "@a export default @x class {}", kBothSides},
  });
}

TEST(ParserReadings, OverrideOnADecoratedClass) {
  // After a decorator TypeScript's parser takes any modifier, and its checker
  // lets `override` stand on a class at the top level of a module or
  // namespace, before or after `export` and `abstract`; without a decorator,
  // `override class` is no declaration.
  constexpr const char* kNotAClass = "error: Decorators must be followed by a class declaration";
  constexpr const char* kNested = "error: Modifiers cannot appear here";
  constexpr const char* kDeclare = "error: 'override' modifier cannot be used with 'declare' modifier";
  expect_readings({
      {"a.ts", "@x override class C {}", "@x override class C {}"},
      {"a.ts", "@x\noverride class C {}", "@x override class C {}"},
      {"a.ts", "@x abstract override class C {}", "@x override abstract class C {}"},
      {"a.ts", "@x override export class C {}", "export @x override class C {}"},
      {"a.ts", "@x export override abstract class C {}", "export @x override abstract class C {}"},
      {"a.ts", "export @x\noverride class C {}", "export @x override class C {}"},
      {"a.ts", "export default @x abstract override class {}", "export default @x override abstract class {}"},
      {"a.ts", "@x override export default class {}", "export default @x override class {}"},
      {"a.ts", "namespace N { @x override class C {} }", "namespace N { @x override class C {} }"},
      {"a.ts", "@x override\nclass C {}", kNotAClass},
      {"a.js", "@x override class C {}", kNotAClass},
      {"a.ts", "@x override enum E {}", kNotAClass},
      {"a.ts", "override class C {}",
       "error: Expected a semicolon or an implicit semicolon after a statement, but found none"},
      {"a.ts", "export override class C {}", "error: Expected a declaration, `{`, `*` or `default` after 'export'"},
      {"a.ts", "@x export default override class {}", "error: Decorators must be followed by a class"},
      {"a.ts", "function f() { @x override class C {} }", kNested},
      {"a.ts", "{ @x override class C {} }", kNested},
      {"a.ts", "@x override declare class C {}", kDeclare},
      {"a.ts", "@x abstract override declare class C {}", kDeclare},
  });
}

TEST(ParserReadings, ShorthandInitializersOutsideThePattern) {
  // `{ a = 1 }` is an object literal only as (part of) a destructuring
  // target; in what stays an expression there, a computed key, a default
  // value or a member's brackets, it is an error, in every file type.
  constexpr const char* kInitializer = "error: Invalid assignment in object literal";
  expect_readings({
      {"a.js", "({ a = b } = 1);", "({ a = b } = 1);"},
      {"a.js", "[{ a = b }, ...{ c = d }] = 1;", "[{ a = b }, ...{ c = d }] = 1;"},
      {"a.js", "({ x: [{ a =\nb }] } = 1);", "({ x: [{ a = b }] } = 1);"},
      {"a.js", "[{ a = 1 }] = [{ b = 2 }] = x;", "[{ a = 1 }] = [{ b = 2 }] = x;"},
      {"a.ts", "for ({ a = 1 } of x) {}", "for ({ a = 1 } of x) {}"},
      {"a.js", "[x[{ a = b }]] = 2;", kInitializer},
      {"a.ts", "[[x[[{ a = b }]]]] = 2;", kInitializer},
      {"a.js", "x[{ a = b }] = 2;", kInitializer},
      {"a.js", "f({ a = 1 }).x = 1;", kInitializer},
      {"a.js", "[a = { b = 1 }] = x;", kInitializer},
      {"a.js", "({ a = { b\n= 1 } } = x);", kInitializer},
      {"a.js", "({ [{ a = 1 }]: x } = y);", kInitializer},
      {"a.js", "({ ...x[{ a = 1 }] } = y);", kInitializer},
      {"a.tsx", "for ([x[{ a = b }]] of y);", kInitializer},
      {"a.js", "[x[{ __proto__: 1, __proto__: 2 }]] = 1;", "error: Redefinition of __proto__ property"},
  });
}

TEST(ParserReadings, RegularExpressionsInEveryFileType) {
  // A pattern is checked in TypeScript files as in JavaScript, but for two
  // errors that TypeScript's parser leaves to its checker and the typescript
  // corpus holds in valid files: a group never closed (parser579071.ts,
  // `/fo(o/`) and, with u or v, a malformed `\u` escape
  // (unicodeExtendedEscapesInRegularExpressions07.ts, `/\u{110000}/gu`).
  expect_readings({
      {"a.ts", "x =\n/a(?<n>b)\\k<n>/dgimsy;", "x = /a(?<n>b)\\k<n>/dgimsy;"},
      {"a.ts", "x = /\\u{/, y = /\\k<a/;", "x = /\\u{/, y = /\\k<a/;"},
      {"a.ts", "x = /fo(o/;", "x = /fo(o/;"},
      {"a.mts", "x = /(\\)/;", "x = /(\\)/;"},
      {"a.ts", "x = /\\u{110000}/u, y = /\\u{FFFF/u, z = /\\u{}/v;",
       "x = /\\u{110000}/u, y = /\\u{FFFF/u, z = /\\u{}/v;"},
      {"a.js", "x = /fo(o/;", "error: Invalid regular expression: unterminated group"},
      {"a.js", "x = /\\u{FFFF/u;", "error: Invalid regular expression: invalid unicode escape"},
      {"a.ts", "x = /+/;", "error: Invalid regular expression: nothing to repeat"},
      {"a.tsx", "x = {x: /)/};", "error: Invalid regular expression: unmatched ')'"},
      {"a.ts", "x = /}/u;", "error: Invalid regular expression: lone quantifier brackets"},
      {"a.ts", "x = /[0- ]/;", "error: Invalid regular expression: range out of order in character class"},
      {"a.ts", "x = /(?./;", "error: Invalid regular expression: invalid group"},
      {"a.ts", "x = /(?<x/;", "error: Invalid regular expression: invalid capture group name"},
      {"a.ts", "x = /\\x/u;", "error: Invalid regular expression: invalid escape"},
      {"a.ts", "x = /d/x;", "error: Invalid regular expression: invalid flag"},
      {"a.cts", "x = /a/gg;", "error: Invalid regular expression: duplicate flag 'g'"},
  });
}

TEST(ParserReadings, SourcePhaseImports) {
  // JavaScript reads the source phase imports proposal (test262 holds it as
  // valid); TypeScript 5.9 reads no `import source x`, so there `source` is
  // a name, as in `import source from`. Both read `import.source()`.
  expect_readings({
      {"a.js", "import source x from './a';", "import source x from './a';"},
      {"a.js", "import source\nfrom from './a';", "import source from from './a';"},
      {"a.js", "import source from './a';", "import source from './a';"},
      {"a.ts", "import source, { a } from './a';", "import source, { a } from './a';"},
      {"a.ts", "import.source('./a');", "import.source('./a');"},
      {"a.js", "import source { x } from './a';", "error: Expected `from` but found `{`"},
      {"a.ts", "import source x from './a';", "error: Expected `from` but found `x`"},
      {"a.mts", "import source\nx from './a';", "error: Expected `from` but found `x`"},
      {"a.ts", "import source from from './a';", "error: Expected a module specifier string"},
  });
}

TEST(ParserReadings, ImportCallArguments) {
  // `import(...)` and `import.defer(...)` take a specifier and options, each
  // with a trailing comma; `import.source(...)` takes the specifier alone
  // (its proposal's grammar; TypeScript 5.9 and Babel take options there too).
  expect_readings({
      {"a.js", "import(a,);", "import(a);"},
      {"a.ts", "import(a, b,);", "import(a, b);"},
      {"a.ts", "import(a,\n);", "import(a);"},
      {"a.js", "if (x) import.defer('./a',);", "if (x) import.defer('./a');"},
      {"a.ts", "import.defer('./a', { with: { type: 'json' } },);", "import.defer('./a', { with: { type: 'json' } });"},
      {"a.js", "import.defer(\n'./a',\nb\n);", "import.defer('./a', b);"},
      {"a.ts", "for (import.defer(a in b, c in d);;);", "for (import.defer(a in b, c in d);;) ;"},
      {"a.js", "for (import.source(a in b);;);", "for (import.source(a in b);;) ;"},
      {"a.js", "import(a, b, c);", "error: Expected `)` but found `c`"},
      {"a.ts", "import.defer(a, b, c);", "error: Expected `)` but found `c`"},
      {"a.js", "import(a,,);", "error: Unexpected token"},
      {"a.ts", "import.defer(a, b,,);", "error: Expected `)` but found `,`"},
      {"a.js", "import.defer();", "error: import() requires a specifier"},
      {"a.js", "import.source('./a',);", "error: Expected `)` but found `,`"},
      {"a.ts", "import.source('./a', b);", "error: Expected `)` but found `,`"},
  });
}

TEST(ParserReadings, DefiniteAssignment) {
  // The `!` after a declared name or an instance field needs a type, and no
  // initializer; not in ambient code, nor on a static, abstract, declared or
  // optional field.
  constexpr const char* kWithInitializer =
      "error: Declarations with initializers cannot also have definite assignment assertions";
  constexpr const char* kWithoutType =
      "error: Declarations with definite assignment assertions must also have type annotations";
  constexpr const char* kNotHere = "error: A definite assignment assertion '!' is not permitted in this context";
  expect_readings({
      {"a.ts", "let x!: T;", "let x!: T;"},
      {"a.ts", "let a!: T, b!: U;", "let a!: T, b!: U;"},
      {"a.ts", "class C { x!: T; #y!: U }", "class C { x!: T; #y!: U; }"},
      {"a.ts", "let x!\n: T;", "let x!: T;"},
      {"a.ts", "let x\n!: T;", "error: Unexpected token"},
      {"a.ts", "let x!;", kWithoutType},
      {"a.ts", "let x!: T = 1;", kWithInitializer},
      {"a.ts", "const x!: T;", "error: Missing initializer in const declaration"},
      {"a.ts", "declare let x!: T;", kNotHere},
      {"a.ts", "let [a]!: T = b;", "error: Missing initializer in destructuring declaration"},
      {"a.ts", "class C { x! }", kWithoutType},
      {"a.ts", "class C { x!: T = 1 }", kWithInitializer},
      {"a.ts", "class C { static x!: T }", kNotHere},
      {"a.ts", "class C { declare x!: T }", kNotHere},
      {"a.ts", "abstract class C { abstract x!: T }", kNotHere},
      {"a.ts", "declare class C { x!: T }", kNotHere},
      {"a.ts", "class C { x?!: T }", kNotHere},
  });
}

TEST(ParserReadings, InferIsAlwaysAnOperator) {
  // (For `unique`, see UniqueTakesSymbol.)
  constexpr const char* kInferName = "error: Expected a type parameter name after 'infer'";
  expect_readings({
      {"a.ts", "type A<T> = T extends (infer U)[] ? U : 0;", "type A<T> = T extends (infer U)[] ? U : 0;"},
      {"a.ts", "declare const x: unique symbol;", "declare const x: unique symbol;"},
      {"a.ts", "declare const x: unique\nsymbol;", "declare const x: unique symbol;"},
      {"a.ts", "type A = infer;", kInferName},
      {"a.ts", "type A = infer.a;", kInferName},
      {"a.ts", "type A<T> = T extends infer[] ? 1 : 0;", kInferName},
  });
}

TEST(ParserReadings, ReadonlyTypesAreArraysOrTuples) {
  constexpr const char* kOnlyArrays =
      "error: 'readonly' type modifier is only permitted on array and tuple literal types";
  expect_readings({
      {"a.ts", "type A = readonly string[];", "type A = readonly string[];"},
      {"a.ts", "type A = readonly T[][];", "type A = readonly T[][];"},
      {"a.ts", "type A = readonly [a, b];", "type A = readonly [a, b];"},
      {"a.ts", "function f(x: readonly\nstring[]) {}", "function f(x: readonly string[]) {}"},
      {"a.ts", "type A = import('a')<readonly {}>;", "type A = import('a')<readonly {}>;"},
      {"a.ts", "type A = readonly {};", kOnlyArrays},
      {"a.ts", "var v: readonly x<T> = 1;", kOnlyArrays},
      {"a.ts", "type A = readonly (string[]);", kOnlyArrays},
      {"a.ts", "type A = readonly readonly string[];", kOnlyArrays},
  });
}

TEST(ParserReadings, MemberModifierOrder) {
  // Accessibility, `static`, `abstract`, `override`, `readonly`, in this
  // order; `declare` may stand anywhere among them.
  expect_readings({
      {"a.ts", "class C { public static override readonly a }", "class C { public static override readonly a; }"},
      {"a.ts", "abstract class C { protected abstract override a }",
       "abstract class C { protected abstract override a; }"},
      {"a.ts", "class C { static declare a: T; declare public b: T }",
       "class C { declare static a: T; declare public b: T; }"},
      {"a.ts", "class C { static public a }", "error: 'public' modifier must precede 'static' modifier"},
      {"a.ts", "class C { static private #a }", "error: 'private' modifier must precede 'static' modifier"},
      {"a.ts", "class C { readonly protected a }", "error: 'protected' modifier must precede 'readonly' modifier"},
      {"a.ts", "abstract class C { abstract public a }", "error: 'public' modifier must precede 'abstract' modifier"},
      {"a.ts", "class C { override static a }", "error: 'static' modifier must precede 'override' modifier"},
      {"a.ts", "class C { readonly static a }", "error: 'static' modifier must precede 'readonly' modifier"},
      {"a.ts", "class C { readonly override a }", "error: 'override' modifier must precede 'readonly' modifier"},
      {"a.ts", "abstract class C { override abstract a }",
       "error: 'abstract' modifier must precede 'override' modifier"},
  });
}

TEST(ParserReadings, DeclareInAnAmbientContext) {
  // Inside `declare namespace`, `declare module 'm'`, `declare global` or a
  // declaration file's namespace, everything is ambient already.
  constexpr const char* kAmbient = "error: A 'declare' modifier cannot be used in an already ambient context";
  expect_readings({
      {"a.ts", "namespace N { declare class x {} }", "namespace N { declare class x {} }"},
      {"a.ts", "namespace N {\ndeclare\nclass x {} }", "namespace N { declare; class x {} }"},
      {"a.d.ts", "declare class x {}", "declare class x {}"},
      {"a.ts", "declare namespace N { class x {} }", "declare namespace N { class x {} }"},
      {"a.ts", "declare namespace N { declare class x {} }", kAmbient},
      {"a.ts", "declare namespace N { namespace M { declare const x: 1; } }", kAmbient},
      {"a.ts", "declare module 'm' { export declare function f(): void; }", kAmbient},
      {"a.ts", "declare global { abstract declare class x {} }", kAmbient},
      {"a.ts", "declare namespace N { @d declare class x {} }", kAmbient},
      {"a.d.ts", "export namespace N { declare class x {} }", kAmbient},
  });
}

TEST(ParserReadings, StatementsInAmbientCode) {
  // A declaration file and a `declare` block hold declarations only: not
  // even an empty statement after one. A declaration file keeps its
  // directive prologue; any other string statement is a statement.
  constexpr const char* kNoStatements = "error: Statements are not allowed in ambient contexts";
  expect_readings({
      {"a.d.ts", "declare const x: 1; export default x;", "declare const x: 1; export default x;"},
      {"a.d.ts", "export var x: 1; import y from 'y';", "export var x: 1; import y from 'y';"},
      {"a.ts", "declare namespace N { var x: 1; }", "declare namespace N { var x: 1; }"},
      {"a.ts", "declare class C {};", "declare class C {} ;"},
      {"a.d.ts", "'use client';\nexport default function f(): void;",
       "'use client'; export default function f(): void;"},
      {"a.d.ts", "'use client'\n'use strict'", "'use client'; 'use strict';"},
      {"a.d.ts", "'a' + b;", kNoStatements},
      {"a.d.ts", "'use client'; 'a'.b;", kNoStatements},
      {"a.d.ts", "declare const x: 1;\n'use client';", kNoStatements},
      {"a.ts", "declare namespace N { 'use strict'; }", kNoStatements},
      {"a.ts", "declare module 'm' { 'use client' }", kNoStatements},
      {"a.d.ts", ";", kNoStatements},
      {"a.d.ts", "{}", kNoStatements},
      {"a.d.ts", "interface I {};", kNoStatements},
      {"a.d.ts", "declare class C {}\nx", kNoStatements},
      {"a.ts", "declare module 'react' {;}", kNoStatements},
      {"a.ts", "declare global { a }", kNoStatements},
      {"a.ts", "declare namespace N { if (x) {} }", kNoStatements},
  });
}

TEST(ParserReadings, IntrinsicBeforeALineBreak) {
  expect_readings({
      {"a.ts", "type A = intrinsic;", "type A = intrinsic;"},
      {"a.ts", "type A = intrinsic\n<T>() => T;", "type A = intrinsic; <T>() => T;"},
      {"a.ts", "type A = intrinsic.B;", "type A = intrinsic.B;"},
  });
}

TEST(ParserReadings, AwaitInANamespaceBody) {
  // A namespace body is a function body that is not async, not the top level.
  constexpr const char* kNoAwait =
      "error: 'await' is only allowed within async functions and at the top level of modules";
  expect_readings({
      {"a.ts", "await x;", "await x;"},
      {"a.ts", "namespace N { async function f() { await x } }", "namespace N { async function f() { await x; } }"},
      {"a.ts", "namespace N { await x }", kNoAwait},
      {"a.ts", "namespace N { await\nx }", kNoAwait},
      {"a.ts", "namespace N { await<T>(x) }", kNoAwait},
      {"a.ts", "namespace N { for await (x of y); }",
       "error: 'for await' is only allowed in async functions and at the top level of a module"},
  });
}

TEST(ParserReadings, NonNullInDecorators) {
  expect_readings({
      {"a.ts", "@x! class C {}", "@x! class C {}"},
      {"a.ts", "@x.y! class C {}", "@x.y! class C {}"},
      {"a.ts", "@x!.y class C {}", "@x!.y class C {}"},
      {"a.ts", "@x!() class C {}", "@x!() class C {}"},
      {"a.ts", "@x()! class C {}", "@x()! class C {}"},
      {"a.ts", "@x!<T>() class C {}", "@x!<T>() class C {}"},
      {"a.ts", "class C { @x!!.y m() {} }", "class C { @x!!.y m() {} }"},
      {"a.ts", "@x\n! class C {}", "error: Decorators must be followed by a class declaration"},
      {"a.ts", "@x<T>()() class C {}", "error: Decorators must be followed by a class declaration"},
      {"a.js", "@x! class C {}", "error: Decorators must be followed by a class declaration"},
  });
}

TEST(ParserReadings, TypeImportNamedFrom) {
  expect_readings({
      {"a.ts", "import type from = require('./a');", "import type from = require('./a');"},
      {"a.ts", "import type\nfrom = require('./a');", "import type from = require('./a');"},
      {"a.ts", "import type = require('./a');", "import type = require('./a');"},
      {"a.ts", "import type from from './a';", "import type from from './a';"},
      {"a.ts", "import type from './a';", "import type from './a';"},
      {"a.ts", "import type from = ;", "error: Expected a type name"},
  });
}

TEST(ParserReadings, TypeOnlyImportAlias) {
  // A type-only import-equals names a module: an alias of an entity is
  // TypeScript's TS1392. `type` followed by `=` is the alias's name.
  constexpr const char* kAlias = "error: An import alias cannot use 'import type'";
  expect_readings({
      {"a.ts", "import type A = require('./a');", "import type A = require('./a');"},
      {"a.ts", "import type\nA = require('./a');", "import type A = require('./a');"},
      {"a.ts", "export import type A = require('./a');", "export import type A = require('./a');"},
      {"a.ts", "import type = x;", "import type = x;"},
      {"a.ts", "import type\n= x.y;", "import type = x.y;"},
      {"a.ts", "export import type = x;", "export import type = x;"},
      {"a.ts", "import type A = x;", kAlias},
      {"a.ts", "import type A = x.y;", kAlias},
      {"a.ts", "import type\nA = x;", kAlias},
      {"a.ts", "import type type = x;", kAlias},
      {"a.ts", "import type from = A.B;", kAlias},
      {"a.ts", "export import type A = x;", kAlias},
      {"a.ts", "export import type\nA = x;", kAlias},
      {"a.ts", "declare namespace N { import type A = x; }", kAlias},
      {"a.d.ts", "import type A = x;", kAlias},
  });
}

TEST(ParserReadings, TypeOperatorsNeedAnOperand) {
  expect_readings({
      {"a.ts", "type A = keyof B;", "type A = keyof B;"},
      {"a.ts", "type A = keyof\nB;", "type A = keyof B;"},
      {"a.ts", "type A = readonly\nstring[];", "type A = readonly string[];"},
      {"a.ts", "type A = unique\nsymbol;", "type A = unique symbol;"},
      {"a.ts", "type A = keyof;", "error: Type expected"},
      {"a.ts", "type A = unique;", "error: Type expected"},
      {"a.ts", "type A = readonly;", "error: Type expected"},
      {"a.ts", "let x: keyof = 1;", "error: Type expected"},
      {"a.ts", "type A = B<keyof>;", "error: Type expected"},
      {"a.ts", "type A = keyof.x;", "error: Type expected"},
      {"a.ts", "type A = [readonly];", "error: Type expected"},
  });
}

TEST(ParserReadings, TaggedTemplatesWithTypeArguments) {
  expect_readings({
      {"a.ts", "new a<T>`x`;", "new a<T>`x`();"},
      {"a.ts", "new a.b<T>`x`<U>();", "new a.b<T>`x`<U>();"},
      {"a.ts", "a<T>`x`;", "a<T>`x`;"},
      {"a.ts", "a<T>\n`x`;", "a<T>`x`;"},
      // `!` before a template ends the chain, as TypeScript reads it.
      {"a.ts", "a?.b!`x`;", "a?.b!`x`;"},
      {"a.ts", "a?.b<T>`x`;", "error: Tagged template expressions are not permitted in an optional chain"},
      {"a.ts", "a?.b!.c`x`;", "error: Tagged template expressions are not permitted in an optional chain"},
      {"a.ts", "new a?.b<T>`x`;", "error: Optional chaining is not allowed in a new expression"},
      {"a.ts", "new a<T>.b;", "error: An instantiation expression cannot be followed by a property access"},
  });
}

TEST(ParserReadings, ComparisonsAfterATypeCastAcrossALineBreak) {
  // No type arguments across the line break: `T\n<T>` is a comparison, and
  // the print must not turn it into a call.
  expect_readings({
      {"a.ts", "x as T\n<T>(y);", "((x as T) < T) > (y);"},
      {"a.ts", "z = x satisfies T\n<T>(y);", "z = ((x satisfies T) < T) > (y);"},
      {"a.ts", "x as T\n<T>y;", "(x as T) < T > y;"},
      {"a.ts", "x as T<T>(y);",
       "error: Expected a semicolon or an implicit semicolon after a statement, but found none"},
      {"a.ts", "a < T > (y);", "a<T>(y);"},
  });
}

TEST(ParserReadings, JsxContainersHoldSequences) {
  expect_readings({
      {"a.jsx", "<a b={x, y} />;", "<a b={x, y} />;"},
      {"a.jsx", "<a>{b, c}</a>;", "<a>{b, c}</a>;"},
      {"a.tsx", "<a b={x, y} />;", "<a b={x, y} />;"},
      {"a.jsx", "<a b={} />;", "error: JSX attributes must only be assigned a non-empty expression"},
      {"a.jsx", "<a b={...x} />;", "error: Unexpected token"},
  });
}

TEST(ParserReadings, ModifierOrderAndPlace) {
  // `async` and `accessor` stand right before the name; a decorator after a
  // line break starts the next member; a modifier a member cannot carry is
  // an error, not dropped.
  expect_readings({
      {"a.js", "class C { static async *a() {} }", "class C { static async *a() {} }"},
      {"a.js", "class C { async get() {} }", "class C { async get() {} }"},
      {"a.js", "class C { static\n@d a }", "class C { static; @d a; }"},
      {"a.js", "class C { get\n@d a }", "class C { get; @d a; }"},
      {"a.js", "class C { accessor static }", "class C { accessor static; }"},
      {"a.ts", "class C { public static override readonly a }", "class C { public static override readonly a; }"},
      {"a.ts", "class C { a!: T }", "class C { a!: T; }"},
      {"a.js", "class C { async get a() {} }", "error: Expected `(` but found `a`"},
      {"a.js", "class C { async accessor a }", "error: Expected `(` but found `a`"},
      {"a.js", "class C { accessor static a }",
       "error: Expected a semicolon or an implicit semicolon after a statement, but found none"},
      {"a.js", "class C { accessor a() {} }", "error: 'accessor' modifier cannot appear on a method"},
      {"a.js", "class C { accessor *a() {} }", "error: 'accessor' modifier cannot appear on a method"},
      {"a.ts", "class C { readonly accessor a = 1 }",
       "error: 'accessor' modifier cannot be used with 'readonly' modifier"},
      {"a.ts", "class C { declare accessor a: T }",
       "error: 'accessor' modifier cannot be used with 'declare' modifier"},
      {"a.ts", "class C { static readonly [k: string]: T }", "class C { static readonly [k: string]: T; }"},
      {"a.ts", "class C { public [k: string]: T }", "error: An index signature may only be 'static' or 'readonly'"},
      {"a.ts", "class C { declare [k: string]: T }", "error: An index signature may only be 'static' or 'readonly'"},
      {"a.ts", "class C { @d [k: string]: T }", "error: Decorators are not valid on an index signature"},
      {"a.ts", "class C { accessor a?: T }", "error: An 'accessor' property cannot be declared optional"},
      {"a.ts", "class C { constructor(private readonly a) {} }", "class C { constructor(private readonly a) {} }"},
      {"a.ts", "class C { constructor(private\na) {} }", "error: 'private' is a reserved word in strict mode"},
      {"a.ts", "export abstract class C {}", "export abstract class C {}"},
      {"a.ts", "export abstract\nclass C {}", "error: Expected a declaration, `{`, `*` or `default` after 'export'"},
      {"a.ts", "class C { a\n!: T }", "error: Unexpected token"},
      {"a.ts", "let a\n!: T;", "error: Unexpected token"},
  });
}

TEST(ParserReadings, ArrowHeadsFoundPastBracketsRegExpsAndTemplates) {
  // A `(` is read ahead as an arrow head only when the token after its `)`
  // may be `=>`; the scan that finds that `)` must pass over what can hide
  // a parenthesis: regular expressions, strings, templates, comments.
  expect_readings({
      {"a.js", "x = (a = /\\)/, b = /[(]/g) => a;", "x = (a = /\\)/, b = /[(]/g) => a;"},
      {"a.js", "x = (a = `${(b) => b}`, c = `)`) => a;", "x = (a = `${(b) => b}`, c = `)`) => a;"},
      {"a.js", "x = (a = `${ { y: (c) => c }.y }`) => a;", "x = (a = `${{ y: (c) => c }.y}`) => a;"},
      {"a.js", "x = (a = function () { if (b) /\\)/.test(c); }) => a;",
       "x = (a = function() { if (b) /\\)/.test(c); }) => a;"},
      {"a.js", "x = (a = \")\" /* ) */, b = '(') => a; // )", "x = (a = ')', b = '(') => a;"},
      {"a.js", "x = (a = b ? /\\)/ : typeof /\\(/) => a;", "x = (a = b ? /\\)/ : typeof /\\(/) => a;"},
      {"a.js", "x = (a = b++ / 2, c = {} / 2) => a;", "x = (a = b++ / 2, c = {} / 2) => a;"},
      {"a.js", "x = (a) / 2 / (b);", "x = (a) / 2 / (b);"},
      {"a.js", "x = (a = function () { if (b) {} else {} /\\)/.test(c); }, d = { e: 1 } / 2) => a;",
       "x = (a = function() { if (b) {} else {} /\\)/.test(c); }, d = { e: 1 } / 2) => a;"},
      {"a.js", "x = (a = ++/\\)/.lastIndex, c = d++ / 2) => a;", "x = (a = ++/\\)/.lastIndex, c = d++ / 2) => a;"},
      {"a.js", "x = (a = (b)) => (c) => (d);", "x = (a = (b)) => (c) => (d);"},
      {"a.jsx", "x = (a = <b>)</b>) => a;", "x = (a = <b>)</b>) => a;"},
      {"a.jsx", "x = (a = <b c=\"(\" d={(e) => e}>) {(f) => f} <g />)</b>, h = i < j) => a;",
       "x = (a = <b c=\"(\" d={(e) => e}>) {(f) => f} <g />)</b>, h = i < j) => a;"},
      {"a.jsx", "x = (a = <><b c=<d /> /></>) / 2;", "x = (a = <><b c=<d /> /></>) / 2;"},
      {"a.tsx", "x = (a = <T,>(b: T) => b) => a;", "x = (a = <T,>(b: T) => b) => a;"},
      {"a.ts", "x = (a: T): U => a;", "x = (a: T): U => a;"},
      {"a.ts", "x = (a = f<T>(b) / 2, c = d as Array<T>) => a;", "x = (a = f<T>(b) / 2, c = d as Array<T>) => a;"},
      {"a.ts", "x = (a = b > /\\)/.c, d = f<T> / 2, e = g >> /\\(/.h) => a;",
       "x = (a = b > /\\)/.c, d = f<T> / 2, e = g >> /\\(/.h) => a;"},
      {"a.ts", "x = c ? (a) : b;", "x = c ? (a) : b;"},
      {"a.js", "x = (a = /)/) => a;", "error: Invalid regular expression: unmatched ')'"},
  });
}

TEST(ParserReadings, AbstractMembers) {
  // Only an abstract class has abstract members, and they have no body, no
  // initializer, no private name, and neither `static`, `private` nor `async`.
  constexpr const char* kMethodOutside = "error: Abstract methods can only appear within an abstract class";
  constexpr const char* kPropertyOutside = "error: Abstract properties can only appear within an abstract class";
  expect_readings({
      {"a.ts", "abstract class C { abstract a: T; abstract m(): void; protected abstract override get g(): T }",
       "abstract class C { abstract a: T; abstract m(): void; protected abstract override get g(): T; }"},
      {"a.ts", "abstract class C { abstract accessor a: T }", "abstract class C { abstract accessor a: T; }"},
      {"a.ts", "export default abstract class { abstract a }", "export default abstract class { abstract a; }"},
      {"a.ts", "abstract class C { abstract a\n(): void }", "abstract class C { abstract a(): void; }"},
      {"a.ts", "abstract class C { abstract\na() {} }", "abstract class C { abstract; a() {} }"},
      {"a.ts", "class C { abstract\na }", "class C { abstract; a; }"},
      {"a.ts", "abstract class C { abstract\nstatic a }", "abstract class C { abstract; static a; }"},
      {"a.ts", "class C { abstract a }", kPropertyOutside},
      {"a.ts", "class C { abstract [a] }", kPropertyOutside},
      {"a.ts", "class C { abstract m(): void }", kMethodOutside},
      {"a.ts", "x = class { abstract get a(): T };", kMethodOutside},
      {"a.ts", "declare class C { abstract a }", kPropertyOutside},
      {"a.ts", "abstract class A { m() { return class { abstract a }; } }", kPropertyOutside},
      {"a.ts", "abstract class C { abstract m() {} }", "error: An abstract method cannot have an implementation"},
      {"a.ts", "abstract class C { abstract m()\n{} }", "error: An abstract method cannot have an implementation"},
      {"a.ts", "abstract class C { abstract get a() { return 1; } }",
       "error: An abstract accessor cannot have an implementation"},
      {"a.ts", "abstract class C { abstract a = 1 }", "error: An abstract property cannot have an initializer"},
      {"a.ts", "abstract class C { abstract accessor a\n= 1 }",
       "error: An abstract property cannot have an initializer"},
      {"a.ts", "abstract class C { abstract constructor() }",
       "error: 'abstract' modifier cannot appear on a constructor declaration"},
      {"a.ts", "abstract class C { abstract static a }",
       "error: 'static' modifier cannot be used with 'abstract' modifier"},
      {"a.ts", "abstract class C { static\nabstract a }",
       "error: 'static' modifier cannot be used with 'abstract' modifier"},
      {"a.ts", "abstract class C { private abstract a }",
       "error: 'private' modifier cannot be used with 'abstract' modifier"},
      {"a.ts", "abstract class C { abstract async m() }",
       "error: 'async' modifier cannot be used with 'abstract' modifier"},
      {"a.ts", "abstract class C { abstract #a }",
       "error: 'abstract' modifier cannot be used with a private identifier"},
      {"a.ts", "abstract class C { abstract #m(): void }",
       "error: 'abstract' modifier cannot be used with a private identifier"},
  });
}

TEST(ParserReadings, ModifiersBeforeAStaticBlockOrAfterAccessor) {
  // A static block takes no modifier. `static` may have a line break after
  // it, so in TypeScript `accessor static` followed by a name on the next
  // line is a modifier out of order; in JavaScript it is a field named static.
  constexpr const char* kStaticBlock = "error: Modifiers cannot appear on a static block";
  constexpr const char* kAfterAccessor = "error: 'static' modifier must precede 'accessor' modifier";
  expect_readings({
      {"a.ts", "class C { public\nstatic {} }", "class C { public; static {} }"},
      {"a.ts", "class C { accessor\nstatic a }", "class C { accessor; static a; }"},
      {"a.ts", "class C { accessor static = 1 }", "class C { accessor static = 1; }"},
      {"a.ts", "class C { accessor static\n= 1 }", "class C { accessor static = 1; }"},
      {"a.js", "class C { accessor static\na }", "class C { accessor static; a; }"},
      {"a.ts", "class C { public static {} }", kStaticBlock},
      {"a.ts", "class C { declare static {} }", kStaticBlock},
      {"a.ts", "abstract class C { abstract static {} }", kStaticBlock},
      {"a.ts", "class C { accessor static\na }", kAfterAccessor},
      {"a.ts", "class C { accessor static\n[a]: T }", kAfterAccessor},
  });
}

TEST(ParserReadings, PrivateNamesTakeNoAccessibility) {
  // A private name is private already: TypeScript rejects `public`,
  // `private` and `protected` on it (Babel on fields).
  constexpr const char* kAccessibility = "error: An accessibility modifier cannot be used with a private identifier";
  expect_readings({
      {"a.ts", "class C { static readonly #a = 1; #m() {} }", "class C { static readonly #a = 1; #m() {} }"},
      {"a.ts", "class C { public\n#a }", "class C { public; #a; }"},
      {"a.ts", "class C { public #a }", kAccessibility},
      {"a.ts", "class C { private static #a }", kAccessibility},
      {"a.ts", "class C { protected get #a() { return 1; } }", kAccessibility},
      {"a.ts", "class C { private #m() {} }", kAccessibility},
  });
}

TEST(ParserReadings, DeclaredAndAmbientMembers) {
  // A `declare` field and a field in ambient code have no value, except a
  // readonly untyped one that holds a constant; `declare` takes neither a
  // private name nor `override`; ambient methods are not async.
  constexpr const char* kInitializer = "error: Initializers are not allowed in ambient contexts";
  expect_readings({
      {"a.ts", "class C { declare a: T; declare readonly b = 1; declare static readonly c = -1n }",
       "class C { declare a: T; declare readonly b = 1; declare static readonly c = -1n; }"},
      {"a.ts", "enum E { B } declare class C { readonly a = 'x'; static readonly b = E.B; readonly c = `c` }",
       "enum E { B, } declare class C { readonly a = 'x'; static readonly b = E.B; readonly c = `c`; }"},
      {"a.ts", "enum E { B } class C { declare readonly a = E?.B; declare readonly b = E['B'] }",
       "enum E { B, } class C { declare readonly a = E?.B; declare readonly b = E['B']; }"},
      {"a.ts", "class C { declare\na = 1 }", "class C { declare; a = 1; }"},
      {"a.ts", "class C { override\ndeclare a }", "class C { override; declare a; }"},
      {"a.ts", "class C { declare a = 1 }", kInitializer},
      {"a.ts", "class C { declare a\n= 1 }", kInitializer},
      {"a.ts", "class C { declare [a] = 1 }", kInitializer},
      {"a.ts", "class C { declare readonly a: number = 1 }", kInitializer},
      {"a.ts", "declare class C { a = 1 }", kInitializer},
      {"a.ts", "declare class C { accessor a = 1 }", kInitializer},
      {"a.ts", "declare namespace N { class C { a = 1 } }", kInitializer},
      {"a.d.ts", "export declare class C { a = 1; }", kInitializer},
      {"a.ts", "class C { declare readonly a = x }",
       "error: A readonly field in an ambient context may only hold a literal or an enum member"},
      {"a.ts", "class C { declare readonly a = (1) }",
       "error: A readonly field in an ambient context may only hold a literal or an enum member"},
      {"a.ts", "class C { declare #a: T }", "error: 'declare' modifier cannot be used with a private identifier"},
      {"a.ts", "class C { override declare a: T }",
       "error: 'override' modifier cannot be used with 'declare' modifier"},
      {"a.ts", "class C { declare override a: T }",
       "error: 'override' modifier cannot be used with 'declare' modifier"},
      {"a.ts", "declare class C { async\nm(): void }", "declare class C { async; m(): void; }"},
      {"a.ts", "declare class C { static async m(): void }",
       "error: 'async' modifier cannot be used in an ambient context"},
      {"a.d.ts", "export declare class C { async m(): void; }",
       "error: 'async' modifier cannot be used in an ambient context"},
  });
}

TEST(ParserReadings, AsyncInAmbientCode) {
  // An async arrow in ambient code is an error, except in the parameter
  // initializers of ambient functions, which TypeScript's checker never
  // visits. An ambient async function declaration TypeScript's parser reads
  // (only its checker rejects it), as our typescript corpus does.
  constexpr const char* kAsync = "error: 'async' modifier cannot be used in an ambient context";
  expect_readings({
      {"a.ts", "declare function f(a = async () => 1, b =\nasync x => x): T",
       "declare function f(a = async () => 1, b = async (x) => x): T;"},
      {"a.ts", "declare class C { m(a = async () => 1) }", "declare class C { m(a = async () => 1); }"},
      {"a.ts", "declare enum E { a = async, b = async(1), c = () => 1 }",
       "declare enum E { a = async, b = async(1), c = () => 1, }"},
      {"a.ts", "declare let a: typeof async; async function f() {}",
       "declare let a: typeof async; async function f() {}"},
      {"a.ts", "declare async function f<T>(): () => T", "declare async function f<T>(): () => T;"},
      {"a.ts", "declare namespace N { export async function f() }",
       "declare namespace N { export async function f(); }"},
      {"a.d.ts", "export default async function f(): T;", "export default async function f(): T;"},
      {"a.ts", "declare enum E { a = async () => 1 }", kAsync},
      {"a.ts", "declare enum E { a = async x => 1 }", kAsync},
      {"a.d.ts", "export enum E { a = async (\n) => 1 }", kAsync},
      {"a.ts", "declare class C extends f(async () => 1) {}", kAsync},
      {"a.ts", "declare class C { @(async () => 1) a }", kAsync},
      {"a.ts", "declare class C { [async () => 1]: T }", kAsync},
      // `async` and `function` share a line, or `async` is a name.
      {"a.ts", "declare async\nfunction f()", "error: Expected a declaration after 'declare'"},
  });
}

TEST(ParserReadings, ConstructorForms) {
  // TypeScript reads the word `constructor` as the constructor whatever
  // comes before it (its checker reports `static`), so it is no accessor,
  // generator or optional method, and has no type parameters or return
  // type; JavaScript reads static ones as methods named constructor. The
  // string `'constructor'` before `<` or `?` is a method to TypeScript.
  constexpr const char* kAccessor = "error: Class constructor may not be an accessor";
  constexpr const char* kOptional = "error: Class constructor may not be optional";
  expect_readings({
      {"a.ts", "class C { constructor() {} }", "class C { constructor() {} }"},
      {"a.ts", "class C { static constructor() {} }", "class C { static constructor() {} }"},
      {"a.ts", "class C { static\nconstructor() {} }", "class C { static constructor() {} }"},
      {"a.ts", "class C { 'constructor'?() {} }", "class C { 'constructor'?() {} }"},
      {"a.ts", "class C { 'constructor'<T>() {} }", "class C { 'constructor'<T>() {} }"},
      {"a.js", "class C { static get constructor() {} }", "class C { static get constructor() {} }"},
      {"a.js", "class C { static *constructor() {} }", "class C { static *constructor() {} }"},
      {"a.ts", "class C { constructor?() {} }", kOptional},
      {"a.ts", "class C { constructor\n?() {} }", kOptional},
      {"a.ts", "class C { static constructor?() {} }", kOptional},
      {"a.ts", "class C { constructor<T>() {} }", "error: Type parameters cannot appear on a constructor declaration"},
      {"a.ts", "class C { constructor(): void {} }",
       "error: Type annotation cannot appear on a constructor declaration"},
      {"a.ts", "class C { override constructor() {} }",
       "error: 'override' modifier cannot appear on a constructor declaration"},
      {"a.ts", "class C { static get constructor() {} }", kAccessor},
      {"a.ts", "class C { static get\nconstructor() {} }", kAccessor},
      {"a.ts", "class C { static set constructor(v) {} }", kAccessor},
      {"a.ts", "class C { static *constructor() {} }", "error: Class constructor may not be a generator"},
  });
}

TEST(ParserReadings, DecoratorsOnAConstructor) {
  // A decorator goes on the class, never on its constructor; a static
  // method named constructor takes one in JavaScript.
  constexpr const char* kDecorated = "error: Decorators are not valid on a constructor";
  expect_readings({
      {"a.js", "class C { @a static constructor() {} }", "class C { @a static constructor() {} }"},
      {"a.ts", "class C { @a m() {} constructor() {} }", "class C { @a m() {} constructor() {} }"},
      {"a.ts", "class C { @a\nm() {} }", "class C { @a m() {} }"},
      {"a.js", "class a extends b { @a constructor() {} }", kDecorated},
      {"a.ts", "class a extends b { @a constructor() {} }", kDecorated},
      {"a.ts", "class C { @a\nconstructor() {} }", kDecorated},
      {"a.js", "class C { @a 'constructor'() {} }", kDecorated},
  });
}

TEST(ParserReadings, DecoratorsOnSignatures) {
  // Without a body a method is an overload signature, or an abstract or
  // ambient member; its decorators belong on the implementation. A field
  // keeps its decorators in ambient code too.
  constexpr const char* kOverload = "error: A decorator can only decorate a method implementation, not an overload";
  constexpr const char* kNotHere = "error: Decorators are not valid here";
  expect_readings({
      {"a.ts", "class C { m(): void; @a m() {} }", "class C { m(): void; @a m() {} }"},
      {"a.ts", "declare class C { @a x: number }", "declare class C { @a x: number; }"},
      {"a.ts", "class C { @a m(): x }", kOverload},
      {"a.ts", "class C { @a\nm(): x\nm() {} }", kOverload},
      {"a.ts", "class C { @a m?(): void }", kOverload},
      {"a.ts", "abstract class C { @a abstract m(): x }", kOverload},
      {"a.d.ts", "export class C { @a m(): x }", kOverload},
      {"a.ts", "abstract class C { @a abstract get y(): x }", kNotHere},
      {"a.ts", "declare class C { @a get y(): x }", kNotHere},
  });
}

TEST(ParserReadings, ClassIndexSignaturesEndAtACommaToo) {
  // A class's index signature ends as a type member does, at `;` or `,`;
  // other members do not take a comma.
  expect_readings({
      {"a.ts", "class C { [s: symbol]: x, }", "class C { [s: symbol]: x; }"},
      {"a.ts", "class C { [s: string]: x,\na }", "class C { [s: string]: x; a; }"},
      {"a.ts", "class C { [s: symbol]: x,, }", "error: Unexpected token"},
  });
}

TEST(ParserReadings, AwaitUsingInAForHead) {
  // `await using` declares only a name on its line: `of` after a line break
  // makes `await using` an expression, which is no for-of target.
  constexpr const char* kTarget = "error: Invalid assignment target";
  expect_readings({
      {"a.js", "async function f() { for (await using of of []) {} }",
       "async function f() { for (await using of of []) {} }"},
      {"a.js", "async function f() { for (await using x of []) {} }",
       "async function f() { for (await using x of []) {} }"},
      {"a.js", "async function f() { for (await using\nof of []) {} }", kTarget},
      {"a.ts", "async function f() { for (await using\nx of []) {} }", "error: Expected `;` but found `x`"},
  });
}

TEST(ParserReadings, AccessorsNeedABody) {
  // Accessors have no overloads: only an abstract or ambient one goes
  // without a body.
  constexpr const char* kNoBody = "error: An accessor must have a body unless it is abstract or ambient";
  expect_readings({
      {"a.ts", "abstract class C { abstract get a(): T; abstract set a(v: T) }",
       "abstract class C { abstract get a(): T; abstract set a(v: T); }"},
      {"a.ts", "declare class C { get a(): T }", "declare class C { get a(): T; }"},
      {"a.ts", "declare namespace N { class C { get a(): T } }", "declare namespace N { class C { get a(): T; } }"},
      {"a.d.ts", "export declare class C { get a(): T; }", "export declare class C { get a(): T; }"},
      {"a.ts", "class C { get a(): T\n{ return x; } }", "class C { get a(): T { return x; } }"},
      {"a.ts", "class C { get a(): T }", kNoBody},
      {"a.ts", "class C { get a(): T\n}", kNoBody},
      {"a.ts", "class C { set a(v: T); }", kNoBody},
      {"a.ts", "abstract class C { get a(): T }", kNoBody},
  });
}

TEST(ParserReadings, ComputedNamesOfMethodsWithoutABody) {
  // A method without a body to bind it (ambient, an overload, abstract) has a
  // computed name TypeScript reads as a literal, a signed number, or a name
  // or dotted name; accessors, fields and methods with a body take any.
  constexpr const char* kAmbient =
      "error: A computed property name in an ambient context must refer to an expression whose type is a literal "
      "type or a 'unique symbol' type";
  constexpr const char* kOverload =
      "error: A computed property name in a method overload must refer to an expression whose type is a literal "
      "type or a 'unique symbol' type";
  expect_readings({
      {"a.ts", "declare class C { [a](): T; [a.b\n.c](): T; [a?.b.default](): T; ['a'](): T; [`a`](): T }",
       "declare class C { [a](): T; [a.b.c](): T; [a?.b.default](): T; ['a'](): T; [`a`](): T; }"},
      {"a.ts", "declare class C { [1](): T; [-1](): T; [+0x1](): T; get [f()](): T; [f()]: T }",
       "declare class C { [1](): T; [-1](): T; [+0x1](): T; get [f()](): T; [f()]: T; }"},
      {"a.ts", "class C { [a](): T; [a]() {} [f()]() {} }", "class C { [a](): T; [a]() {} [f()]() {} }"},
      {"a.ts", "interface I { [f()](): T }", "interface I { [f()](): T; }"},
      {"a.js", "class C { [f()]() {} }", "class C { [f()]() {} }"},
      {"a.ts", "declare class C { [void e](): T }", kAmbient},
      {"a.ts", "declare class C { static [f()]?(): T }", kAmbient},
      {"a.ts", "declare class C { [(a)](): T }", kAmbient},
      {"a.ts", "declare class C { [a!](): T }", kAmbient},
      {"a.ts", "declare class C { [this.a](): T }", kAmbient},
      {"a.ts", "declare class C { [a['b']](): T }", kAmbient},
      {"a.ts", "declare class C { [`a${b}`](): T }", kAmbient},
      {"a.ts", "declare class C { [-1n](): T }", kAmbient},
      {"a.ts", "declare namespace N { class C { [f()](): T } }", kAmbient},
      {"a.d.ts", "export class C { [a.b()](): T; }", kAmbient},
      {"a.ts", "class C { [f()](): T; [f()]() {} }", kOverload},
      {"a.ts", "let C = class { [-(1)](): T }", kOverload},
      {"a.ts", "abstract class C { abstract [a + b]\n(): T }", kOverload},
  });
}

TEST(ParserReadings, AccessorsAreNeverOptional) {
  // A `?` may follow the name of a method or a field, but an accessor's
  // parameters follow its name; `get?` and `get\n?` name a member `get`.
  constexpr const char* kNoParameters = "error: Expected `(` but found `?`";
  expect_readings({
      {"a.ts", "class C { a?() {} get?() {} set\n?(v) {} }", "class C { a?() {} get?() {} set?(v) {} }"},
      {"a.ts", "interface I { get?(): T; set\n?(v: T) }", "interface I { get?(): T; set?(v: T); }"},
      {"a.ts", "type T = { get?: T }", "type T = { get?: T; };"},
      {"a.ts", "class C { get a?() { return 1; } }", kNoParameters},
      {"a.ts", "class C { set [{}]?(v) {} }", kNoParameters},
      {"a.ts", "class C { static get\n#a?() { return 1; } }", kNoParameters},
      {"a.ts", "declare class C { get a?(): T }", kNoParameters},
      {"a.ts", "abstract class C { abstract set 1?(v: T) }", kNoParameters},
      {"a.ts", "interface I { get a?(): T }", kNoParameters},
      {"a.ts", "type T = { set\n[k]?(v: T) }", kNoParameters},
      {"a.ts", "let o = { get a?() { return 1; } };", kNoParameters},
  });
}

TEST(ParserReadings, InferOnlyInAConditionalTypesExtendsClause) {
  constexpr const char* kMisplaced =
      "error: 'infer' declarations are only permitted in the 'extends' clause of a conditional type";
  expect_readings({
      {"a.ts", "type A<T> = T extends { a: infer U } ? U : 0;", "type A<T> = T extends { a: infer U; } ? U : 0;"},
      {"a.ts", "type A<T> = T extends\ninfer U ? U : 0;", "type A<T> = T extends infer U ? U : 0;"},
      {"a.ts", "type A<T> = T extends infer\nU ? U : 0;", "type A<T> = T extends infer U ? U : 0;"},
      {"a.ts", "type A<T> = T extends (x: infer U) => 0 ? U : 0;", "type A<T> = T extends (x: infer U) => 0 ? U : 0;"},
      // However deeply, and in the branches of a conditional inside that clause.
      {"a.ts", "type A<T> = T extends (U extends V ? infer W : 0) ? W : 0;",
       "type A<T> = T extends (U extends V ? infer W : 0) ? W : 0;"},
      {"a.ts", "type A = infer T;", kMisplaced},
      {"a.ts", "type A = infer\nT;", kMisplaced},
      {"a.ts", "function f(): infer U {}", kMisplaced},
      {"a.ts", "interface I { x: infer x }", kMisplaced},
      {"a.ts", "type A<T> = T extends U ? infer V : 0;", kMisplaced},
      {"a.ts", "type A<T> = T extends infer U ? 1 : 0 | infer V;", kMisplaced},
  });
}

TEST(ParserReadings, UniqueTakesSymbol) {
  // TypeScript's checker wants `symbol`; another keyword type (`unique
  // number`) passes its parser, and the typescript corpus holds it as valid.
  constexpr const char* kSymbol = "error: Expected 'symbol' after 'unique'";
  expect_readings({
      {"a.ts", "declare const x: unique symbol;", "declare const x: unique symbol;"},
      {"a.ts", "declare const x: unique\nsymbol;", "declare const x: unique symbol;"},
      {"a.ts", "declare const x: unique number;", "declare const x: unique number;"},
      {"a.ts", "type A = unique T;", kSymbol},
      {"a.ts", "type A = unique\nT;", kSymbol},
      {"a.ts", "type A = unique {};", kSymbol},
      {"a.ts", "type A = unique symbol[];", kSymbol},
      {"a.ts", "type A = unique (symbol);", kSymbol},
      {"a.ts", "let x: [a, unique 0];", kSymbol},
  });
}

TEST(ParserReadings, AwaitAsATypeNameAtTheTopLevel) {
  // TypeScript reserves `await` at a module's top level, in types too; a
  // function, a namespace, and a class, type or enum member are not the top
  // level, but a member's computed key and decorators are.
  constexpr const char* kReserved = "error: 'await' is a reserved word at the top level of a module";
  expect_readings({
      {"a.ts", "function f(a: await): await {}", "function f(a: await): await {}"},
      {"a.ts", "f = <T = await>(a: await): await => a;", "f = <T = await>(a: await): await => a;"},
      {"a.ts", "type A = { x: await; y(): await; [k: string]: await };",
       "type A = { x: await; y(): await; [k: string]: await; };"},
      {"a.ts", "class C { x: await; m(\na: await) {} }", "class C { x: await; m(a: await) {} }"},
      {"a.ts", "enum E { a = x as await }", "enum E { a = x as await, }"},
      {"a.ts", "namespace N { let x: await; }", "namespace N { let x: await; }"},
      {"a.ts", "declare let x: await;", "declare let x: await;"},
      {"a.ts", "type A = await;", kReserved},
      {"a.ts", "x as\nawait;", kReserved},
      {"a.ts", "type A = () => await;", kReserved},
      {"a.ts", "type A<T> = T extends await.a ? 1 : 0;", kReserved},
      {"a.ts", "let x: typeof await;", kReserved},
      {"a.ts", "type A = typeof import('x').await;", kReserved},
      {"a.ts", "type A = { [x as await]: 1 };", kReserved},
      {"a.ts", "class C { [x as await] = 1 }", kReserved},
      {"a.ts", "class C { @(x as await) m() {} }", kReserved},
  });
}

TEST(ParserReadings, TypeArgumentsTakeNoTrailingComma) {
  constexpr const char* kTrailing = "error: Trailing comma not allowed";
  expect_readings({
      {"a.ts", "type A<T,> = B<T, U>;", "type A<T> = B<T, U>;"},
      {"a.ts", "type A = B<T,\nU>;", "type A = B<T, U>;"},
      // TypeScript's checker passes over an import type's arguments.
      {"a.ts", "type A = import('a').B<T,>;", "type A = import('a').B<T>;"},
      {"a.ts", "type A = B<T,>;", kTrailing},
      {"a.ts", "type A = B<T\n,>;", kTrailing},
      {"a.ts", "f<T,>();", kTrailing},
      {"a.ts", "x<T,>;", kTrailing},
      {"a.ts", "class C extends B<T,> {}", kTrailing},
      {"a.tsx", "x = <C<T,> />;", kTrailing},
  });
}

TEST(ParserReadings, ImportTypesTakeAStringLiteral) {
  constexpr const char* kString = "error: The argument of an import type must be a string literal";
  expect_readings({
      {"a.ts", "type A = import('x').B;", "type A = import('x').B;"},
      {"a.ts", "type A = typeof import(\n'x');", "type A = typeof import('x');"},
      {"a.ts", "type A = import(x);", kString},
      {"a.ts", "type A = typeof import(x);", kString},
      {"a.ts", "type A = import(`x`);", kString},
      {"a.ts", "type A = import(('x'));", kString},
  });
}

TEST(ParserReadings, ReservedWordsWhereATypeMayEndAList) {
  // Where a type must stand, any word names one, as in TypeScript; after the
  // `[` of an indexed access, and at the start of a tuple element or a type
  // argument, a reserved word that starts no type is an error.
  expect_readings({
      {"a.ts", "type A = default;", "type A = default;"},
      {"a.ts", "let x: x[this], y: x[typeof z], w: x[\nvoid];", "let x: x[this], y: x[typeof z], w: x[void];"},
      {"a.ts", "type A = [this, null, ...default];", "type A = [this, null, ...default];"},
      {"a.ts", "var x: x[default];", "error: Expected `]` or an index type"},
      {"a.ts", "var x: x[\ninstanceof];", "error: Expected `]` or an index type"},
      {"a.ts", "type A = [x, class];", "error: Type expected"},
      {"a.ts", "type A = B<default>;", "error: Type expected"},
  });
}

TEST(ParserReadings, TypeAssertionsAreAssignedToInParentheses) {
  constexpr const char* kTarget = "error: Invalid assignment target";
  expect_readings({
      {"a.ts", "(x as T) = 1; (y satisfies T) += 1; (<T>z) = 1;", "(x as T) = 1; (y satisfies T) += 1; (<T>z) = 1;"},
      {"a.ts", "[x as T] = a; [(y as T) = 1] = b;", "[x as T] = a; [(y as T) = 1] = b;"},
      {"a.ts", "for (x as T of y);", "for (x as T of y) ;"},
      {"a.ts", "x as T = 1;", kTarget},
      {"a.ts", "x satisfies\nT = 1;", kTarget},
      {"a.ts", "x as T += 1;", kTarget},
      {"a.ts", "<T>x = 1;", kTarget},
      {"a.ts", "a = x as T = 1;", kTarget},
      {"a.ts", "[x as T = 1] = b;", kTarget},
  });
}

TEST(ParserReadings, OptionalParametersComeLast) {
  constexpr const char* kRequired = "error: A required parameter cannot follow an optional parameter";
  expect_readings({
      {"a.ts", "function f(a?, b = 1, ...c) {}", "function f(a?, b = 1, ...c) {}"},
      {"a.ts", "function f(a = 1, b) {}", "function f(a = 1, b) {}"},
      {"a.ts", "f = (a?, b?) =>\n1;", "f = (a?, b?) => 1;"},
      {"a.ts", "function f(a?,\nb) {}", kRequired},
      {"a.ts", "function f(a = 1, b?, c) {}", kRequired},
      {"a.ts", "f = (a?, b) => 1;", kRequired},
      {"a.ts", "type F = new (a?, b) => 1;", kRequired},
      {"a.ts", "interface I { m(a?, b): void }", kRequired},
      {"a.ts", "function f({ a }?, b) {}", kRequired},
      {"a.ts", "function f(a? = 1) {}", "error: Parameter cannot have question mark and initializer"},
      // `?` in a conditional expression is no parameter's.
      {"a.ts", "x = a ? (b) : c;", "x = a ? (b) : c;"},
  });
}

TEST(ParserReadings, ParameterPropertiesAndTheirModifiers) {
  constexpr const char* kImplementation = "error: A parameter property is only allowed in a constructor implementation";
  expect_readings({
      {"a.ts", "class C { constructor(public readonly a, private\nb) {} }",
       "error: 'private' is a reserved word in strict mode"},
      {"a.ts", "class C { constructor(public readonly a) {} }", "class C { constructor(public readonly a) {} }"},
      {"a.ts", "class C { constructor(a); constructor(public a) {} }",
       "class C { constructor(a); constructor(public a) {} }"},
      {"a.ts", "class C { constructor(public public a) {} }", "error: Accessibility modifier already seen"},
      {"a.ts", "class C { constructor(public private a) {} }", "error: Accessibility modifier already seen"},
      {"a.ts", "class C { constructor(readonly readonly a) {} }", "error: 'readonly' modifier already seen"},
      {"a.ts", "class C { constructor(override override a) {} }", "error: 'override' modifier already seen"},
      // A class member's order: accessibility, `override`, `readonly`.
      {"a.ts", "class C extends B { constructor(protected override readonly a,\nprivate readonly b) {} }",
       "class C extends B { constructor(protected override readonly a, private readonly b) {} }"},
      {"a.ts", "class C { constructor(readonly public a) {} }",
       "error: 'public' modifier must precede 'readonly' modifier"},
      {"a.ts", "class C { constructor(readonly private a) {} }",
       "error: 'private' modifier must precede 'readonly' modifier"},
      {"a.ts", "class C extends B { constructor(override protected a) {} }",
       "error: 'protected' modifier must precede 'override' modifier"},
      {"a.ts", "class C extends B { constructor(readonly override a) {} }",
       "error: 'override' modifier must precede 'readonly' modifier"},
      {"a.ts", "class C { constructor(readonly\npublic a) {} }", "error: Expected `,` but found `public`"},
      {"a.ts", "class C { constructor(protected a); constructor(a) {} }", kImplementation},
      {"a.ts", "declare class C { constructor(readonly a) }", kImplementation},
      // One binding each: neither a rest parameter nor a pattern.
      {"a.ts", "class C { constructor(public a = 1,\nreadonly b?) {} }",
       "class C { constructor(public a = 1, readonly b?) {} }"},
      {"a.ts", "class C { constructor(public ...a) {} }",
       "error: A parameter property cannot be declared using a rest parameter"},
      {"a.ts", "class C { constructor(override ...a: T[]) {} }",
       "error: A parameter property cannot be declared using a rest parameter"},
      {"a.ts", "class C { constructor(public { a }) {} }",
       "error: A parameter property may not be declared using a binding pattern"},
      {"a.ts", "class C { constructor(private [a] = []) {} }",
       "error: A parameter property may not be declared using a binding pattern"},
  });
}

TEST(ParserReadings, GeneratorsHaveABody) {
  expect_readings({
      {"a.ts", "function* f() {}", "function* f() {}"},
      {"a.ts", "class C { *m() {} }", "class C { *m() {} }"},
      {"a.ts", "function* f();", "error: An overload signature cannot be declared as a generator"},
      {"a.ts", "class C { *m(); *m() {} }", "error: An overload signature cannot be declared as a generator"},
      {"a.ts", "declare function* f();", "error: Generators are not allowed in an ambient context"},
      {"a.ts", "declare class C { *m() }", "error: Generators are not allowed in an ambient context"},
  });
}

TEST(ParserReadings, TypeOnlyImportsTakeOneKindOfBinding) {
  constexpr const char* kBoth =
      "error: A type-only import can specify a default import or named bindings, but not both";
  expect_readings({
      {"a.ts", "import type a from './a';", "import type a from './a';"},
      {"a.ts", "import type * as b from './a';", "import type * as b from './a';"},
      {"a.ts", "import type, { b } from './a';", "import type, { b } from './a';"},
      {"a.ts", "import type a, * as b from './a';", kBoth},
      {"a.ts", "import type\na, { b } from './a';", kBoth},
  });
}

TEST(ParserReadings, ParameterDecoratorsInTypeScriptClassDeclarations) {
  // Only a method, setter or constructor with a body of a TypeScript class
  // declaration takes them (TypeScript's checker wants its legacy decorators
  // there; its parser reads them, and the typescript corpus holds them).
  constexpr const char* kNotHere = "error: Decorators are not valid here";
  expect_readings({
      {"a.ts", "class C { constructor(@a x) {} m(\n@b y) {} set s(@c z) {} }",
       "class C { constructor(@a x) {} m(@b y) {} set s(@c z) {} }"},
      {"a.ts", "function f(@a x) {}", kNotHere},
      {"a.ts", "f = function (@a x) {};", kNotHere},
      {"a.ts", "f = (@a x) => 1;", kNotHere},
      {"a.ts", "x = { m(@a x) {} };", kNotHere},
      {"a.ts", "x = class { m(@a x) {} };", kNotHere},
      {"a.ts", "class C { m(@a x); m(x) {} }", kNotHere},
      {"a.ts", "interface I { m(@a x): void }", kNotHere},
      {"a.js", "class C { m(@a x) {} }", kNotHere},
      {"a.js", "class C { constructor(\n@a x) {} }", kNotHere},
  });
}

TEST(ParserReadings, JsxElementsInTypeScriptAreWholeOperands) {
  // TypeScript reads an element as a whole unary operand, `new <` as type
  // arguments, and `<T extends U` (U not `=`, `>` or `/`) as the type
  // parameters of an arrow function; JavaScript's JSX reads them otherwise.
  constexpr const char* kNoSemicolon =
      "error: Expected a semicolon or an implicit semicolon after a statement, but found none";
  constexpr const char* kArrow = "error: Expected a generic arrow function after `<T extends` in a .tsx file";
  expect_readings({
      {"a.tsx", "x = <a /> as T; y = !<b />;", "x = <a /> as T; y = !<b />;"},
      {"a.tsx", "x = <a />\n(b);", "x = <a />; (b);"},
      {"a.tsx", "x = <T extends U>(a) => a;", "x = <T extends U>(a) => a;"},
      {"a.tsx", "x = <T extends />;", "x = <T extends />;"},
      {"a.tsx", "x = <T extends></T>;", "x = <T extends></T>;"},
      {"a.jsx", "x = <a />.b;", "x = (<a />).b;"},
      {"a.jsx", "x = new <a />();", "x = new (<a />)();"},
      {"a.tsx", "x = <a />!;", kNoSemicolon},
      {"a.tsx", "x = <a></a>.b;", kNoSemicolon},
      {"a.tsx", "x = <></>();", kNoSemicolon},
      {"a.tsx", "new <div></div>;", "error: Expected an expression after 'new'"},
      {"a.tsx", "x = <T extends x />;", kArrow},
      {"a.tsx", "x = <T extends\nx>1</T>;", kArrow},
  });
}

TEST(ParserReadings, ClassDeclarationModifiers) {
  // `declare` and `abstract` go before `class` in either order, each on the
  // line of the next word, and decorators go ahead of both: after a line
  // break or before a decorator the word is an expression.
  constexpr const char* kNoSemicolon =
      "error: Expected a semicolon or an implicit semicolon after a statement, but found none";
  constexpr const char* kClassOnItsLine = "error: Expected 'class' after 'abstract', on its line";
  expect_readings({
      {"a.ts", "declare abstract class C {}", "declare abstract class C {}"},
      {"a.ts", "abstract declare class C { m(): void }", "declare abstract class C { m(): void; }"},
      {"a.ts", "export abstract declare class C {}", "export declare abstract class C {}"},
      {"a.ts", "@a abstract declare class C {}", "@a declare abstract class C {}"},
      {"a.ts", "export @a abstract declare class C {}", "export @a declare abstract class C {}"},
      {"a.ts", "export @a declare abstract class C {}", "export @a declare abstract class C {}"},
      {"a.ts", "{ abstract declare class C {} }", "{ declare abstract class C {} }"},
      {"a.ts", "abstract\ndeclare class C {}", "abstract; declare class C {}"},
      {"a.ts", "declare\nabstract class C {}", "declare; abstract class C {}"},
      {"a.ts", "export default abstract\nclass C {}", "export default abstract; class C {}"},
      {"a.ts", "abstract declare class C { m() {} }",
       "error: An implementation cannot be declared in ambient contexts"},
      {"a.ts", "declare abstract declare class C {}", "error: 'declare' modifier already seen"},
      {"a.ts", "abstract declare\nclass C {}", kNoSemicolon},
      {"a.ts", "declare @a class C {}", kNoSemicolon},
      {"a.ts", "declare @a abstract class C {}", kNoSemicolon},
      {"a.ts", "export declare @a class C {}", "error: Expected a declaration, `{`, `*` or `default` after 'export'"},
      {"a.ts", "@a abstract\nclass C {}", kClassOnItsLine},
      {"a.ts", "@a declare abstract\nclass C {}", kClassOnItsLine},
      {"a.ts", "export default @a abstract\nclass {}", "error: Decorators must be followed by a class"},
      {"a.ts", "export default abstract declare class {}", kNoSemicolon},
      {"a.js", "abstract declare class C {}", kNoSemicolon},
  });
}

TEST(ParserReadings, IndexSignatureParameters) {
  // One parameter, no trailing comma, and a key that is no written string or
  // number literal type (a mapped type takes those); what a type reference
  // names is left to a checker.
  constexpr const char* kLiteral =
      "error: An index signature parameter type cannot be a literal type; a mapped type takes literal keys";
  constexpr const char* kTrailingComma = "error: An index signature cannot have a trailing comma";
  expect_readings({
      {"a.ts", "interface I { [k: string]: T }", "interface I { [k: string]: T; }"},
      {"a.ts", "interface I { [k:\nstring]: T }", "interface I { [k: string]: T; }"},
      {"a.ts", "type A = { [k: `a${string}`]: T };", "type A = { [k: `a${string}`]: T; };"},
      {"a.ts", "type A = { [k: string | 'a' | number | 1]: T };", "type A = { [k: string | 'a' | number | 1]: T; };"},
      {"a.ts", "interface I<K> { [k: K]: T }", "interface I<K> { [k: K]: T; }"},
      {"a.ts", "interface I { [k: 'a']: T }", kLiteral},
      {"a.ts", "interface I { [k: `wow`]: T }", kLiteral},
      {"a.ts", "class C { [k: -1]: T }", kLiteral},
      {"a.ts", "type A = { [k: ('a' | 'b')]: T };", kLiteral},
      {"a.ts", "type A = { [k: symbol | 'a']: T };", kLiteral},
      {"a.ts", "type A = { [k: string | 1]: T };", kLiteral},
      {"a.ts", "let x: { [x: true]: a };", kLiteral},
      {"a.ts", "let x: { [x:\n1n]: a };", kLiteral},
      {"a.ts", "let x: { [x: string | false]: a };", kLiteral},
      {"a.ts", "let x: { [x: -1n]: a };", kLiteral},
      {"a.ts", "interface I { [k: string,]: T }", kTrailingComma},
      {"a.ts", "class C { [k: string,\n]: T }", kTrailingComma},
      {"a.ts", "type A = { [k: string, j: number]: T };", "error: An index signature must have exactly one parameter"},
  });
}

TEST(ParserReadings, AccessorParameters) {
  // A getter takes no parameter and a setter one, in TypeScript with no type
  // parameters, no `?`, no default value and no return type, in classes,
  // object literals and type members alike; `this: T` is no parameter.
  constexpr const char* kTypeParameters = "error: An accessor cannot have type parameters";
  constexpr const char* kOneParameter = "error: A 'set' accessor must have exactly one parameter";
  constexpr const char* kInitializer = "error: A 'set' accessor parameter cannot have an initializer";
  constexpr const char* kReturnType = "error: A 'set' accessor cannot have a return type annotation";
  expect_readings({
      {"a.ts", "class C { get a(): T { return x; } set a(v: T) {} }",
       "class C { get a(): T { return x; } set a(v: T) {} }"},
      {"a.ts", "class C { get a(this: C) { return 1; } set a(this: C, v) {} }",
       "class C { get a(this: C) { return 1; } set a(this: C, v) {} }"},
      {"a.ts", "x = { get\na() { return 1; }, set a([v]) {} };", "x = { get a() { return 1; }, set a([v]) {} };"},
      {"a.ts", "interface I { get a(): T; set a(v: T); }", "interface I { get a(): T; set a(v: T); }"},
      {"a.js", "x = { set a(v = 1) {} };", "x = { set a(v = 1) {} };"},
      {"a.ts", "class C { get a<T>() { return 1; } }", kTypeParameters},
      {"a.ts", "x = { set a<T>(v) {} };", kTypeParameters},
      {"a.ts", "interface I { get a<T>(): T }", kTypeParameters},
      {"a.ts", "class C { set a(v?) {} }", "error: A 'set' accessor cannot have an optional parameter"},
      {"a.ts", "x = { set a(v = 1) {} };", kInitializer},
      {"a.ts", "class C { set a(v): void {} }", kReturnType},
      {"a.ts", "interface I { get a(x): T }", "error: A 'get' accessor must not have parameters"},
      {"a.ts", "interface I { set a() }", kOneParameter},
      {"a.ts", "type A = { set a(x, y) };", kOneParameter},
      {"a.ts", "interface I { set a(...x) }", "error: A 'set' accessor cannot have a rest parameter"},
      {"a.ts", "type A = { set a(x = 1) };", kInitializer},
      {"a.ts", "interface I { set a(x): void }", kReturnType},
      {"a.ts", "class C { set a(this: C) {} }", kOneParameter},
  });
}

TEST(ParserReadings, EnumMembersTakeNoAwaitOrYield) {
  // An enum's members are set up in a function of its own: neither the
  // module's top level nor an enclosing async function or generator lends
  // them the await or yield operator; a function inside them has its own.
  constexpr const char* kAwait =
      "error: 'await' is only allowed within async functions and at the top level of modules";
  expect_readings({
      {"a.ts", "enum E { X = (async () => await 1)() }", "enum E { X = (async () => await 1)(), }"},
      {"a.ts", "enum E {\nX = (function* () { yield 1; })()\n}", "enum E { X = (function*() { yield 1; })(), }"},
      {"a.ts", "const x = await 1; enum E { X = 1 }", "const x = await 1; enum E { X = 1, }"},
      {"a.ts", "enum E { X = await 1 }", kAwait},
      {"a.ts", "enum E { X =\nawait 1 }", kAwait},
      {"a.ts", "enum E { X = f(await 1) }", kAwait},
      {"a.ts", "async function f() { enum E { X = await 1 } }", kAwait},
      {"a.ts", "enum E { X = class { [await 1] = 1 } }", kAwait},
      {"a.ts", "function* g() { enum E { X = yield 1 } }", "error: 'yield' is a reserved word in strict mode"},
  });
}

TEST(ParserReadings, TypeArgumentsOpenedByAShiftLeft) {
  // `<<` splits into two `<` where type arguments start with a generic
  // function type, in an expression and in a type (but a `typeof` query's,
  // as TypeScript reads them). Where no type argument
  // list fits, `<<` is the shift operator (one token, the longest); the
  // oracle keeps TypeScript's rejection of those forms (its parser keeps a
  // reading its own error recovery completed).
  expect_readings({
      {"a.ts", "f<<T>(x: T) => T>(y);", "f< <T>(x: T) => T>(y);"},
      {"a.ts", "f<<T>() => T>\n(y);", "f< <T>() => T>(y);"},
      {"a.ts", "x<<T>() => T>;", "x< <T>() => T>;"},
      {"a.ts", "f?.<<T>() => T>(y);", "f?.< <T>() => T>(y);"},
      {"a.ts", "type A = Array<<T>() => T>;", "type A = Array< <T>() => T>;"},
      {"a.ts", "type A = Array<\n<T>() => T>;", "type A = Array< <T>() => T>;"},
      {"a.ts", "x<<x<x>>(x);", "(x << x) < x >> (x);"},
      {"a.ts", "(x<<x<x>>(x)).x;", "((x << x) < x >> (x)).x;"},
      {"a.ts", "x<<2>(a);", "(x << 2) > (a);"},
      {"a.ts", "x<<x|x>\nx>{};", "x << x | x > x > {};"},
      {"a.ts", "type Q = typeof f<\n<T>() => T>;", "type Q = typeof f< <T>() => T>;"},
      {"a.ts", "type A = B<<T>;", "error: Expected `(` but found `;`"},
      {"a.ts", "type Q = typeof f<<T>() => T>;",
       "error: Expected a semicolon or an implicit semicolon after a statement, but found none"},
  });
}

TEST(ParserReadings, InferConstraintsAcrossALineBreak) {
  // Unlike a conditional type's `extends`, an `infer` constraint may follow
  // a line break; it stays the conditional's only where a `?` follows and a
  // conditional may stand.
  expect_readings({
      {"a.ts", "type A<T> = T extends infer U extends string ? U : 0;",
       "type A<T> = T extends infer U extends string ? U : 0;"},
      {"a.ts", "type A<T> = T extends infer U\nextends string ? U : 0;",
       "type A<T> = T extends infer U extends string ? U : 0;"},
      {"a.ts", "type A<T> = T extends { a: infer U extends x, b: infer U\nextends x } ? U : 0;",
       "type A<T> = T extends { a: infer U extends x; b: infer U extends x; } ? U : 0;"},
      {"a.ts", "type A<T> = T extends [infer U\nextends string] ? U : 0;",
       "type A<T> = T extends [infer U extends string] ? U : 0;"},
      {"a.ts", "type A<T> = T extends (infer U extends string ? 1 : 0) ? 1 : 0;",
       "type A<T> = T extends (infer U extends string ? 1 : 0) ? 1 : 0;"},
      {"a.ts", "type A<T> = T extends (infer U\nextends string ? 1 : 0) ? 1 : 0;",
       "error: Expected `)` but found `extends`"},
  });
}

TEST(ParserReadings, TypeParameterModifiersByOwner) {
  // `in` and `out` only on a class's, an interface's or a type alias's type
  // parameters, `in` before `out`, each once; `const` only on a class's, a
  // function's, a method's or a signature's. A modifier shares the line of
  // the name it modifies, and `extends` is no name.
  constexpr const char* kIn =
      "error: 'in' modifier can only appear on a type parameter of a class, interface or type alias";
  constexpr const char* kOut =
      "error: 'out' modifier can only appear on a type parameter of a class, interface or type alias";
  constexpr const char* kConst =
      "error: 'const' modifier can only appear on a type parameter of a function, method or class";
  expect_readings({
      {"a.ts", "class C<in out T, const U> {}", "class C<in out T, const U> {}"},
      {"a.ts", "x = class<const in T> {};", "x = class<const in T> {};"},
      {"a.ts", "interface I<in T, out U> {}", "interface I<in T, out U> {}"},
      {"a.ts", "type A<\nout T> = T;", "type A<out T> = T;"},
      {"a.ts", "function f<const T>() {}", "function f<const T>() {}"},
      {"a.ts", "type F = new <const T>() => T;", "type F = new <const T>() => T;"},
      {"a.ts", "interface I { m<const T>(): T; <const U>(): U }", "interface I { m<const T>(): T; <const U>(): U; }"},
      {"a.ts", "class C<out, in = x> {}", "error: Unexpected keyword 'in'"},
      {"a.ts", "class C<out = x> {}", "class C<out = x> {}"},
      {"a.ts", "function x<T, out U, V extends x>() {}", kOut},
      {"a.ts", "x = function <in T>() {};", kIn},
      {"a.ts", "class C { m<in T>() {} }", kIn},
      {"a.ts", "x = { m<out T>() {} };", kOut},
      {"a.ts", "type F = <out T>() => T;", kOut},
      {"a.ts", "interface I { new <in T>(): T }", kIn},
      {"a.ts", "declare function f<in T>(): void;", kIn},
      {"a.ts", "class C<out in T> {}", "error: 'in' modifier must precede 'out' modifier"},
      {"a.ts", "class C<in in T> {}", "error: 'in' modifier already seen"},
      {"a.ts", "interface I<out out T> {}", "error: 'out' modifier already seen"},
      {"a.ts", "interface I<const T> {}", kConst},
      {"a.ts", "type A<const T> = T;", kConst},
      {"a.ts", "class C<out\nT> {}", "error: Expected `,` but found `T`"},
      {"a.ts", "class C<in out\nT> {}", "error: Expected `,` but found `T`"},
      {"a.ts", "function f<const\nT>() {}", "error: Unexpected keyword 'const'"},
      {"a.ts", "class C<out extends x> {}", "error: Unexpected keyword 'extends'"},
  });
}

TEST(ParserReadings, EmptyTypeArgumentsOfAnImportType) {
  // TypeScript's checker passes over `<>` after an import type, as over a
  // trailing comma there; elsewhere an empty list is an error.
  constexpr const char* kEmpty = "error: Type argument list cannot be empty";
  expect_readings({
      {"a.ts", "type A = import('a').B<>;", "type A = import('a').B<>;"},
      {"a.ts", "let a: typeof import('a')<\n>;", "let a: typeof import('a')<>;"},
      {"a.ts", "type A = B<>;", kEmpty},
      {"a.ts", "type A = typeof b<>;", kEmpty},
      {"a.ts", "class C extends B<> {}", kEmpty},
  });
}

TEST(ParserReadings, AwaitEndsTypeArgumentsInAnAsyncFunction) {
  // TypeScript asks whether a type starts before it leaves an async
  // function's or a static block's context for the type's, so `await` (a
  // keyword there) starts no type argument of an expression, heritage clause
  // or JSX element; inside a type it is a name, and a function inside the
  // static block is out of it. `yield` is reserved in modules.
  constexpr const char* kAwait = "error: 'await' cannot start a type argument in an async function or a static block";
  expect_readings({
      {"a.ts", "async function g() { f<[await]>(1); let a: x<await>[await]; x as await; }",
       "async function g() { f<[await]>(1); let a: x<await>[await]; x as await; }"},
      {"a.ts", "async function g() { type A = B<\nawait>; }", "async function g() { type A = B<await>; }"},
      {"a.ts", "function g() { f<await>(1); }", "function g() { f<await>(1); }"},
      {"a.ts", "async function g() { class C { m() { f<await>(1); } } }",
       "async function g() { class C { m() { f<await>(1); } } }"},
      {"a.ts", "class K { static { x = () => f<await>(1); } }", "class K { static { x = () => f<await>(1); } }"},
      {"a.ts", "async function g() { f<await>(1); }", "error: Unexpected token"},
      {"a.ts", "class K { static { f<await>(1); } }", "error: 'await' is not allowed in class static blocks"},
      {"a.ts", "async function g() { f<x, await>(1); }", "error: Unexpected token"},
      {"a.ts", "async function g() { f<\nawait>(1); }", "error: Unexpected token"},
      {"a.ts", "const g = async () => new C<await.x>();", "error: Unexpected token"},
      {"a.ts", "async function g() { class C extends D<await> {} }", kAwait},
      {"a.ts", "async function g() { class C implements I<await> {} }", kAwait},
      {"a.ts", "async function g() { interface I extends J<await> {} }", kAwait},
      {"a.ts", "class K { static { class C { [f?.<await>()] = 1 } } }", kAwait},
      {"a.tsx", "async function g() { return <C<await> />; }", kAwait},
      {"a.ts", "function* g() { f<yield>(1); }", "error: 'yield' is a reserved word in strict mode"},
  });
}

TEST(ParserReadings, ParameterDecoratorsStandWhereTheClassDoes) {
  // A parameter's decorators are evaluated where the class stands: a
  // top-level class's at the module's top level, where `await` names no
  // type, as TypeScript reads them; a function inside them is not the top
  // level.
  constexpr const char* kReserved = "error: 'await' is a reserved word at the top level of a module";
  expect_readings({
      {"a.ts", "class C { m(@(() => x as await) a) {} }", "class C { m(@(() => x as await) a) {} }"},
      {"a.ts", "function f() { class C { m(@(x as await) a) {} } }",
       "function f() { class C { m(@(x as await) a) {} } }"},
      {"a.ts", "namespace N { class C { m(@(x as await) a) {} } }",
       "namespace N { class C { m(@(x as await) a) {} } }"},
      {"a.ts", "class C { m(a = x as await) {} }", "class C { m(a = x as await) {} }"},
      {"a.ts", "class C { m(@(x as await) a) {} }", kReserved},
      {"a.ts", "class C { constructor(\n@(x as await) a) {} }", kReserved},
      {"a.ts", "{ class C { set m(@(x<await>) a) {} } }", kReserved},
  });
}

TEST(ParserReadings, ReadonlyOnlyOnPropertyAndIndexSignatures) {
  // In an interface or a type literal `readonly` takes a property or an
  // index signature, on its line; a method, accessor or construct signature
  // is an error (the print dropped the word). Before `(`, a `:` or a line
  // break `readonly` is a name.
  constexpr const char* kReadonly =
      "error: 'readonly' modifier can only appear on a property declaration or index signature";
  expect_readings({
      {"a.ts", "interface I { readonly x: () => x; readonly [k: string]: x }",
       "interface I { readonly x: () => x; readonly [k: string]: x; }"},
      {"a.ts", "interface I { readonly(): x; readonly get: x }", "interface I { readonly(): x; readonly get: x; }"},
      {"a.ts", "interface I { readonly\nx(): x }", "interface I { readonly; x(): x; }"},
      {"a.ts", "type A = { readonly x<U>(): x };", kReadonly},
      {"a.ts", "interface I { readonly x?(): x }", kReadonly},
      {"a.ts", "interface I { readonly get x(): x }", kReadonly},
      {"a.ts", "interface I { readonly new (): x }", kReadonly},
  });
}

TEST(ParserReadings, AccessorSignaturesAcrossALineBreak) {
  // In a type member, as in a class, `get` or `set` takes its name or key on
  // the next line too; before `(`, `<`, `:` or `?` it is the member's name.
  expect_readings({
      {"a.ts", "type A = { get\ny(): x };", "type A = { get y(): x; };"},
      {"a.ts", "interface I { set\ny(v) }", "interface I { set y(v); }"},
      {"a.ts", "type A = { get\n[K in x](): x };", "type A = { get [K in x](): x; };"},
      {"a.ts", "interface I { get\n'a'(): x; set\n0(v) }", "interface I { get 'a'(): x; set 0(v); }"},
      {"a.ts", "type A = { get\n(): x };", "type A = { get(): x; };"},
      {"a.ts", "type A = { get\n<T>(): x };", "type A = { get<T>(): x; };"},
      {"a.ts", "type A = { get\n?: x; set\n: y };", "type A = { get?: x; set: y; };"},
      {"a.ts", "interface I { get\ny: x }", "error: Expected `(` but found `:`"},
  });
}

TEST(ParserReadings, ArrowsWithAReturnTypeInAConditional) {
  // In the true branch of a conditional an arrow takes a return type only
  // where the conditional's `:` follows it, unless its head is an arrow's
  // alone (`()` before `=>`, `(...`, `(x:`), which passes the return type on
  // to its concise body. JavaScript has no return types.
  constexpr const char* kNoColon = "error: Expected `:` but found `end of file`";
  expect_readings({
      {"a.js", "a ? () => (c) : d => e", "a ? () => (c) : (d) => e;"},
      {"a.ts", "a ? (c) : d => e", "a ? (c) : (d) => e;"},
      {"a.ts", "a ? (b) => (c) : d => e", "a ? (b) => (c) : (d) => e;"},
      {"a.ts", "a ? () => (c): d => e : f", "a ? () => (c): d => e : f;"},
      {"a.ts", "a ? (x: T): U => v : w", "a ? (x: T): U => v : w;"},
      {"a.ts", "a ? () => {} : d", "a ? () => {} : d;"},
      {"a.ts", "a ? () => (c): d => e", kNoColon},
      {"a.ts", "a ? () => (c)\n: d => e", kNoColon},
      {"a.ts", "a ? async () => (c): d => e", kNoColon},
      {"a.ts", "a ? (...x): U => v", kNoColon},
      {"a.ts", "a ? (x?) => (c): d => e", kNoColon},
  });
}

TEST(ParserReadings, TupleElementOrderAndModifiers) {
  // TypeScript's checker holds every tuple it visits to an order: no
  // required element after an optional one, nothing optional after a rest
  // element (`...T[]`, one that spells out an array type), one rest element
  // at most. A variadic `...T` may stand anywhere; what it spreads only its
  // checker knows. The checker never visits an import type's type arguments.
  // A `?` makes an element optional only after the whole element's type.
  constexpr const char* kRequired = "error: A required element cannot follow an optional element";
  constexpr const char* kOptional = "error: An optional element cannot follow a rest element";
  constexpr const char* kRest = "error: A rest element cannot follow another rest element";
  constexpr const char* kPostfix = "error: '?' at the end of a type is not valid TypeScript syntax";
  expect_readings({
      {"a.ts", "type A = [x, x?, x?, ...x[]];", "type A = [x, x?, x?, ...x[]];"},
      {"a.ts", "type A = [...x[], x, ...T];", "type A = [...x[], x, ...T];"},
      {"a.ts", "type A = [x?, ...T, ...x[]];", "type A = [x?, ...T, ...x[]];"},
      {"a.ts", "type A = [...T, x?, ...U];", "type A = [...T, x?, ...U];"},
      {"a.ts", "type A = [a: x, b?: y, ...c: z[]];", "type A = [a: x, b?: y, ...c: z[]];"},
      {"a.ts", "type A = [x[]?, (x | y)?, typeof x?,\ny?\n];", "type A = [x[]?, (x | y)?, typeof x?, y?];"},
      {"a.ts", "type A = import('a')<[x?, x, ...x[], ...x[]]>;", "type A = import('a')<[x?, x, ...x[], ...x[]]>;"},
      {"a.ts", "type A = [x?, x];", kRequired},
      {"a.ts", "type A = [x?,\nx];", kRequired},
      {"a.ts", "type A = [a?: x, b: y];", kRequired},
      {"a.ts", "type A = [x?, ...T, (x)];", kRequired},
      {"a.ts", "x<[x?, x]>;", kRequired},
      {"a.d.ts", "declare let a: [x, [x?, x]];", kRequired},
      {"a.ts", "type A = [...x[], x?];", kOptional},
      {"a.ts", "type A = [...a: x[], b?: y];", kOptional},
      {"a.ts", "type A = [...(x[]), x?];", kOptional},
      {"a.ts", "type A = [...[...x[]], x?];", kOptional},
      {"a.ts", "type A = [...x[], y, ...z[]];", kRest},
      {"a.ts", "type A = [...a: x[], ...b: y[]];", kRest},
      {"a.ts", "type A = [...a?: x];", "error: A tuple member cannot be both optional and rest"},
      {"a.ts", "type A = [a: x?];",
       "error: A labeled tuple element is optional with a `?` after its name, before the colon, not after its type"},
      {"a.ts", "type A = [a: ...x[]];",
       "error: A labeled tuple element is rest with a `...` before its name, not before its type"},
      {"a.ts", "type A = [x | y?];", kPostfix},
      {"a.ts", "type A = [| x?];", kPostfix},
      {"a.ts", "type A = [keyof x?];", kPostfix},
      {"a.ts", "type A = [() => x?];", kPostfix},
      {"a.ts", "type A = [x extends y ? a : b?];", kPostfix},
      {"a.ts", "type A = [x\n?];", "error: Expected `,` but found `?`"},
      {"a.ts", "type A = [...x?];", "error: '?' at the end of a type is not valid TypeScript syntax"},
  });
}

TEST(ParserReadings, ImportTypeOptions) {
  // After the argument's comma, the options: one `with` (or `assert`)
  // property holding attributes, each a name or string, a colon and any
  // value; a comma may end either object, but none follows the options.
  // TypeScript's checker, where it visits the type (not in an import type's
  // type arguments), wants one attribute. (It also wants a string key to be
  // 'resolution-mode' and its string value 'import' or 'require', but our
  // typescript corpus holds others as valid.)
  constexpr const char* kOptions = "error: The options of an import type must be `{ with: { ... } }`";
  constexpr const char* kAttribute = "error: An import attribute is a name or string, a colon and a value";
  constexpr const char* kOneKey = "error: An import type's attributes have exactly one key, 'resolution-mode'";
  expect_readings({
      {"a.ts", "type A = import('a', { with: { 'resolution-mode': 'import', }, });",
       "type A = import('a', { with: { 'resolution-mode': 'import' } });"},
      {"a.ts", "type A = typeof import('a', {\nassert: { 'resolution-mode': `require` } }\n).B;",
       "type A = typeof import('a', { assert: { 'resolution-mode': `require` } }).B;"},
      {"a.ts", "type A = import('a', { with: { if: 'x' } });", "type A = import('a', { with: { if: 'x' } });"},
      {"a.ts",
       "type A = import('a', { with: { 'type': 'json' } }) | import('b', { assert: { 'resolution-mode': 'x' } });",
       "type A = import('a', { with: { 'type': 'json' } }) | import('b', { assert: { 'resolution-mode': 'x' } });"},
      {"a.ts", "type A = import('a', { with: { type: 'json' } }).B<import('b', { with: {} })>;",
       "type A = import('a', { with: { type: 'json' } }).B<import('b', { with: {} })>;"},
      {"a.ts", "type A = import('a',);", "error: Expected `{` but found `)`"},
      {"a.ts", "type A = import('a',\n);", "error: Expected `{` but found `)`"},
      {"a.d.ts", "declare global { const x: import('./module',) }", "error: Expected `{` but found `)`"},
      {"a.ts", "type A = import('a', { with: { a: 'b' } },);", "error: Expected `)` but found `,`"},
      {"a.ts", "type A = import('a', {});", kOptions},
      {"a.ts", "type A = import('a', { 'with': {} });", kOptions},
      {"a.ts", "type A = import('a', { w\\u0069th: {} });", kOptions},
      {"a.ts", "type A = import('a', { with: {}, a: 1 });", kOptions},
      {"a.ts", "type A = import('a', { with: ({}) });", kOptions},
      {"a.ts", "type A = import('a', { with: { [a]: 'b' } });", kAttribute},
      {"a.ts", "type A = import('a', { with: { 1: 'b' } });", kAttribute},
      {"a.ts", "type A = import('a', { with: { a } });", kAttribute},
      {"a.ts", "type A = import('a', { with: { ...a } });", kAttribute},
      {"a.ts", "type A = import('a', { with: { a() {} } });", kAttribute},
      {"a.ts", "type A = import('a', { with: {} });", kOneKey},
      {"a.ts", "type A = import('a', { with: { a: 'b', c: 'd' } });", kOneKey},
  });
}
TEST(ParserReadings, AssertsAndTypePredicates) {
  // `x is T` wants its `is` on the name's line, and `asserts is T` names a
  // parameter `asserts`. Otherwise any word after `asserts` on its line is
  // the asserted name, a reserved word one in error (`this` aside), and the
  // `is` may follow a line break; after a line break `asserts` is a type
  // name. A name there is held to the rules of a type name.
  constexpr const char* kVoid = "error: Identifier expected. 'void' is a reserved word that cannot be used here";
  constexpr const char* kEscaped = "error: Keywords cannot contain escape characters";
  constexpr const char* kNoSemicolon =
      "error: Expected a semicolon or an implicit semicolon after a statement, but found none";
  expect_readings({
      {"a.ts", "declare function f(x): asserts x;", "declare function f(x): asserts x;"},
      {"a.ts", "declare function f(x): asserts x\nis string;", "declare function f(x): asserts x is string;"},
      {"a.ts", "declare function f(x): asserts this\nis T;", "declare function f(x): asserts this is T;"},
      {"a.ts", "declare function f(asserts): asserts is string;", "declare function f(asserts): asserts is string;"},
      {"a.ts", "declare function f(x): asserts string;", "declare function f(x): asserts string;"},
      {"a.ts", "declare function f(x): asserts let;", "declare function f(x): asserts let;"},
      {"a.ts", "function f(x): asserts await {}", "function f(x): asserts await {}"},
      {"a.ts", "declare function f(x): asserts\nvoid 0;", "declare function f(x): asserts; void 0;"},
      {"a.ts", "declare function f(x): asserts void;", kVoid},
      {"a.ts", "declare function f(x): asserts \\u0076oid;", kVoid},
      {"a.ts", "interface I { m(x): asserts void is x }", kVoid},
      {"a.ts", "declare function f(x): asserts null;",
       "error: Identifier expected. 'null' is a reserved word that cannot be used here"},
      {"a.ts", "type F = (x) => asserts typeof;",
       "error: Identifier expected. 'typeof' is a reserved word that cannot be used here"},
      {"a.ts", "function f(x): asserts let {}", "error: 'let' is a reserved word in strict mode"},
      {"a.ts", "function f(x): yield is x {}", "error: 'yield' is a reserved word in strict mode"},
      {"a.ts", "type F = (x) => await is x;", "error: 'await' is a reserved word at the top level of a module"},
      {"a.ts", "declare function f(x): asserts \\u0074his;", kEscaped},
      {"a.ts", "let a: \\u0074his;", kEscaped},
      {"a.ts", "declare function f(x): void is x;", kNoSemicolon},
      // A keyword before `is` starts a type: `typeof is` queries a value `is`.
      {"a.ts", "declare function f(x): typeof is;\nlet a: typeof is\n.b;",
       "declare function f(x): typeof is; let a: typeof is.b;"},
      {"a.ts", "declare function f(x): typeof is x;", kNoSemicolon},
      {"a.ts", "declare function f(x): null is x;", kNoSemicolon},
      {"a.ts", "declare function f(x): x\nis x;", kNoSemicolon},
      {"a.ts", "declare function f(x): asserts is;", "error: Type expected"},
  });
  // A predicate is the return type of a function, method or call signature
  // only, where TypeScript's checker visits the type.
  constexpr const char* kPlace =
      "error: A type predicate is only allowed in return type position for functions and methods";
  expect_readings({
      {"a.ts", "type A = { (x): x is y; m(x): asserts x };", "type A = { (x): x is y; m(x): asserts x; };"},
      {"a.ts", "type A = import('a')<new () => this is y>;", "type A = import('a')<new () => this is y>;"},
      {"a.ts", "type F = new (x) => x is y;", kPlace},
      {"a.ts", "type F = abstract new (x) => asserts x;", kPlace},
      {"a.ts", "interface I { new (x): x is y }", kPlace},
      {"a.ts", "interface I { get a(): this is I }", kPlace},
      {"a.ts", "let o = { get a(): this is x { return true; } };", kPlace},
      {"a.ts", "declare class C { get a(): this is C }", kPlace},
  });
}

TEST(ParserReadings, EnumMemberNames) {
  // An enum member may not be named by a number, nor by a string that is the
  // text JavaScript gives a finite number (TypeScript's checker, TS2452); a
  // string that reads as a number in another form, and a number literal too
  // large for a double (named `Infinity`), are names. A template is no name
  // (TypeScript's parser: TS1132 'Enum member expected').
  constexpr const char* kNumeric = "error: An enum member cannot have a numeric name";
  expect_readings({
      {"a.ts", "enum E { `a` }", "error: Unexpected token"},
      {"a.ts", "declare enum E { a,\n`b` = 1 }", "error: Unexpected token"},
      {"a.ts", "enum E { '01', '1e3', '-0', '.5', '1.50', '+1', '1.', ' 1', '0x1', '1e21', '1e300' }",
       "enum E { '01', '1e3', '-0', '.5', '1.50', '+1', '1.', ' 1', '0x1', '1e21', '1e300', }"},
      {"a.ts", "enum E { 'Infinity', '-Infinity', 'NaN', '', '1n', '0.0000001', '9007199254740993' }",
       "enum E { 'Infinity', '-Infinity', 'NaN', '', '1n', '0.0000001', '9007199254740993', }"},
      {"a.ts", "enum E { a = 1,\n1e400 }", "enum E { a = 1, 1e400, }"},
      {"a.ts", "enum E { '1' }", kNumeric},
      {"a.ts", "enum E { a,\n'0' }", kNumeric},
      {"a.ts", "enum E { '-1.5' }", kNumeric},
      {"a.ts", "enum E { \"0.5\" }", kNumeric},
      {"a.ts", "enum E { '\\x31' }", kNumeric},
      {"a.ts", "enum E { '1e+21' }", kNumeric},
      {"a.ts", "enum E { '0.000001' }", kNumeric},
      {"a.ts", "enum E { '1e-7' }", kNumeric},
      {"a.ts", "enum E { '100000000000000000000' }", kNumeric},
      {"a.ts", "enum E { '1.7976931348623157e+308' }", kNumeric},
      {"a.ts", "enum E { '5e-324' }", kNumeric},
      {"a.ts", "declare const enum E { '9007199254740992' }", kNumeric},
      {"a.ts", "enum E { 1 }", kNumeric},
      {"a.ts", "enum E { 0.1e1 }", kNumeric},
      {"a.ts", "enum E { 1n }", kNumeric},
  });
}

TEST(ParserReadings, JSDocNullabilityInTypes) {
  // TypeScript's parser reads JSDoc's `!T`, `T!` and `T?` (where no type
  // starts after the `?`) as types, so they end no type: its reading of
  // type arguments in an expression stands (the `!` or `?` is then an
  // error), and a `?` after a cast's type is no conditional's. Where the
  // list is no type arguments (no `(`, template or line break after the
  // `>`), the comparisons stay, and a tuple element's `?` makes it optional.
  constexpr const char* kEnd = "error: '!' at the end of a type is not valid TypeScript syntax";
  constexpr const char* kStart = "error: '!' at the start of a type is not valid TypeScript syntax";
  constexpr const char* kQuestion = "error: '?' at the end of a type is not valid TypeScript syntax";
  // More marks than the error cap: one report, and the call stands.
  const std::string many_marks = "a<b" + std::string(150, '!') + ", c" + std::string(150, '!') + ">(d)";
  expect_readings({
      {"a.ts", "a<b!>c", "a < b! > c;"},
      {"a.ts", "a<b! , c>d", "a < b!, c > d;"},
      {"a.ts", "a<b!\n, c>d", "a < b!, c > d;"},
      {"a.ts", "a<!b, c>d", "a < !b, c > d;"},
      {"a.ts", "a<b!>=c", "a < b! >= c;"},
      {"a.ts", "a<b!>>c", "a < b! >> c;"},
      {"a.ts", "(a<b!), c>(d)", "(a < b!), c > (d);"},
      {"a.ts", "x as T\n!y", "x as T; !y;"},
      {"a.ts", "x as T != y", "x as T != y;"},
      {"a.ts", "x as T ? a : b", "x as T ? a : b;"},
      {"a.ts", "x as T ? -1 : b", "x as T ? -1 : b;"},
      {"a.ts", "x as T ? (a) : b", "x as T ? (a) : b;"},
      {"a.ts", "x as T ? () => a : b", "x as T ? () => a : b;"},
      {"a.ts", "x as T ? !a : b", "x as T ? !a : b;"},
      {"a.ts", "x as T\n? +a : b", "(x as T) ? +a : b;"},
      {"a.ts", "a || x satisfies T\n? ~a : b", "(a || x satisfies T) ? ~a : b;"},
      {"a.ts", "type A = B extends C? D : E", "type A = B extends C ? D : E;"},
      {"a.ts", "type A = [T?, U[]?, (V)?, [W]?, X<Y>?]", "type A = [T?, U[]?, (V)?, [W]?, X<Y>?];"},
      {"a.ts", "type A = import('a')<b!, !c, d?, [e?]>", "type A = import('a')<b!, !c, d?, [e?]>;"},
      {"a.ts", "function g(){if(a<b!,b>(1)){}}", kEnd},
      {"a.ts", "x<!number,x>('s')", kStart},
      {"a.ts", "a<b!>\n(c)", kEnd},
      {"a.ts", "a<b!\n>(c)", kEnd},
      {"a.ts", "a<b!>`t`", kEnd},
      {"a.ts", "new a<b!>(c)", kEnd},
      {"a.ts", "a?.b<b!>(c)", kEnd},
      {"a.ts", "a<b!|c>(d)", kEnd},
      {"a.ts", "a<!!b>(c)", kStart},
      {"a.ts", "a<typeof b!>(c)", kEnd},
      {"a.ts", many_marks.c_str(), kEnd},
      {"a.ts", "a<b!>;", kEnd},
      {"a.ts", "x as T!", kEnd},
      {"a.ts", "let x: !T;", kStart},
      {"a.ts", "type A = T[]!;", kEnd},
      {"a.ts", "x as T ? +a : b", kQuestion},
      {"a.ts", "x satisfies T ? \n-a : b", kQuestion},
      {"a.ts", "x as T ? (+a) : b", kQuestion},
      {"a.ts", "x as T ? class {} : b", kQuestion},
      {"a.ts", "let x: T? = 1", kQuestion},
      {"a.ts", "type A = [keyof T?]", kQuestion},
      {"a.ts", "type A = [A | T?]", kQuestion},
      {"a.ts", "type A = [() => T?]", kQuestion},
  });
}

TEST(ParserReadings, TypeDeclarationNames) {
  // A type parameter, an interface or a type alias binds no JavaScript name:
  // `eval` and `arguments` may name one, as TypeScript has it. The words of
  // strict code may not, nor `await` at a module's top level (a function's
  // type parameters are in the function, a class's are not), nor where
  // `await` is a keyword to TypeScript's parser: in an async function or a
  // static block, outside types (for a function's type parameters, where
  // the function stands).
  constexpr const char* kTopLevel = "error: 'await' is a reserved word at the top level of a module";
  constexpr const char* kKeyword =
      "error: 'await' cannot name a type or a type parameter in an async function or a static block";
  expect_readings({
      {"a.ts", "/***/function x<eval>():x", "function x<eval>(): x;"},
      {"a.ts", "class C<arguments> {}", "class C<arguments> {}"},
      {"a.ts", "interface I<eval, arguments> {}", "interface I<eval, arguments> {}"},
      {"a.ts", "let f = <arguments,>(a: arguments) => a", "let f = <arguments>(a: arguments) => a;"},
      {"a.ts", "type F = <eval>() => eval", "type F = <eval>() => eval;"},
      {"a.ts", "class C { m<eval>() {} }", "class C { m<eval>() {} }"},
      {"a.ts", "type A<T> = T extends infer eval ? eval : 1", "type A<T> = T extends infer eval ? eval : 1;"},
      {"a.ts", "type A = { [arguments in K]: 1 }", "type A = { [arguments in K]: 1 };"},
      {"a.ts", "type eval = 1", "type eval = 1;"},
      {"a.ts", "interface arguments {}", "interface arguments {}"},
      {"a.ts", "function f<\neval\n>() {}", "function f<eval>() {}"},
      {"a.ts", "class C<\narguments,\neval> {}", "class C<arguments, eval> {}"},
      {"a.ts", "function f<await>() {}", "function f<await>() {}"},
      {"a.ts", "async function f<await>() {}", "async function f<await>() {}"},
      {"a.ts", "class C { m<await>() {} }", "class C { m<await>() {} }"},
      {"a.ts", "let f = <await,>() => 1", "let f = <await>() => 1;"},
      {"a.ts", "namespace N { class C<await> {} }", "namespace N { class C<await> {} }"},
      {"a.ts", "namespace N { type await = 1 }", "namespace N { type await = 1; }"},
      {"a.ts", "function f() { type A<await> = 1 }", "function f() { type A<await> = 1; }"},
      {"a.ts", "class C { x = class D<await> {} }", "class C { x = class D<await> {}; }"},
      {"a.ts", "declare class C<await> {}", "declare class C<await> {}"},
      {"a.ts", "async function g() { let x: <await>() => 1 }", "async function g() { let x: <await>() => 1; }"},
      {"a.ts", "class C<await> {}", kTopLevel},
      {"a.ts", "type F = <await>() => 1", kTopLevel},
      {"a.ts", "type A<T> = T extends infer await ? 1 : 2", kTopLevel},
      {"a.ts", "type await = 1", kTopLevel},
      {"a.ts", "class C { static { type A<await> = 1 } }", kKeyword},
      {"a.ts", "async function g() { function f<await>() {} }", kKeyword},
      {"a.ts", "async function g() { class C { m<await>() {} } }", kKeyword},
      {"a.ts", "async function g() { interface I { m<await>(): 1 } }", kKeyword},
      {"a.ts", "let f = async () => { interface I<await> {} }", kKeyword},
      {"a.ts", "function f<let>() {}", "error: 'let' is a reserved word in strict mode"},
      {"a.ts", "type A<yield> = 1", "error: 'yield' is a reserved word in strict mode"},
      {"a.ts", "interface I<static> {}", "error: 'static' is a reserved word in strict mode"},
  });
}

TEST(ParserReadings, FunctionTypesInUnionsAndIntersections) {
  // After a union's or an intersection's `|` or `&`, a leading one too,
  // TypeScript reads a function or constructor type as the member and wants
  // it parenthesized (TS1385 to TS1388); one that starts the whole type
  // takes the union as its return type.
  constexpr const char* kFunctionInUnion =
      "error: Function type notation must be parenthesized when used in a union type";
  constexpr const char* kFunctionInIntersection =
      "error: Function type notation must be parenthesized when used in an intersection type";
  constexpr const char* kConstructorInUnion =
      "error: Constructor type notation must be parenthesized when used in a union type";
  constexpr const char* kConstructorInIntersection =
      "error: Constructor type notation must be parenthesized when used in an intersection type";
  expect_readings({
      {"a.ts", "type A = (new () => x) | y", "type A = (new () => x) | y;"},
      {"a.ts", "type A = x | (() => y)", "type A = x | (() => y);"},
      {"a.ts", "type A = x & (abstract new () => y)", "type A = x & (abstract new () => y);"},
      {"a.ts", "type A = () => x | y", "type A = () => x | y;"},
      {"a.ts", "type A = new () => x & y", "type A = new () => x & y;"},
      {"a.ts", "type A = x | (a) | (a)[] | ({ a: b }) | ([a])", "type A = x | (a) | (a)[] | ({ a: b; }) | ([a]);"},
      {"a.ts", "type A = x | abstract", "type A = x | abstract;"},
      {"a.ts", "type A = x\n| (() => y)", "type A = x | (() => y);"},
      {"a.ts", "type A =\n| (new () => y)\n| z", "type A = (new () => y) | z;"},
      {"a.ts", "function x<T extends()=>x>(){<|(new () => x)>(x)}",
       "function x<T extends () => x>() { <(new () => x)>(x); }"},
      {"a.ts", "function x<T extends()=>x>(){<|new>(x)}", "error: Expected `(` but found `>`"},
      {"a.ts", "type A = x | new () => y", kConstructorInUnion},
      {"a.ts", "type A = | new () => y", kConstructorInUnion},
      {"a.ts", "type A = x\n| new () => y", kConstructorInUnion},
      {"a.ts", "a<b | new () => d>(e)", kConstructorInUnion},
      {"a.ts", "type A = & new () => y", kConstructorInIntersection},
      {"a.ts", "type A = x & abstract new () => y", kConstructorInIntersection},
      {"a.ts", "type A = x | () => y", kFunctionInUnion},
      {"a.ts", "type A = x | (a) => y", kFunctionInUnion},
      {"a.ts", "type A = x | <T>() => y", kFunctionInUnion},
      {"a.ts", "type A = x |\n() => y", kFunctionInUnion},
      {"a.ts", "type A = x & (...a) => y", kFunctionInIntersection},
      {"a.ts", "type A = | & () => y", kFunctionInIntersection},
  });
}

TEST(ParserReadings, RestParameterCommaAndPredicate) {
  // A comma after a rest parameter is an error, but TypeScript reports a
  // trailing one, `(...x,)`, from its checker only, which leaves ambient code
  // alone: there the list reads as if it had none. A type predicate may not
  // name the rest parameter (TS1229), in code that runs or not.
  constexpr const char* kLast = "error: A rest parameter must be last in a parameter list";
  constexpr const char* kRest = "error: A type predicate cannot reference a rest parameter";
  expect_readings({
      {"a.ts", "declare class x<T> { m(...x,): T }", "declare class x<T> { m(...x): T; }"},
      {"a.ts", "declare function f(...x,): void", "declare function f(...x): void;"},
      {"a.ts", "declare function f(...x: number[],\n): void", "declare function f(...x: number[]): void;"},
      {"a.ts", "declare function f(...[a],): void", "declare function f(...[a]): void;"},
      {"a.ts", "declare class C { constructor(...x,) }", "declare class C { constructor(...x); }"},
      {"a.ts", "declare abstract class A { abstract m(...x,): void }",
       "declare abstract class A { abstract m(...x): void; }"},
      {"a.ts", "declare namespace N { namespace M { function f(...x,): void } }",
       "declare namespace N { namespace M { function f(...x): void; } }"},
      {"a.ts", "declare global { function f(...x,): void }", "declare global { function f(...x): void; }"},
      {"a.ts", "declare let x: (...x,) => void", "declare let x: (...x) => void;"},
      {"a.ts", "declare var f: { (...x,): void }", "declare var f: { (...x): void; };"},
      {"a.ts", "declare class C { m(a = (...x,) => 1): void }", "declare class C { m(a = (...x) => 1): void; }"},
      {"a.d.ts", "export function f(...x,): void", "export function f(...x): void;"},
      {"a.ts", "function f(...x,) {}", kLast},
      {"a.ts", "function f(...x,): void;", kLast},
      {"a.ts", "namespace N { function f(...x,): void }", kLast},
      {"a.ts", "class C { m(...x,): void; }", kLast},
      {"a.ts", "class C { constructor(...x,); }", kLast},
      {"a.ts", "abstract class A { abstract m(...x,): void }", kLast},
      {"a.ts", "interface I { m(...x,): void }", kLast},
      {"a.ts", "interface I { new (...x,): I }", kLast},
      {"a.ts", "type F = (...x,) => void", kLast},
      {"a.ts", "class C { m(a: (...x,) => void) {} }", kLast},
      {"a.ts", "declare function f(...x, y): void", kLast},
      {"a.js", "((...x,) => 1)", kLast},
      {"a.ts", "function f(a, ...x): a is x {}", "function f(a, ...x): a is x {}"},
      {"a.ts", "function f(...x): this is x {}", "function f(...x): this is x {}"},
      {"a.ts", "function f(...x): (y) => y is x {}", "function f(...x): (y) => y is x {}"},
      {"a.ts", "type A = import('m')<(...x) => x is x>", "type A = import('m')<(...x) => x is x>;"},
      {"a.ts", "function f(...x: x): x is x {}", kRest},
      {"a.ts", "function f(...x): asserts x {}", kRest},
      {"a.ts", "function f(...x):\nasserts x is x {}", kRest},
      {"a.d.ts", "declare function f(...x): x is x", kRest},
      {"a.ts", "declare function f(...x,): x is x", kRest},
      {"a.ts", "class C { m(...x): x is x {} }", kRest},
      {"a.ts", "let o = { m(...x): x is x {} }", kRest},
      {"a.ts", "let f = async (...x): x is x => 1", kRest},
      {"a.ts", "type F = (...x) => x is x", kRest},
      {"a.ts", "function f(...x): (...y) => y is x {}", kRest},
      {"a.ts", "interface I { (...x): x is x }", kRest},
      {"a.ts", "interface I { m(...x): x is x }", kRest},
  });
}
}  // namespace
}  // namespace rsc::js
