// Parser: accepted and rejected modules, the readings of ambiguous syntax,
// spans, recovery and stack safety.

#include "js/parser/parser.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <string_view>

#include "js/lexer/lexer.h"

namespace rsc::js {
namespace {

// EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
// After a failed lookup the code runs on and std::get throws std::bad_variant_access, so a bad
// file name ends the test here instead of parsing with some default type.
SourceType type_for(std::string_view file_name) {
  auto type = source_type_from_file_name(file_name);
  EXPECT_TRUE(std::holds_alternative<SourceType>(type)) << file_name;
  return std::get<SourceType>(type);
}

// Joins the messages in report order, each followed by a newline, so no diagnostics gives an empty
// string. Spans and labels are left out: two results with the same messages at different offsets
// give equal text, which ARewoundReadingLeavesTheDiagnosticsOfADirectOne depends on.
std::string diagnostics_text(const ParseResult& result) {
  std::string text;
  for (const Diagnostic& diagnostic : result.diagnostics) {
    text += diagnostic.message;
    text += '\n';
  }
  return text;
}

// One diagnostic of whatever kind fails the check, including those the parser recovers from. The
// arena lives as long as this call, so the tree can't be handed out; tests that look at nodes
// bring their own arena.
void expect_parse_ok(std::string_view source, std::string_view file_name = "test.js") {
  Arena arena;
  ParseResult result = parse(arena, source, type_for(file_name));
  EXPECT_TRUE(result.diagnostics.empty()) << file_name << ": " << source << "\n" << diagnostics_text(result);
}

// Compares just the first diagnostic, word for word, so later ones caused by the same mistake
// don't matter. ASSERT_FALSE keeps `diagnostics[0]` from being read on an empty list. It returns
// from this helper and not from the calling test, so a table of cases runs on to its next row.
void expect_parse_error(std::string_view source, std::string_view message, std::string_view file_name = "test.js") {
  Arena arena;
  ParseResult result = parse(arena, source, type_for(file_name));
  ASSERT_FALSE(result.diagnostics.empty()) << file_name << ": " << source;
  EXPECT_EQ(result.diagnostics[0].message, message) << source;
}

// The expression of the module's only statement.
Node* only_expression(Arena& arena, std::string_view source, std::string_view file_name) {
  // The arena is the caller's because the returned node must outlive this function, while the
  // ParseResult itself is dropped on return. Several calls may share one arena, and their nodes
  // then stay usable side by side.
  ParseResult result = parse(arena, source, type_for(file_name));
  EXPECT_TRUE(result.diagnostics.empty()) << source << "\n" << diagnostics_text(result);
  // Null stands for a module with no statement or several, and below for a single statement of
  // another kind. A lone string such as `'a';` would be a directive and leave the body empty, so a
  // string under test needs parentheses, as in `('a');`.
  if (result.program->body.size() != 1) return nullptr;
  auto* statement = result.program->body[0]->try_as<ExpressionStatement>();
  return statement ? statement->expression : nullptr;
}

// Many rows are the legal twin of a row in RejectsInvalidModules. `2 ** -(1)` is fine where `-a **
// 2` is not, a tagged template may hold a malformed escape that a plain one may not, and
// `__proto__` may repeat in a destructuring pattern but not in an object literal. A change to one
// of those rules should be checked against both tables.
TEST(Parser, AcceptsModernModules) {
  const char* cases[] = {
      "import json from './data.json' with { type: 'json' };",
      "export * as ns from 'mod'; export { 'string name' as x } from 'mod';",
      "import { 'a-b' as ab } from 'mod'; export { ab as 'a-b' };",
      "using res = get(); await using other = get();",
      "for (await using x of y) {}",
      "for (using of = null;;) {}",
      "for (using of []) {}",
      "@dec class A { @dec accessor x = 1; @(a.b) static #m() {} }",
      "class A { #x; static { this.#x; } has(o) { return #x in o; } }",
      "class A extends B { constructor() { super(); new.target; super.x; } }",
      "a?.b?.[c]?.(d); a ?? b; x ||= 1; x &&= 2; x ?\?= 3; 2 ** -(1);",
      "async function* g() { for await (const x of y) yield* x; }",
      "label: for (;;) { continue label; }",
      "a: b: while (1) { continue a; }",
      "const { a = 1, ...rest } = obj; [a, , b = 2, ...c] = arr; ({ a: { b } } = o);",
      "({ __proto__: a, __proto__: b } = o);",
      "import.meta.url; import('x', { with: { type: 'json' } });",
      "let re = /(?<year>\\d{4})/v, x = a / b / c;",
      "tag`\\unicode and \\u{55}`;",
      "`a${b}c${`d${e}`}`;",
      "0b1010_1010n; 1_000.5e1_0; .5; 0o17;",
      "x = {async *[Symbol.iterator]() {}, get a() {}, set a(v) {}};",
      "if (a) b; else c",
      "a\n++b",
      "var \\u{61}bc = 1; \\u0061bc;",
      "x = y => ({ y }); async x => x; async (x) => x; (a, b = 1, ...c) => 0;",
      "import defer * as ns from 'x'; import source src from 'x';",
  };
  // The default name test.js is used, so these rows must pass with neither a JSX nor a TypeScript
  // file name.
  for (const char* source : cases) expect_parse_ok(source);
}

TEST(Parser, AcceptsJsx) {
  // The rows cover the places where JSX and expressions meet: a container holding nothing but a
  // comment, an element used as an attribute value without braces, a spread child, and names that
  // are namespaced, dotted or start with `this`. Character references appear in decimal,
  // hexadecimal and named form.
  const char* cases[] = {
      "<div className='a' {...props} data-x=\"1\">text {value} {/* comment */} <b /></div>;",
      "<></>; <><a.b.c /></>; <svg:rect />; <this.Component />;",
      "<a attr=<b /> />;",
      "<p>&amp; &#123; &#x1F600; &nbsp;</p>;",
      "<A>{...children}</A>;",
  };
  // The .jsx name matters, because the file name decides how `<` at the start of an expression is
  // read. RejectsInvalidModules shows `<div />` failing under a .ts name.
  for (const char* source : cases) expect_parse_ok(source, "page.jsx");
}

TEST(Parser, AcceptsTypeScript) {
  // The long abstract class and the class with `#m` overloads are each written as several adjacent
  // string literals, which C++ joins into one source. A comma put between the pieces would turn
  // them into separate, broken modules, and a comma lost between two rows would silently merge two
  // cases.
  const char* cases[] = {
      "let x: Array<{ a?: string; readonly [k: string]: number }> = [];",
      "type T<in out K extends keyof U = never> = K extends infer V extends string ? `a${V}` : never;",
      "type M = { readonly [K in keyof T as `get${K}`]-?: () => T[K] };",
      "type F = abstract new (...args: any[]) => unique symbol;",
      "type P = [a: string, b?: number, ...rest: boolean[]];",
      "type Q = typeof import('x', { with: { 'resolution-mode': 'import' } }).A<string>;",
      "function assertIsString(x: unknown): asserts x is string {}",
      "function f(this: Window, a?: number): a is number; function f() {}",
      "declare module 'x' { export const y: number; } declare global { interface Window { a: 1 } }",
      "namespace A.B.C { export const d = 1; }",
      "export = foo;",
      "import fs = require('fs'); export import B = A.B; import type { T } from 't';",
      "import { type A, type as as x, type as } from 'm'; export type { A };",
      "enum E { A = 1, 'b', C = A << 1 } const enum F { X }",
      "abstract class A<T> extends B<T> implements C, D.E<T> { abstract m(): void; "
      "private readonly x!: number; declare y: string; constructor(public a: number, protected b?: string) { super(); "
      "} "
      "static [key: string]: unknown; override get z() { return 1; } m2?(): void; }",
      "let v = x as const satisfies T; let w = y!; let z = f<string>; f<T>(1); new C<T>();",
      "const g = <T,>(x: T): T => x;",
      "let a = <T>(x: T) => x; let b = <string>value;",
      "class A { m(): void; m(x?) {} }",
      "let fn: (cb: (err: Error | null, v?: string) => void) => Promise<void>;",
      "class C { #m(): void; #m(x: number): void; #m(x?: number) {} static #s(): void; static #s() {} "
      "g() { this.#m(); C.#s(); } }",
      // TypeScript's parser leaves these to its checker, and the typescript
      // corpus holds them as valid.
      "let r = /fo(o/; let u = /\\u{110000}/u;",
      "function f() { export var x = this; } { export function g() {} }",
  };
  // These rows run under a .ts name because some can't be read the same way in .tsx:
  // `<string>value` is a type assertion here, but would open an element there.
  for (const char* source : cases) expect_parse_ok(source, "test.ts");
  expect_parse_ok("const g = <T,>(x: T) => <div>{x}</div>; const h = <T extends U>() => null;", "page.tsx");
  // Declarations marked `declare` need no body and no initializer. `declare const x: number`
  // passes, while `const x;` in a plain module is reported as lacking its initializer.
  expect_parse_ok("declare function f(): void; declare const x: number; export declare class C { m(): void }",
                  "types.d.ts");
  // `export as namespace` is a form TypeScript keeps for declaration files, so it is tried under a
  // .d.ts name and not in the table above.
  expect_parse_ok("export = foo; export as namespace Lib;", "types.d.ts");
}

// The sources are parsed as modules, which are strict code by definition. That is why `with`,
// `delete x`, `017` and a binding named `yield` are errors here without a "use strict" directive.
TEST(Parser, RejectsInvalidModules) {
  // `message` is the full text of the first diagnostic, so rewording a message in the parser means
  // changing it here too.
  struct Case {
    const char* source;
    const char* message;
  };
  // Near misses are told apart by their message. In `continue missing` the label doesn't exist,
  // whereas in `a: { continue a; }` it exists but names a block, not a loop. `~#x in u` fails
  // because `~` binds tighter than `in`, so the left operand of `in` is `~#x` and no longer the
  // bare private name; `await #x in u` fails in the same way.
  const Case cases[] = {
      {"return 1;", "A 'return' statement can only be used within a function body"},
      {"break;", "'break' is only allowed inside a loop or switch statement, or with a label"},
      {"while (1) { continue missing; }", "Use of undefined label 'missing'"},
      {"a: { continue a; }", "A 'continue' statement can only jump to a label of an enclosing loop"},
      {"1 = 2;", "Invalid assignment target"},
      {"a++ = 1;", "Invalid assignment target"},
      {"({ a = 1 });", "Invalid assignment in object literal"},
      {"({ __proto__: 1, __proto__: 2 });", "Redefinition of __proto__ property"},
      {"function f(a, a) {}", "Duplicate parameter name 'a'"},
      {"let yield = 1;", "'yield' is a reserved word in strict mode"},
      {"var await;", "'await' cannot be used as a binding name in a module"},
      {"function f() { await x; }", "'await' is only allowed within async functions and at the top level of modules"},
      {"var eval = 1;", "Cannot bind 'eval' in strict mode"},
      {"delete x;", "Deleting an identifier is not allowed in strict mode"},
      {"with (a) {}", "'with' statements are not allowed in strict mode"},
      {"var x = 017;", "Legacy octal literals are not allowed in strict mode"},
      {"'\\07';", "Octal escape sequences are not allowed in strict mode"},
      {"new.target;", "'new.target' is only allowed in functions and class bodies"},
      {"function f() { super.x; }", "'super' is only allowed in methods and class bodies"},
      {"class A { constructor() { super(); } }", "'super' call is only allowed in the constructor of a derived class"},
      {"class A { #x; #x; }", "Identifier '#x' has already been declared"},
      {"this.#x;", "Private field '#x' must be declared in an enclosing class"},
      {"class A { #x; m(u) { ~#x in u; } }", "Private names are only allowed on the left of 'in'"},
      {"class A { #x; async m(u) { await #x in u; } }", "Private names are only allowed on the left of 'in'"},
      {"/(/;", "Invalid regular expression: unterminated group"},
      {"/a/gg;", "Invalid regular expression: duplicate flag 'g'"},
      {"`\\01`;", "Invalid escape sequence in template"},
      {"a ?? b || c;", "Logical expressions and coalesce expressions cannot be mixed"},
      {"-a ** 2;", "Unary operator used immediately before exponentiation expression"},
      {"if (a) let b = 1;", "Lexical declarations are not allowed in a single-statement context"},
      {"r: @c class {}", "Class declarations are not allowed in a single-statement context"},
      {"for (let x = 1 of y) {}", "for-of loop variable declaration may not have an initializer"},
      {"for (async of x) {}", "The left-hand side of a for-of loop may not be 'async'"},
      {"const x;", "Missing initializer in const declaration"},
      {"switch (a) { case 1: using x = y; }", "Using declarations are not allowed directly in a case clause"},
      {"for (using of of []) {}", "Unexpected token"},
      {"1_;", "Numeric separators are only allowed between digits"},
      {"3in x;", "Invalid characters after number"},
      {"'abc", "Unterminated string"},
      {"/* abc", "Unterminated multi-line comment"},
      {"x => {} \n => 1", "Unexpected token"},
      {"(a, b) \n => 1", "Line terminator not permitted before arrow"},
      {"class A { constructor() {} constructor() {} }", "A class may only have one constructor"},
      {"class A { get x(a) {} }", "A 'get' accessor must not have parameters"},
      {"import { a as if } from 'x';", "Unexpected keyword 'if'"},
      {"export { if };", "'if' is a reserved word and cannot be exported by name"},
      {"function f() { export var x = 1; }", "'export' declarations may only appear at the top level of a module"},
      {"{ import y from 'y'; }", "'import' declarations may only appear at the top level of a module"},
  };
  // The rows use the default test.js name; cases that need JSX or type syntax follow separately
  // with their own file names.
  for (const Case& test : cases) expect_parse_error(test.source, test.message);

  // The message names the element that is still open, `a`, and not the closing tag that was found,
  // `b`.
  expect_parse_error("<a></b>;", "Expected a corresponding JSX closing tag for 'a'", "page.jsx");
  // Plain text between tags may not contain a bare `>`; it has to be written as an entity or
  // inside an expression container.
  expect_parse_error("<div>a > b</div>;", "Unexpected token '>' in JSX text", "page.jsx");
  // Under .ts, `<div` starts a type assertion. After the type `div` the parser wants the closing
  // `>` and meets the `/` instead, hence this wording rather than a message about JSX.
  expect_parse_error("let x = <div />;", "Expected `>` but found `/`", "page.ts");
  // The colon promises a type, so the `=` right after it is reported at once instead of being
  // taken as an untyped declaration.
  expect_parse_error("let x: = 1;", "Type expected", "page.ts");
  // A definite-assignment `!` belongs to declarations, not to `for` heads.
  expect_parse_error("for (const { key }! of fields) {}", "Missing initializer in destructuring declaration",
                     "page.ts");
  // Outside a `for` head the same `let x!: number` form is a definite assignment. In the head the
  // `!` isn't taken as part of the declaration, so the parser looks for the `;` that should follow
  // it.
  expect_parse_error("for (let x!: number = 1;;) {}", "Expected `;` but found `!`", "page.ts");
  // `export =` takes a single expression without a comma operator. It ends after `a`, and the
  // comma is then neither a semicolon nor a place where one may be implied.
  expect_parse_error("export = a, b;",
                     "Expected a semicolon or an implicit semicolon after a statement, but found none", "page.ts");
  // Overload signatures share a private name only with one method of the
  // same staticness.
  for (const char* source :
       {"class A { #m() {} #m() {} }", "class A { #m(): void; #m = 1; }", "class A { static #m(): void; #m() {} }"}) {
    // The rows are two bodies for one name, a signature followed by a field, and a static
    // signature followed by an instance method. The accepted counterparts are the `#m` and `#s`
    // overloads in AcceptsTypeScript.
    expect_parse_error(source, "Identifier '#m' has already been declared", "page.ts");
  }
}

// The readings the TypeScript compiler gives to ambiguous forms.
TEST(Parser, TypeScriptAmbiguities) {
  // One arena serves the whole test, so nodes from earlier calls stay valid while later sources
  // are parsed.
  Arena arena;
  // `a < b > c` compares; `a < b > (c)` and `f<T>(x)` call with type
  // arguments, also across a line break.
  Node* comparison = only_expression(arena, "a < b > c;", "x.ts");
  // The null test comes first in this and the similar asserts, because only_expression returns
  // null when the module isn't a single expression statement. ASSERT then stops the test before
  // the `as` calls below use the pointer.
  ASSERT_TRUE(comparison && comparison->is<BinaryExpression>());
  // The tree is `(a < b) > c`, so the outermost operator is the second one.
  EXPECT_EQ(comparison->as<BinaryExpression>()->operator_, BinaryOperator::GreaterThan);
  Node* generic_call = only_expression(arena, "a < b > (c);", "x.ts");
  ASSERT_TRUE(generic_call && generic_call->is<CallExpression>());

  // No semicolon is implied at the line break, because `(` can continue the expression. The result
  // is one call with type arguments, not an instantiation followed by a second statement.
  Node* call = only_expression(arena, "f<T>\n(x);", "x.ts");
  ASSERT_TRUE(call && call->is<CallExpression>());
  EXPECT_NE(call->as<CallExpression>()->type_arguments_or_null, nullptr);

  // With nothing to call after the `>`, the type arguments stand on their own.
  Node* instantiation = only_expression(arena, "f<T>;", "x.ts");
  ASSERT_TRUE(instantiation && instantiation->is<TSInstantiationExpression>());
  Node* construction = only_expression(arena, "new A<T>();", "x.ts");
  ASSERT_TRUE(construction && construction->is<NewExpression>());
  // The type arguments must belong to the `new` expression itself. Had the callee been parsed
  // first as `A<T>`, it would be an instantiation expression here and the NewExpression would have
  // no type arguments of its own.
  EXPECT_TRUE(construction->as<NewExpression>()->callee->is<IdentifierReference>());
  EXPECT_NE(construction->as<NewExpression>()->type_arguments_or_null, nullptr);

  // `x as any as T` nests to the left.
  Node* as = only_expression(arena, "x as any as T;", "x.ts");
  // The outer node is the cast to `T`, and its operand is the cast to `any`.
  ASSERT_TRUE(as && as->is<TSAsExpression>());
  EXPECT_TRUE(as->as<TSAsExpression>()->expression->is<TSAsExpression>());

  // `(x as T) = y` assigns through the assertion.
  Node* assignment = only_expression(arena, "(x as T) = y;", "x.ts");
  ASSERT_TRUE(assignment && assignment->is<AssignmentExpression>());
  // The parentheses are kept as a node, so code that looks for the assignment target has to step
  // through them before it reaches the assertion.
  EXPECT_TRUE(assignment->as<AssignmentExpression>()->left->is<ParenthesizedExpression>());

  // `a ? (b) : c => d` is `a ? b : (c => d)`; with a second `:` the arrow
  // keeps its return type.
  Node* conditional = only_expression(arena, "a ? (b) : c => d;", "x.ts");
  ASSERT_TRUE(conditional && conditional->is<ConditionalExpression>());
  // `(b)` directly before a `:` could also be the parameter list of an arrow with return type `c`.
  // Here that reading would use up the only `:` and leave the conditional without its other
  // branch, so `(b)` has to stay an ordinary operand.
  EXPECT_TRUE(conditional->as<ConditionalExpression>()->consequent->is<ParenthesizedExpression>());
  EXPECT_TRUE(conditional->as<ConditionalExpression>()->alternate->is<ArrowFunctionExpression>());
  Node* typed = only_expression(arena, "a ? (b): c => d : e;", "x.ts");
  ASSERT_TRUE(typed && typed->is<ConditionalExpression>());
  // try_as gives null when the node is of another kind, so the assert below reports a wrong
  // reading before `return_type_or_null` is touched.
  auto* arrow = typed->as<ConditionalExpression>()->consequent->try_as<ArrowFunctionExpression>();
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(arrow->return_type_or_null, nullptr);

  // Generic arrows: `<T>(x) => x` in .ts; in .tsx `<T,>` and `<T extends U>`
  // are arrows and `<T>` is an element.
  EXPECT_TRUE(only_expression(arena, "<T>(x: T) => x;", "x.ts")->is<ArrowFunctionExpression>());
  EXPECT_TRUE(only_expression(arena, "<T,>(x: T) => x;", "x.tsx")->is<ArrowFunctionExpression>());
  EXPECT_TRUE(only_expression(arena, "<T extends U>(x: T) => x;", "x.tsx")->is<ArrowFunctionExpression>());
  EXPECT_TRUE(only_expression(arena, "<T>x</T>;", "x.tsx")->is<JSXElement>());
  // `<T>x` is a type assertion in .ts.
  EXPECT_TRUE(only_expression(arena, "<T>x;", "x.ts")->is<TSTypeAssertion>());
  // `a >> b` and `a >>= b` are still operators next to type arguments.
  EXPECT_TRUE(only_expression(arena, "a >>= b;", "x.ts")->is<AssignmentExpression>());
  Node* shift = only_expression(arena, "a >> b;", "x.ts");
  // `>>` may close two nested type argument lists, so this checks that the same characters still
  // come through as one operator between plain operands.
  EXPECT_EQ(shift->as<BinaryExpression>()->operator_, BinaryOperator::ShiftRight);
  // Here `>>=` has to be taken apart: two `>` close the nested `Array` lists and the `=` starts
  // the initializer.
  expect_parse_ok("let x: Array<Array<number>>= [];", "x.ts");
  // `<<` opens type arguments whose first type is generic, in calls and
  // `new` as in types; elsewhere it stays a shift.
  Node* generic_argument = only_expression(arena, "f<<T>(x: T) => T>();", "x.ts");
  ASSERT_TRUE(generic_argument && generic_argument->is<CallExpression>());
  // The first `<` opens the argument list of the call and the second opens the type parameters of
  // the function type inside it. Without this check, a call that lost its type arguments would
  // still pass.
  EXPECT_NE(generic_argument->as<CallExpression>()->type_arguments_or_null, nullptr);
  EXPECT_TRUE(only_expression(arena, "new C<<T>() => T>();", "x.ts")->is<NewExpression>());
  // The shift binds tighter than `>`, so the tree is `(a << b) > (c)`. If `<<` had opened type
  // arguments, the outer node would be a call and not a comparison.
  EXPECT_EQ(only_expression(arena, "a << b > (c);", "x.ts")->as<BinaryExpression>()->operator_,
            BinaryOperator::GreaterThan);
}

// Spans are half-open byte offsets into the source, so `end - start` is the length and substr
// gives back the exact text of a node.
TEST(Parser, SpansFollowEstree) {
  Arena arena;
  std::string_view source = "export async function f() {}\nclass A { m(a) {} }\n(x);";
  ParseResult result = parse(arena, source, type_for("x.js"));
  ASSERT_TRUE(result.diagnostics.empty()) << diagnostics_text(result);
  auto* exported = result.program->body[0]->as<ExportNamedDeclaration>();
  EXPECT_EQ(exported->span.start, 0u);
  // The first line is 28 characters long, so 28 is the offset of the newline just after the
  // closing brace. The exported declaration inside starts at 7, after `export` and its space.
  EXPECT_EQ(exported->span.end, 28u);
  EXPECT_EQ(exported->declaration_or_null->span.start, 7u);  // at `async`

  auto* method = result.program->body[1]->as<ClassDeclaration>()->body->body[0]->as<MethodDefinition>();
  // Comparing the text instead of numbers keeps the check readable and covers both ends of the
  // span.
  EXPECT_EQ(source.substr(method->span.start, method->span.end - method->span.start), "m(a) {}");
  // The function value of a method starts at its parameter list.
  EXPECT_EQ(source.substr(method->value->span.start, method->value->span.end - method->value->span.start), "(a) {}");

  auto* statement = result.program->body[2]->as<ExpressionStatement>();
  auto* parenthesized = statement->expression->as<ParenthesizedExpression>();
  // Takes three characters from the start, so this line checks where the node begins and leaves
  // its end untested.
  EXPECT_EQ(source.substr(parenthesized->span.start, 3), "(x)");
  EXPECT_EQ(result.program->span.end, source.size());

  // A type query starts at `typeof`, also before an import type.
  std::string_view typed = "type T = typeof import('m').x;";
  // Reusing the arena is fine: a second parse adds to it and leaves the first tree alone.
  ParseResult typed_result = parse(arena, typed, type_for("x.ts"));
  ASSERT_TRUE(typed_result.diagnostics.empty()) << diagnostics_text(typed_result);
  TSType* query = typed_result.program->body[0]->as<TSTypeAliasDeclaration>()->type_annotation;
  ASSERT_TRUE(query->is<TSTypeQuery>());
  // The span covers the `.x` after the import but not the semicolon, which belongs to the alias
  // declaration.
  EXPECT_EQ(typed.substr(query->span.start, query->span.end - query->span.start), "typeof import('m').x");
}

TEST(Parser, ProgramKeepsHashbangDirectivesAndComments) {
  Arena arena;
  std::string_view source = "#!/usr/bin/env node\n'use client'; \"use strict\"\n// note\nfoo(); /* end */";
  ParseResult result = parse(arena, source, type_for("x.js"));
  ASSERT_TRUE(result.diagnostics.empty()) << diagnostics_text(result);
  ASSERT_NE(result.program->hashbang_or_null, nullptr);
  // The stored value begins after the `#!` and stops before the line break.
  EXPECT_EQ(result.program->hashbang_or_null->value, "/usr/bin/env node");
  ASSERT_EQ(result.program->directives.size(), 2u);
  // `directive` is the text between the quotes, while `raw` keeps the quotes as written, so the
  // single-quoted and double-quoted styles can still be told apart.
  EXPECT_EQ(result.program->directives[0]->directive, "use client");
  EXPECT_EQ(result.program->directives[0]->expression->raw, "'use client'");
  EXPECT_EQ(result.program->directives[1]->directive, "use strict");
  // The two directives are kept out of `body`, which holds just the `foo()` statement.
  EXPECT_EQ(result.program->body.size(), 1u);
  ASSERT_EQ(result.comments.size(), 2u);
  EXPECT_FALSE(result.comments[0].is_block);
  EXPECT_TRUE(result.comments[1].is_block);

  // A string that is not the whole statement ends the prologue.
  ParseResult not_directive = parse(arena, "'use server'.length; 'use strict';", type_for("x.js"));
  // `'use server'.length` is a member expression. Once it has ended the prologue, the `'use
  // strict'` after it is an ordinary statement as well, so the list is empty and the body holds
  // both.
  EXPECT_TRUE(not_directive.program->directives.empty());
  EXPECT_EQ(not_directive.program->body.size(), 2u);
}

// The inner lists have different lengths on purpose: a child that slipped into the list of its
// neighbour or parent would change one of the counts.
TEST(Parser, KeepsEveryChildOfNestedLists) {
  Arena arena;
  ParseResult result = parse(arena, "switch (x) { case 1: a(); b(); case 2: default: c(); }", type_for("x.js"));
  ASSERT_TRUE(result.diagnostics.empty());
  auto* switch_statement = result.program->body[0]->as<SwitchStatement>();
  ASSERT_EQ(switch_statement->cases.size(), 3u);
  EXPECT_EQ(switch_statement->cases[0]->consequent.size(), 2u);
  // `case 2:` falls through with no statements of its own. It must still get its own entry with an
  // empty list instead of sharing the one of `default`.
  EXPECT_EQ(switch_statement->cases[1]->consequent.size(), 0u);
  EXPECT_EQ(switch_statement->cases[2]->consequent.size(), 1u);

  ParseResult jsx = parse(arena, "<a x='1' y={2}><b /> text <c>{d}</c></a>;", type_for("x.jsx"));
  ASSERT_TRUE(jsx.diagnostics.empty());
  auto* element = jsx.program->body[0]->as<ExpressionStatement>()->expression->as<JSXElement>();
  EXPECT_EQ(element->opening_element->attributes.size(), 2u);
  // The children are `<b />`, the text with its surrounding spaces, and `<c>`. The `{d}` belongs
  // to `<c>` and isn't counted here.
  EXPECT_EQ(element->children.size(), 3u);
}

TEST(Parser, RecoverableErrorsAreAllReportedInSourceOrder) {
  Arena arena;
  // The octal literal and the `with` statement are both forbidden in strict code but can still be
  // parsed. Each yields one diagnostic and a normal node, which is why the body below holds three
  // statements.
  ParseResult result = parse(arena, "let a = 010;\nwith (b) {}\nlet c = 3;", type_for("x.js"));
  ASSERT_EQ(result.diagnostics.size(), 2u) << diagnostics_text(result);
  // The order is checked through the start of each first label, since diagnostics_text carries no
  // positions.
  EXPECT_LT(result.diagnostics[0].labels[0].span.start, result.diagnostics[1].labels[0].span.start);
  EXPECT_FALSE(result.stopped_early);
  EXPECT_EQ(result.program->body.size(), 3u);

  // A fatal error stops the parse; the program keeps the complete
  // statements before the one that failed.
  ParseResult fatal = parse(arena, "a();\nb(;\nc();", type_for("x.js"));
  // `b(;` is reported once, and `c();` is never reached. What remains is the single statement
  // `a();`, with `stopped_early` telling callers that the tree is incomplete.
  EXPECT_EQ(fatal.diagnostics.size(), 1u);
  EXPECT_TRUE(fatal.stopped_early);
  EXPECT_EQ(fatal.program->body.size(), 1u);
}

// A count of zero or less gives an empty string.
std::string repeat(std::string_view text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// The source is an owned string because it is built at run time; the file name can stay a pointer
// to a literal.
struct DeepInput {
  const char* file_name;
  std::string source;
};

std::vector<DeepInput> deep_inputs() {
  // One depth serves for every form, far beyond what the parser agrees to nest, so each input has
  // to end in the nesting diagnostic instead of using up the stack. The space in `"- "` is needed:
  // without it pairs of minus signs would lex as `--`, and the input would test something else.
  const int depth = 100000;
  return {
      {"x.js", concat({repeat("(", depth), "1", repeat(")", depth)})},
      {"x.js", concat({repeat("[", depth), repeat("]", depth)})},
      {"x.js", concat({"x = ", repeat("{a:", depth), "1", repeat("}", depth)})},
      {"x.js", concat({repeat("{", depth), repeat("}", depth)})},
      {"x.js", concat({repeat("() => ", depth), "1"})},
      {"x.jsx", concat({repeat("<a>", depth), repeat("</a>", depth)})},
      {"x.js", concat({repeat("`${", depth), repeat("}`", depth)})},
      {"x.js", concat({repeat("- ", depth), "1"})},
      {"x.js", concat({repeat("!", depth), "1"})},
      {"x.ts", concat({"let x: ", repeat("Array<", depth), "T", repeat(">", depth), ";"})},
  };
}

// Has the signature pthread_create asks for, so the same function can be called directly or run on
// a thread. `failures` points to an int owned by the caller, which has to outlive the run.
// Problems are added to that count, and the caller does the asserting.
void* parse_deep_inputs(void* failures) {
  for (const DeepInput& input : deep_inputs()) {
    Arena arena;
    ParseResult result = parse(arena, input.source, std::get<SourceType>(source_type_from_file_name(input.file_name)));
    // An input counts as failed when it parses without complaint and also when another message
    // comes first. The empty check has to stay in front, because it keeps `[0]` within the list.
    if (result.diagnostics.empty() || result.diagnostics[0].message != "nesting is too deep") {
      ++*static_cast<int*>(failures);
    }
  }
  return nullptr;
}

TEST(Parser, ManyErrorsStopAfterALimit) {
  // Each nested `export` is a recoverable error; the report stays bounded.
  std::string source;
  // The functions are never closed, so each copy sits inside all the ones before it and every
  // `export` is below the top level. The count has to stay well above the cap for the limit to be
  // reached.
  for (int i = 0; i < 1000; ++i) source += "function f() { export var x; ";
  Arena arena;
  ParseResult result = parse(arena, source, type_for("x.js"));
  // The closing note isn't counted against the cap, so a capped report holds kMaxDiagnostics
  // errors plus this one entry, which is the last.
  ASSERT_EQ(result.diagnostics.size(), Lexer::kMaxDiagnostics + 1);
  EXPECT_EQ(result.diagnostics.back().message, "Too many errors; the rest of the module is not checked");
}

TEST(Parser, TheErrorCapEndsTheLoopsThatWaitForAClosingBrace) {
  // A run of `++ +` makes one recoverable error per pair; the cap is reached
  // inside a method body, and the member loop around it must still end.
  const std::string errors = repeat("+", 200) + " y" + repeat("+", 24) + " z;";
  // The same errors are placed in a method of a class and in a method of an object literal, since
  // both kinds of body are read member by member up to a `}`. Reaching the checks is part of the
  // test: a loop that kept waiting for the brace after the stream had ended would hang here.
  for (const std::string& source : {
           "class a { b() { " + errors + " } }",
           "({ a() { " + errors + " } });",
       }) {
    Arena arena;
    ParseResult result = parse(arena, source, type_for("x.js"));
    ASSERT_EQ(result.diagnostics.size(), Lexer::kMaxDiagnostics + 1) << source;
    EXPECT_EQ(result.diagnostics.back().message, "Too many errors; the rest of the module is not checked");
  }
}

TEST(Parser, TheErrorCapMayEndTheStreamJustBeforeATemplate) {
  // Each tagged template in an optional chain is one recoverable error, and
  // the last one ends the token stream where the template should start.
  for (const std::string& source : {repeat("a?.``;", 100), repeat("a?.b`${1}`;", 100)}) {
    // The two sources differ in the template: one has no substitutions, the other contains `${1}`,
    // so its text arrives in more than one piece. With one error per copy, a cap raised past 100
    // would need more copies to be reached.
    Arena arena;
    ParseResult result = parse(arena, source, type_for("x.js"));
    ASSERT_EQ(result.diagnostics.size(), Lexer::kMaxDiagnostics + 1) << source;
    EXPECT_EQ(result.diagnostics.back().message, "Too many errors; the rest of the module is not checked");
  }
}

TEST(Parser, DeepNestingIsADiagnosticOnSmallStacks) {
  int failures = 0;
  // Runs first on the test's own thread, so a plain failure in the nesting check shows up before
  // the smaller stack comes into play.
  parse_deep_inputs(&failures);
  EXPECT_EQ(failures, 0) << "on this thread";

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // The size is 1 << 20, that is 1048576 bytes. It has to be set before the thread is created, as
  // a running thread can't change it.
  pthread_attr_setstacksize(&attributes, 1 << 20);
  pthread_t thread;
  int thread_failures = 0;
  // If no thread could be created, ASSERT leaves the test here, so pthread_join never sees a
  // handle that was not filled in.
  ASSERT_EQ(pthread_create(&thread, &attributes, parse_deep_inputs, &thread_failures), 0);
  // The join must come before `thread_failures` is read: the thread writes to it through a
  // pointer, and the variable lives on this stack frame.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(thread_failures, 0) << "on a 1 MB thread";
}

// The counterpart of the deep inputs: these sources are long but have no brackets inside one
// another. `a + a + a` groups as `(a + a) + a`, so the tree gets one level deeper per link, yet
// the parser must build it without recursing per link and must not report it as nested too deeply.
TEST(Parser, LongFlatChainsNeedNoDeepRecursion) {
  const int length = 200000;
  expect_parse_ok(concat({"x = a", repeat(" + a", length), ";"}));
  expect_parse_ok(concat({"a", repeat(".b", length), ";"}));
  expect_parse_ok(concat({"a", repeat("()", length), ";"}));
  // Mixes two precedences: each `a && a` is a short operand of its own, while the `||` chain
  // around it grows with the length.
  expect_parse_ok(concat({"x = a", repeat(" || a && a", length), ";"}));
}

TEST(Parser, ParenthesesAreParametersOnlyBeforeAnArrow) {
  // Spacing, comments, escapes and operators that start with `=` after the
  // first name, each in both readings.
  struct Case {
    // `arrow` says which of the two readings is expected for the whole expression, so `(a => a);`
    // is false: the arrow is inside the parentheses.
    const char* source;
    bool arrow;
  };
  // Several rows differ from a neighbour by very little. `(a = b == c) =>` has a default value
  // that contains `==`, whereas `(a == b)` is a comparison. `(...a)` and `(.5)` both begin with a
  // dot, but the first is a rest parameter and the second a number.
  const Case cases[] = {
      {"() => 1;", true},
      {"( a ) => a;", true},
      {"(a,\tb) => a;", true},
      {"(a\n=\n1) => a;", true},
      {"(a = b == c) => a;", true},
      {"(...a) => a;", true},
      {"([a], {b}) => a;", true},
      {"(/* c */ a) => a;", true},
      {"(a /* c */, b) => a;", true},
      {"(a // c\n) => a;", true},
      {"(\\u0061) => a;", true},
      {"(a);", false},
      {"(a, b);", false},
      {"(a = 1);", false},
      {"(a == b);", false},
      {"(a === b);", false},
      {"(a => a);", false},
      {"(a.b);", false},
      {"(.5);", false},
      {"(a /* c */ + b);", false},
      {"(\\u0061 + b);", false},
      {"(1, a);", false},
      {"('a');", false},
  };
  for (const Case& c : cases) {
    Arena arena;
    Node* expression = only_expression(arena, c.source, "test.js");
    ASSERT_NE(expression, nullptr) << c.source;
    EXPECT_EQ(expression->is<ArrowFunctionExpression>(), c.arrow) << c.source;
    // Both kinds are checked, so an expression that is neither an arrow nor parenthesized fails
    // whatever the flag says.
    EXPECT_EQ(expression->is<ParenthesizedExpression>(), !c.arrow) << c.source;
  }
  Arena arena;
  // In .ts a `?` after the first name is open to two readings: `a?:` marks an optional parameter,
  // while `a ? b` starts a conditional. The next line is the other half of the pair.
  EXPECT_TRUE(only_expression(arena, "(a?: T, b?: U) => a;", "x.ts")->is<ArrowFunctionExpression>());
  EXPECT_TRUE(only_expression(arena, "(a ? b : c);", "x.ts")->is<ParenthesizedExpression>());
}

// Each member of the only interface in `source`: its kind, `readonly` and
// `get`/`set`, and its key's name, e.g. "property readonly x".
std::string interface_members(std::string_view source) {
  Arena arena;
  ParseResult result = parse(arena, source, type_for("x.ts"));
  EXPECT_TRUE(result.diagnostics.empty()) << source << "\n" << diagnostics_text(result);
  // A source of the wrong shape gives "?", which matches none of the expected strings, so the
  // caller's comparison fails with a readable value.
  if (result.program->body.size() != 1) return "?";
  auto* declaration = result.program->body[0]->try_as<TSInterfaceDeclaration>();
  if (declaration == nullptr) return "?";
  std::string text;
  // A member that is neither a property nor a method leaves `key` null and adds just "?; ", so it
  // is still visible in the result. The same mark stands for keys that aren't plain names, such as
  // strings or computed keys.
  for (Node* member : declaration->body->body) {
    Node* key = nullptr;
    if (auto* property = member->try_as<TSPropertySignature>()) {
      text += property->readonly ? "property readonly " : "property ";
      key = property->key;
    } else if (auto* method = member->try_as<TSMethodSignature>()) {
      text += method->method_kind == TSMethodSignatureKind::Get   ? "get "
              : method->method_kind == TSMethodSignatureKind::Set ? "set "
                                                                  : "method ";
      key = method->key;
    }
    auto* name = key ? key->try_as<IdentifierName>() : nullptr;
    text += name ? std::string(name->name) : "?";
    text += "; ";
  }
  return text;
}

TEST(Parser, TypeScriptReadingsThatDependOnTheNextToken) {
  // `readonly`, `get` and `set` are modifiers before a key on the same line,
  // and names before `:`, `?`, `(` or the end of the member; `readonly` is a
  // name before a line break too, while `get` and `set` take a key on the next
  // line (an accessor's name may follow a line break, as TypeScript reads it).
  EXPECT_EQ(interface_members("interface I { readonly x: T; readonly: T; readonly?: T; readonly(): T }"),
            "property readonly x; property readonly; property readonly; method readonly; ");
  // The comment in the first member isn't a line break, so `readonly` still modifies `x`. In the
  // second, the line break makes `readonly` a property by itself and `x` another one, which gives
  // three entries for two written members.
  EXPECT_EQ(interface_members("interface I { readonly /* c */ x: T; readonly\n x: T }"),
            "property readonly x; property readonly; property x; ");
  // The last member shows the difference from `readonly`: `get` and the `x` on the next line stay
  // one accessor, giving "get x" and not two members.
  EXPECT_EQ(interface_members("interface I { get x(): T; set x(v: T); get(): T; get\n x(): T }"),
            "get x; set x; method get; get x; ");

  // `string.x` names a type in a namespace `string`; `x is T` is a predicate.
  Arena arena;
  ParseResult dotted =
      parse(arena, "type A = string.x; type B = string /* c */ .y; type C = string;", type_for("x.ts"));
  ASSERT_EQ(dotted.program->body.size(), 3u);
  // Indexes 0 and 1 are the dotted names and must be type references; index 2 is the bare keyword.
  // Checking both kinds each time also catches a keyword type that swallowed the dot.
  for (int i = 0; i < 3; ++i) {
    TSType* type = dotted.program->body[i]->as<TSTypeAliasDeclaration>()->type_annotation;
    EXPECT_EQ(type->is<TSTypeReference>(), i < 2) << i;
    EXPECT_EQ(type->is<TSStringKeyword>(), i == 2) << i;
  }
  const char* predicates[] = {"function f(x): x is T {}", "function f(x): x /* c */ is T {}",
                              "function f(x): x\tis T {}"};
  for (const char* source : predicates) {
    // The ParseResult is a temporary that ends with this statement. The node can still be used
    // afterwards because the tree is kept in the arena.
    Node* statement = parse(arena, source, type_for("x.ts")).program->body[0];
    TSTypeAnnotation* annotation = statement->as<FunctionDeclaration>()->return_type_or_null;
    ASSERT_NE(annotation, nullptr) << source;
    EXPECT_TRUE(annotation->type_annotation->is<TSTypePredicate>()) << source;
  }
  // The control case: without `is`, the same `x` after the colon is the name of a type.
  Node* plain = parse(arena, "function f(x): x {}", type_for("x.ts")).program->body[0];
  EXPECT_TRUE(plain->as<FunctionDeclaration>()->return_type_or_null->type_annotation->is<TSTypeReference>());

  // `const enum`, and `import` as a declaration or an expression.
  struct Case {
    const char* source;
    Kind kind;
  };
  // `const enumeration` guards against matching `enum` as a mere prefix. For `import`, what
  // follows decides: a `(` or a `.` makes it an expression, even behind a comment or spaces, and a
  // name makes it a declaration.
  const Case statements[] = {
      {"const enum E {}", Kind::TSEnumDeclaration},          {"const\tenum E {}", Kind::TSEnumDeclaration},
      {"const /* c */ enum E {}", Kind::TSEnumDeclaration},  {"const e = 1;", Kind::VariableDeclaration},
      {"const enumeration = 1;", Kind::VariableDeclaration}, {"import x from 'm';", Kind::ImportDeclaration},
      {"import /* c */ ('m');", Kind::ExpressionStatement},  {"import ('m');", Kind::ExpressionStatement},
      {"import . meta;", Kind::ExpressionStatement},
  };
  for (const Case& c : statements) {
    ParseResult result = parse(arena, c.source, type_for("x.ts"));
    ASSERT_EQ(result.program->body.size(), 1u) << c.source;
    // Just the kind is checked. The diagnostics are printed as a help when it is wrong, but they
    // don't fail the test by themselves.
    EXPECT_EQ(result.program->body[0]->kind, c.kind) << c.source << "\n" << diagnostics_text(result);
  }
}

TEST(Parser, SpeculationStaysLinear) {
  // Each `(` could start an arrow function; a failed reading is never tried
  // again, so this takes linear time (exponential time would never finish).
  const int depth = 400;
  expect_parse_ok(concat({"X = ", repeat("(X = ", depth), "1", repeat(")", depth), ";"}));
  // In TypeScript each `<` could open type arguments, so a long chain of comparisons is a long
  // chain of guesses that turn out wrong.
  expect_parse_ok(concat({"x = ", repeat("a < ", depth), "b;"}), "x.ts");
  // The true branch of a conditional reads an arrow's body ahead to see if
  // a `:` follows it; nested, that must not turn quadratic.
  expect_parse_ok(concat({"x = ", repeat("a ? (b): c => ", depth), "d;"}), "x.ts");
}

// A reading that is given up must take back what it recorded. In `(a = this.#y, b);` the
// parentheses are first tried as parameters; if that try left its use of `#y` behind, the second
// pass would add it again and the missing name would be reported twice.
TEST(Parser, ARewoundReadingLeavesTheDiagnosticsOfADirectOne) {
  // Each pair: a form read ahead and rewound (an arrow head that is not one,
  // the body of `a ? (b): c => ...` read to see what follows it) and the same
  // code read directly.
  struct Pair {
    // `rewound` and `direct` need not give equal trees; what has to agree is the list of messages.
    const char* file_name;
    const char* rewound;
    const char* direct;
  };
  const Pair pairs[] = {
      {"x.js", "class C { m() { return (a = this.#y); } }", "class C { m() { return a = this.#y; } }"},
      {"x.js", "class C { m() { (a = class { n() { this.#z; } }, b); } }",
       "class C { m() { a = class { n() { this.#z; } }, b; } }"},
      {"x.js", "(a = this.#y, b);", "a = this.#y, b;"},
      {"x.ts", "class C { m() { x = a ? (b): c => this.#y; } }", "class C { m() { x = a ? b : c => this.#y; } }"},
      {"x.js", "class C { #y; m() { return (a = this.#y + this.#w); } }",
       "class C { #y; m() { return a = this.#y + this.#w; } }"},
      // Cover-grammar errors, jump targets and the context inside a reading
      // that is rewound.
      {"x.js", "(a = {b = 1}, c);", "a = [{b = 1}, c];"},
      {"x.ts", "while (1) x = a ? (b): c => { break; };", "while (1) x = a ? b : c => { break; };"},
      {"x.ts", "l: x = a ? (b): c => { continue l; };", "l: x = a ? b : c => { continue l; };"},
      {"x.ts", "async function f() { x = a ? (b): c => await d; }", "async function f() { x = a ? b : c => await d; }"},
  };
  for (const Pair& pair : pairs) {
    Arena arena;
    ParseResult rewound = parse(arena, pair.rewound, type_for(pair.file_name));
    ParseResult direct = parse(arena, pair.direct, type_for(pair.file_name));
    // Makes sure the comparison has something to compare: two empty lists would also be equal.
    EXPECT_FALSE(direct.diagnostics.empty()) << pair.direct;
    // Texts are compared instead of whole diagnostics, since the extra parentheses in one source
    // shift its offsets.
    EXPECT_EQ(diagnostics_text(rewound), diagnostics_text(direct)) << pair.rewound;
  }
}

TEST(Parser, LongListsFindEveryRepeatedName) {
  // Past a few names the checks use hash tables; they must find the same
  // repeats as a comparison of every pair.
  std::string params;
  // `i % 30` gives a0 to a29 and then a0 to a9 once more, so 10 of the 40 names are repeats.
  for (int i = 0; i < 40; ++i) params += concat({"a", std::to_string(i % 30), ", "});
  Arena arena;
  ParseResult result = parse(arena, concat({"function f(", params, "{ b: [c, a3] }) {}"}), type_for("x.js"));
  // Ten repeats come from the list, and the eleventh is the `a3` inside the destructuring pattern,
  // which shows that names in patterns are checked against plain parameters.
  EXPECT_EQ(result.diagnostics.size(), 11u) << diagnostics_text(result);
  // Cuts the list just after `a29, `, five characters from where it is found. That leaves 30
  // different names and a trailing comma, after which `b` completes a valid list.
  expect_parse_ok(concat({"function f(", params.substr(0, params.find("a29, ") + 5), "b) {}"}));

  std::string fields;
  for (int i = 0; i < 40; ++i) fields += concat({"#f", std::to_string(i), "; "});
  // A getter and a setter may share one private name. The use of `#f39` looks up the last field of
  // the list, so a table that stopped growing early would be noticed.
  expect_parse_ok(concat({"class C { ", fields, "get #g() {} set #g(v) {} static #s() {} m() { this.#f39; } }"}));
  expect_parse_error(concat({"class C { ", fields, "#f7() {} }"}), "Identifier '#f7' has already been declared");
  // The same pair with only one half static is a conflict: the sharing holds for accessors of
  // equal staticness.
  expect_parse_error(concat({"class C { ", fields, "get #g() {} static set #g(v) {} }"}),
                     "Identifier '#g' has already been declared");
  // `#f40` is one past the last declared field, `#f39`.
  expect_parse_error(concat({"class C { ", fields, "m() { this.#f40; } }"}),
                     "Private field '#f40' must be declared in an enclosing class");
  // A use resolves in any enclosing class, declared before or after it.
  expect_parse_ok(concat({"class C { m() { class D { ", fields, "n() { this.#o; } } } #o; }"}));

  std::string keys;
  for (int i = 0; i < 40; ++i) keys += concat({"k", std::to_string(i), ": 'x', "});
  // The list ends with a comma before the brace, which is allowed in the attributes clause.
  expect_parse_ok(concat({"import a from 'm' with { ", keys, "};"}));
  // The quoted `'k3'` and the bare `k3` are the same key, so names have to be compared by value
  // and not by how they are written.
  expect_parse_error(concat({"import a from 'm' with { ", keys, "'k3': 'y' };"}), "Duplicate import attribute 'k3'");
  // The short form of the same check, with too few keys to rely on the handling of long lists. An
  // equal value doesn't excuse the repeat.
  expect_parse_error("import a from 'm' with { type: 'json', type: 'json' };", "Duplicate import attribute 'type'");

  std::string labels;
  for (int i = 0; i < 40; ++i) labels += concat({"l", std::to_string(i), ": "});
  // All 40 labels stand in front of one loop, so `continue` may name even the outermost of them.
  expect_parse_ok(concat({labels, "for (;;) { continue l0; }"}));
  // `l3` is still open here, because each label encloses the rest of the chain.
  expect_parse_error(concat({labels, "l3: x;"}), "Label 'l3' has already been declared");
  // The same chain in front of a block: `l0` is found, but what it labels isn't a loop.
  expect_parse_error(concat({labels, "{ continue l0; }"}),
                     "A 'continue' statement can only jump to a label of an enclosing loop");
  // A label's name is free again once its statement has ended, so `a` can be used several times in
  // a row, in a function body too.
  expect_parse_ok(concat({"a: { break a; } a: { break a; } function f() { a: { break a; } }"}));
  // Labels don't reach into a nested function, so `a` counts as undefined there although the label
  // is open around it.
  expect_parse_error("a: { function f() { break a; } }", "Use of undefined label 'a'");
}

TEST(Parser, PrivateNamesResolveThroughNestedClasses) {
  // Uses of one name leave an inner class together; each still resolves in
  // the nearest enclosing class that declares it, before or after the use.
  expect_parse_ok("class A { #x; m() { class B { n() { this.#x; this.#x; } } } }");
  // Uses from two levels, in `B` and in `C`, have to travel out to `A`, whose `#x` comes after
  // both. They can't be judged before the body of `A` has been read to its end.
  expect_parse_ok("class A { m() { class B { n() { this.#x; class C { o() { this.#x; } } } } } #x; }");
  // `B` settles its own use with its own `#x`. That must not affect the later `this.#x` in `A`,
  // which refers to the outer declaration.
  expect_parse_ok("class A { #x; m() { class B { #x; n() { this.#x; } } this.#x; } }");
  // Declared in a sibling only: every use is reported, in source order.
  Arena arena;
  ParseResult result =
      parse(arena,
            "class A { m() { class B { #x; } class C { n() { this.#x; class D { o() { this.#x; } } } } "
            "this.#y; this.#x; } }",
            type_for("x.js"));
  // In source order these are the use in `C`, the one in `D`, then `#y` and `#x` in `A`. The `#x`
  // of `B` is visible inside `B` alone, so it helps none of them, and the repeated message must
  // not be folded into one.
  EXPECT_EQ(diagnostics_text(result),
            "Private field '#x' must be declared in an enclosing class\n"
            "Private field '#x' must be declared in an enclosing class\n"
            "Private field '#y' must be declared in an enclosing class\n"
            "Private field '#x' must be declared in an enclosing class\n");
  ASSERT_EQ(result.diagnostics.size(), 4u);
  // The first two messages are identical, so the text above can't show which came first; their
  // label positions can.
  EXPECT_LT(result.diagnostics[0].labels[0].span.start, result.diagnostics[1].labels[0].span.start);
}

}  // namespace
}  // namespace rsc::js
