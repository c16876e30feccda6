#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "js/parser/parser.h"
#include "js/semantic/analyze.h"
#include "js/walk/visitor.h"

namespace rsc::js {
namespace {

SourceType javascript() { return SourceType{}; }

SourceType typescript() {
  SourceType type;
  type.language = Language::TypeScript;
  type.jsx = false;
  return type;
}

struct Analyzed {
  Arena arena;
  std::string text;
  Program* program = nullptr;
  SemanticResult result;
};

void analyze_into(Analyzed& analyzed, std::string_view source, SourceType type) {
  analyzed.text = source;
  ParseResult parsed = parse(analyzed.arena, analyzed.text, type);
  ASSERT_TRUE(parsed.diagnostics.empty()) << source << ": " << parsed.diagnostics[0].message;
  analyzed.program = parsed.program;
  analyzed.result = analyze(*parsed.program, analyzed.text, type);
}

const char* scope_kind_name(ScopeKind kind) {
  switch (kind) {
    case ScopeKind::Module: return "module";
    case ScopeKind::Function: return "function";
    case ScopeKind::ArrowFunction: return "arrow";
    case ScopeKind::Block: return "block";
    case ScopeKind::For: return "for";
    case ScopeKind::Switch: return "switch";
    case ScopeKind::Catch: return "catch";
    case ScopeKind::Class: return "class";
    case ScopeKind::StaticBlock: return "static";
    case ScopeKind::TSModule: return "namespace";
    case ScopeKind::TSEnum: return "enum";
    case ScopeKind::TSInterface: return "interface";
    case ScopeKind::TSTypeAlias: return "type";
    case ScopeKind::TSSignature: return "signature";
    case ScopeKind::TSMappedType: return "mapped";
    case ScopeKind::TSConditionalType: return "conditional";
  }
  return "?";
}

// The scope tree on one line: `kind<parent: name#symbol ...` per scope, in
// id order, separated by ` | `.
std::string scope_tree(std::string_view source, SourceType type = javascript()) {
  Analyzed analyzed;
  analyze_into(analyzed, source, type);
  const SemanticModel& model = analyzed.result.model;
  std::string text;
  for (uint32_t id = 0; id < model.scopes.size(); ++id) {
    if (id > 0) text += " | ";
    text += scope_kind_name(model.scopes[id].kind);
    if (model.parent_of(id) != kNoScope) text += "<" + std::to_string(model.parent_of(id));
    text += ":";
    for (Binding binding : model.bindings(id)) {
      text += " ";
      text += binding.name;
      text += "#" + std::to_string(binding.symbol_id);
    }
  }
  return text;
}

TEST(Semantic, BindsEachNameInItsScopeInSourceOrder) {
  struct Case {
    const char* source;
    const char* tree;
  };
  const Case cases[] = {
      {"var a; function f(x) { var y; { var z; let w; } }", "module: a#0 f#1 | function<0: x#2 y#3 z#4 | block<1: w#5"},
      {"const g = function h(a, [b, c = 1], ...d) { let e; function i() {} };",
       "module: g#0 | function<0: h#1 a#2 b#3 c#4 d#5 e#6 i#7 | function<1:"},
      {"let x = (p = function q() {}) => { var r; };", "module: x#0 | arrow<0: p#1 r#3 | function<1: q#2"},
      {"class C { m(a) {} static { var s; } } (class D {});",
       "module: C#0 | class<0: | function<1: a#1 | static<1: s#2 | class<0: D#3"},
      {"try { let t; } catch ({ e }) { let x; }", "module: | block<0: t#0 | catch<0: e#1 | block<2: x#2"},
      {"for (let i = 0; ;) { var v; } for (const k in o); for (var j of o);",
       "module: v#1 j#3 | for<0: i#0 | block<1: | for<0: k#2 | for<0:"},
      {"switch (a) { case 1: let b; default: function c() {} }", "module: | switch<0: b#0 c#1 | function<1:"},
      {"import d, { e as f } from 'm'; import * as g from 'n'; export const h = 1;", "module: d#0 f#1 g#2 h#3"},
      // A second declaration of the same variable adds to its symbol; a name
      // that shadows a function expression's own name is a new symbol.
      {"var a; var a; (function b(b) { var b; });", "module: a#0 | function<0: b#1 b#2"},
  };
  for (const Case& c : cases) EXPECT_EQ(scope_tree(c.source), c.tree) << c.source;
}

TEST(Semantic, BindsTypeScriptDeclarations) {
  struct Case {
    const char* source;
    const char* tree;
  };
  const Case cases[] = {
      {"const g = function h<T>(a: T): T { return a; };", "module: g#0 | function<0: h#1 T#2 a#3"},
      {"interface I<T> { m(x: T): void; } interface I { n: number; }",
       "module: I#0 | interface<0: T#1 | signature<1: | interface<0:"},
      {"type P<K> = { [Q in keyof K]: K[Q] }; enum E { A, B }",
       "module: P#0 E#3 | type<0: K#1 | mapped<1: Q#2 | enum<0: A#4 B#5"},
      {"type U<T> = T extends { [K in keyof T]: infer A } ? A : never;",
       "module: U#0 | type<0: T#1 | conditional<1: A#3 | mapped<2: K#2"},
      {"namespace N { export var v; } function f(): void; function f(x?: number) {}",
       "module: N#0 f#2 | namespace<0: v#1 | function<0: | function<0: x#3"},
  };
  for (const Case& c : cases) EXPECT_EQ(scope_tree(c.source, typescript()), c.tree) << c.source;
}

// The analysis leaves out expressions and types whose text shows no scope in
// them; each kind of scope found only inside an expression or a type, beside
// and after parts that hold none, and text that only looks like a scope.
TEST(Semantic, FindsScopesDeepInsideExpressionsAndTypes) {
  struct Case {
    const char* source;
    const char* tree;
  };
  const Case cases[] = {
      {"f(a.b, g(c), () => { let x; });", "module: | arrow<0: x#0"},
      {"(function () { var y; })(a + b);", "module: | function<0: y#0"},
      {"x = o.p.q ? { m(a) {} } : 'function class => {';", "module: | function<0: a#0"},
      {"new (class { static { var s; } })(`${t}`);", "module: | class<0: | static<1: s#0"},
      {"x = a || b && [c, d => d];", "module: | arrow<0: d#0"},
      {"/* function */ x = 'class' + \"=>\";", "module:"},
  };
  for (const Case& c : cases) EXPECT_EQ(scope_tree(c.source), c.tree) << c.source;
  const Case typed[] = {
      {"let v = x as <T>() => T;", "module: v#0 | signature<0: T#1"},
      {"let v = x satisfies { m(a: number): void };", "module: v#0 | signature<0:"},
      {"let v: Array<{ [K in keyof T]: K }>;", "module: v#0 | mapped<0: K#1"},
      {"let v = x as T extends [infer U] ? U : never;", "module: v#0 | conditional<0: U#1"},
      {"let v: Map<string, number> = m as Set<() => void>;", "module: v#0 | signature<0:"},
  };
  for (const Case& c : typed) EXPECT_EQ(scope_tree(c.source, typescript()), c.tree) << c.source;
}

TEST(Semantic, DefinitionFilesGetOnlyTheModuleScope) {
  SourceType definition = typescript();
  definition.language = Language::TypeScriptDefinition;
  EXPECT_EQ(scope_tree("declare function f(a: number): void; declare const c: number;", definition), "module:");
}

// Records, for every function the walk meets, whether its scope's parent is
// the module scope (the rewriter's test for a top-level function).
struct TopLevelRecorder : Visitor<TopLevelRecorder> {
  const SemanticModel* model = nullptr;
  std::string found;
  void visit_function(Function& function) {
    ASSERT_NE(function.scope_id, kNoScope);
    if (!found.empty()) found += ' ';
    found += function.id_or_null ? std::string(function.id_or_null->name) : "anonymous";
    found += model->parent_of(function.scope_id) == SemanticModel::kModuleScope ? ":top" : ":nested";
    walk_function(function);
  }
};

TEST(Semantic, WritesScopeIdsSoTopLevelFunctionsCanBeFound) {
  Analyzed analyzed;
  analyze_into(analyzed,
               "async function a() { function inner() {} }\n"
               "{ async function b() {} }\n"
               "const o = { m() {}, k: g(async function h() {}) };\n"
               "class C { method() {} }\n"
               "export default function () {}\n"
               "const arrow = () => function inArrow() {};\n",
               javascript());
  EXPECT_EQ(analyzed.program->scope_id, SemanticModel::kModuleScope);
  EXPECT_EQ(analyzed.result.model.parent_of(SemanticModel::kModuleScope), kNoScope);
  TopLevelRecorder recorder;
  recorder.model = &analyzed.result.model;
  recorder.visit_Program(*analyzed.program);
  EXPECT_EQ(recorder.found,
            "a:top inner:nested b:nested anonymous:top h:top anonymous:nested anonymous:top inArrow:nested");
}

std::string first_error(std::string_view source, SourceType type = javascript()) {
  Analyzed analyzed;
  analyze_into(analyzed, source, type);
  return analyzed.result.diagnostics.empty() ? "" : analyzed.result.diagnostics[0].message;
}

TEST(Semantic, ReportsRedeclarations) {
  const char* const errors[] = {
      "let a; let a;",
      "let a; var a;",
      "var a; let a;",
      "const a = 1; function a() {}",
      "function a() {} function a() {}",  // lexical at the top of a module
      "var a; function a() {}",
      "import a from 'm'; var a;",
      "import { b as a, c as a } from 'm';",
      "class a {} class a {}",
      "{ let a; { var a; } }",
      "{ { var a; } let a; }",
      "{ function a() {} var a; }",
      "{ function a() {} function a() {} }",
      "function f(a) { let a; }",
      "(a) => { const a = 1; };",
      "switch (x) { case 1: let a; case 2: var a; }",
      "switch (x) { default: var a; case 2: const a = 3; }",
      "for (let a; ;) { var a; }",
      "for (const [a, a] of x);",
      "try {} catch (a) { let a; }",
      "try {} catch (a) { function a() {} }",
      "try {} catch ([a]) { var a; }",
      "try {} catch (a) { for (var a of b); }",
      "try {} catch ({ a, a }) {}",
      "class C { static { let a; var a; } }",
      "{ let e; try {} catch (e) { var e; } }",
      "try {} catch (e) { { var e; } { for (var e of x); } }",
  };
  for (const char* source : errors) EXPECT_NE(first_error(source), "") << source;
  EXPECT_EQ(first_error("let a; let a;"), "Identifier `a` has already been declared");
}

TEST(Semantic, AcceptsWhatTheLanguageAllows) {
  const char* const valid[] = {
      "var a; var a;",
      "function f() { function a() {} function a() {} var a; }",
      "function f(a) { var a; function a() {} }",
      "{ let a; } { let a; } var b; { let c; }",
      "let a; { let a; { let a; } }",
      "try {} catch (a) { var a; }",
      "try {} catch (a) { for (var a in b); }",
      "try {} catch (a) { { let a; } }",
      "(function a() { let a; });",
      "(class a { static { var a; } });",
      "for (let a of b) { let a; }",
      "switch (x) { case 1: { let a; } case 2: { let a; } }",
      "export { a }; var a;",
      "export { a as b, a as c }; import a from 'm';",
      "export { x } from 'm'; export { x as y } from 'm';",
      "export default 1; export { a as b }; function a() {}",
      "{ var a; } export { a };",
      "{ var a; } { let a; }",
      "function f() { { let a; } var a; }",
      "{ let a; function g() { var a; } }",
      "{ let a; class C { static { var a; } } }",
  };
  for (const char* source : valid) EXPECT_EQ(first_error(source), "") << source;
}

TEST(Semantic, ManyVarsDeepInsideBlocksCostLinearTime) {
  // Each `var` leaves 2,000 blocks; a table entry per block and name would
  // take gigabytes.
  std::string source(2000, '{');
  for (int i = 0; i < 50000; ++i) source += "var v" + std::to_string(i) + ";";
  source += "let v0;";
  source += std::string(2000, '}');
  Analyzed analyzed;
  analyze_into(analyzed, source, javascript());
  ASSERT_EQ(analyzed.result.diagnostics.size(), 1u);
  EXPECT_EQ(analyzed.result.diagnostics[0].message, "Identifier `v0` has already been declared");
}

// Names are compared by their whole text whatever their length: a name
// declared twice clashes, one that differs in a single byte does not.
TEST(Semantic, TellsNamesApartByEveryByte) {
  for (size_t length = 1; length <= 40; ++length) {
    std::string name;
    for (size_t i = 0; i < length; ++i) name += char('a' + i % 26);
    for (size_t changed = 0; changed < length; ++changed) {
      std::string other = name;
      other[changed] = 'Z';
      EXPECT_EQ(first_error("let " + name + "; let " + other + ";"), "") << name << " " << other;
    }
    EXPECT_EQ(first_error("let " + name + "; { var x; } let " + name + ";"),
              "Identifier `" + name + "` has already been declared");
  }
}

TEST(Semantic, ChecksModuleExportsInJavaScript) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"export { a };", "Export `a` is not defined"},
      {"{ function a() {} } export { a };", "Export `a` is not defined"},
      {"function f() { var a; } export { a };", "Export `a` is not defined"},
      {"export default 1; export default 2;", "Duplicated export `default`"},
      {"var a; export { a as default }; export default 1;", "Duplicated export `default`"},
      {"export var a; export { a };", "Duplicated export `a`"},
      {"export const { a, b: [c] } = o; export { c };", "Duplicated export `c`"},
      {"var a, b; export { a as 'x' }; export { b as \"x\" };", "Duplicated export `x`"},
      {"export * as n from 'm'; export * as n from 'k';", "Duplicated export `n`"},
  };
  for (const Case& c : cases) EXPECT_EQ(first_error(c.source), c.error) << c.source;
}

TEST(Semantic, AllowsTypeScriptDeclarationMerging) {
  const char* const valid[] = {
      "interface A {} interface A {}",
      "class A {} interface A {}",
      "function f(): void; function f(x?: number) {}",
      "function N() {} namespace N {}",
      "enum E { A } enum E { B = 1 }",
      "type T = number; const T = 1;",
      "import { A } from 'm'; const A = 0; export { A };",
      "declare class P {} function P() {}",
      "export { undeclaredGlobal };",
      "export default interface I {} export default function f() {}",
      "function f<T, U>(a: T, b: U) {} let g = <T,>(x: T) => x;",
  };
  for (const char* source : valid) EXPECT_EQ(first_error(source, typescript()), "") << source;
  EXPECT_NE(first_error("let a; let a;", typescript()), "");
  EXPECT_NE(first_error("class A {} let A;", typescript()), "");
  // An import or a type alias is one declaration of its name.
  struct Clash {
    const char* source;
    const char* error;
  };
  const Clash clashes[] = {
      {"import { a } from 'x'; import { a } from 'x';", "Identifier `a` has already been declared"},
      {"import * as R from 'r'; import * as R from 'r';", "Identifier `R` has already been declared"},
      {"import type { T } from 'x'; import { T } from 'y';", "Identifier `T` has already been declared"},
      {"export type C = 1; export type C = 1;", "Identifier `C` has already been declared"},
      {"namespace N { type C = 1; type C = 2; }", "Identifier `C` has already been declared"},
  };
  for (const Clash& c : clashes) EXPECT_EQ(first_error(c.source, typescript()), c.error) << c.source;
}

// A namespace that holds a value (any statement, variable, function, class
// or enum, or such an inner namespace) is a value: a let, const or using of
// its name declared before it clashes, ambient or not. Verdicts as
// TypeScript 5.9 gives them.
TEST(Semantic, BlockScopedNamesClashWithALaterNamespaceThatHoldsAValue) {
  struct Case {
    const char* source;
    bool clashes;
  };
  const Case cases[] = {
      {"declare const Q: x\nnamespace Q {}", false},
      {"declare const Q: x\nnamespace Q { export const a = 1 }", true},
      {"const Q = 1; namespace Q { ; }", true},
      {"let Q = 1; namespace Q { 'use strict' }", true},
      {"declare let Q: 1; namespace Q { function f(): void }", true},
      {"using Q = null; namespace Q { class C {} }", true},
      {"const Q = 1; namespace Q { enum E { A } }", true},
      {"const Q = 1; namespace Q { const enum E { A } }", true},
      {"const Q = 1; namespace Q { declare function f(): void }", true},
      {"const Q = 1; declare namespace Q { const a: number }", true},
      {"const Q = 1; namespace Q { export import T = R.S }", true},
      {"const Q = 1; namespace Q { namespace R { var x } }", true},
      {"const Q = 1; namespace Q.R { var x }", true},
      {"const Q = 1; export namespace Q { var x }", true},
      {"const Q = 1; namespace Q {} namespace Q { var x }", true},
      // Types, interfaces, imports of other names and namespaces of those
      // hold no value.
      {"const Q = 1; namespace Q { type T = 1; interface I {} }", false},
      {"const Q = 1; namespace Q { export type T = 1 }", false},
      {"const Q = 1; namespace Q { import T = R.S }", false},
      {"const Q = 1; namespace Q { namespace R {} declare namespace S { type T = 1 } }", false},
      {"const Q = 1; namespace Q.R {}", false},
      {"const Q = 1; declare namespace Q { type T = 1 }", false},
      // Functions, classes, enums and vars merge with such a namespace, and
      // so does a name in another scope.
      {"class Q {} namespace Q { var x }", false},
      {"declare class Q {} namespace Q { var x }", false},
      {"function Q() {} namespace Q { var x }", false},
      {"enum Q { A } namespace Q { var x }", false},
      {"var Q = 1; namespace Q { var x }", false},
      {"function f() { let Q = 1; } namespace Q { var x }", false},
      {"namespace N { let x = 1; } namespace x { var y }", false},
      // The other order is a duplicate identifier, which is not reported.
      {"namespace Q { var x } const Q = 1;", false},
      {"namespace Q { var x } let Q = 1; namespace Q { var y }", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_error(c.source, typescript()), c.clashes ? "Identifier `Q` has already been declared" : "")
        << c.source;
  }
}

// An export list `export { a }` in a namespace holds a value when a name
// in it does, as TypeScript decides it: the name is looked up in the
// statements of the namespace's body, then of the bodies around it, each
// taken whole. Verdicts as TypeScript 5.9 gives them (TS2451).
TEST(Semantic, ANamespaceExportListHoldsAValueWhenANameInItDoes) {
  struct Case {
    const char* source;
    bool clashes;
  };
  const Case cases[] = {
      // A name that no statement declares (an import, a global) holds a
      // value; so does the oracle's `export { A }` of a name declared nowhere.
      // A type-only export is no exception.
      {"declare const Q: x\nnamespace Q { export { A } }", true},
      {"let Q = 1; namespace Q { export { A } }", true},
      {"using Q = null; namespace Q { export { A } }", true},
      {"declare let Q: 1; namespace Q { export { A } }", true},
      {"const Q = 1; import { A } from 'm'; namespace Q { export { A } }", true},
      {"const Q = 1; import type { A } from 'm'; namespace Q { export { A } }", true},
      {"const Q = 1; namespace Q { export type { A } }", true},
      {"const Q = 1; namespace Q { export { type A } }", true},
      {"const Q = 1; declare namespace Q { export { A } }", true},
      {"const Q = 1; namespace Q.R { export { A } }", true},
      {"const Q = 1; namespace Q { namespace R { export { A } } }", true},
      {"declare module 'm' { const Q: x; namespace Q { export { A } } }", true},
      // Statements of the name that hold a value: a variable, function,
      // class, enum, any `import x =`, a namespace that holds one (a later one
      // too; a cycle holds none), the let or const itself.
      {"const Q = 1; var A; namespace Q { export { A } }", true},
      {"const Q = 1; function A() {} namespace Q { export { A } }", true},
      {"const Q = 1; declare class A {} namespace Q { export { A } }", true},
      {"const Q = 1; const enum A { X } namespace Q { export { A } }", true},
      {"const Q = 1; import A = B.C; namespace Q { export { A } }", true},
      {"const Q = 1; namespace Q { import A = B.C; export { A } }", true},
      {"export default function A() {} const Q = 1; namespace Q { export { A } }", true},
      {"const Q = 1; interface A {} var B; namespace Q { export { A, B } }", true},
      {"const Q = 1; interface A {} var A; namespace Q { export { A } }", true},
      {"const Q = 1; namespace Q { export { Q } }", true},
      {"const Q = 1; namespace Q { export { A } } namespace A { var x }", true},
      {"const Q = 1; namespace Q { export { A } } namespace A {}", false},
      {"const Q = 1; export namespace A { export var x } namespace Q { export { A } }", true},
      {"const Q = 1; namespace Q { export { S } } namespace S { export { T } } namespace T { export { S } }", false},
      {"const Q = 1; namespace Q { export { S } } namespace S { export { U, V } } namespace U { export { S } } var V;",
       true},
      {"const Q = 1; namespace Q { export { global } } declare global { var x }", true},
      {"const Q = 1; namespace Q { export { global } } declare global { interface X {} }", false},
      {"const Q = 1; declare namespace Q { module 'm'; }", true},
      // Names of types only, and an empty list.
      {"const Q = 1; namespace Q { export {} }", false},
      {"const Q = 1; interface A {} namespace Q { export { A } }", false},
      {"const Q = 1; namespace Q { export { A as B } } type A = 1", false},
      {"const Q = 1; namespace Q { export { T }; type T = 1; interface I {} export { I } }", false},
      {"const Q = 1; interface A {} namespace Q { export type { A } }", false},
      {"export default interface A {} const Q = 1; namespace Q { export { A } }", false},
      {"const Q = 1; interface A {} namespace Q.R { export { A } }", false},
      // The innermost list of statements that declares the name decides; a
      // pattern or a `var` inside a nested statement declares none.
      {"interface A {} namespace P { var A; const Q = 1; namespace Q { export { A } } }", true},
      {"var A; namespace P { interface A {} const Q = 1; namespace Q { export { A } } }", false},
      {"var A; const Q = 1; namespace Q { interface A {} export { A } }", false},
      {"interface A {} namespace P { const { A } = o; const Q = 1; namespace Q { export { A } } }", false},
      {"interface A {} namespace P { { var A } const Q = 1; namespace Q { export { A } } }", false},
      {"interface A {} for (var A;;) {} const Q = 1; namespace Q { export { A } }", false},
      // Only a let, const or using before the namespace clashes (after it, and
      // a `var`, TypeScript reports a duplicate identifier), in its own scope;
      // a later namespace that holds a value clashes as before.
      {"namespace Q { export { A } } const Q = 1", false},
      {"declare namespace Q { export { A } } let Q = 1", false},
      {"var Q; namespace Q { export { A } }", false},
      {"function f() { const Q = 1 } namespace Q { export { A } }", false},
      {"const Q = 1; interface A {} namespace Q { export { A } } namespace Q { var x }", true},
      {"namespace P { const Q = 1; namespace Q { export { R } } } namespace R { var x }", true},
      {"namespace P { const Q = 1; namespace Q { export { R } } namespace R {} } var R", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_error(c.source, typescript()), c.clashes ? "Identifier `Q` has already been declared" : "")
        << c.source;
  }
}

// An enum merges only with enums of its kind (const or not) and with
// namespaces, a const enum only with namespaces that hold no value, ambient
// or not; an import of its name is no declaration of it. Verdicts as
// TypeScript 5.9 gives them (TS2567; TS2395 for an exported declaration
// before a local one, which its binder keeps apart).
TEST(Semantic, EnumsMergeOnlyWithNamespacesAndEnumsOfTheirKind) {
  struct Case {
    const char* source;
    bool clashes;
  };
  const Case cases[] = {
      {"enum A {} enum A {}", false},
      {"const enum A {} const enum A {}", false},
      {"declare enum A {} enum A {}", false},
      {"enum A {} namespace A { var x }", false},
      {"namespace A { var x } enum A {}", false},
      {"enum A {} namespace A.B { var x } enum A {}", false},
      {"const enum A {} namespace A { type T = 1 } namespace A.B {}", false},
      {"enum A {} declare namespace A {}", false},
      {"import A from 'm'; enum A {}", false},
      {"enum A {} import type A from 'm';", false},
      {"enum A {} import A = require('m');", false},
      {"function f<A>() {} enum A {}", false},
      {"enum A {} function f() { interface A {} }", false},
      // Types, type parameters and ambient declarations of the name.
      {"enum A {} interface A {}", true},
      {"interface A {} enum A {}", true},
      {"enum A {} type A = 1", true},
      {"type A = 1; const enum A {}", true},
      {"function f<A>() { enum A {} }", true},
      {"declare enum A {} declare var A: 1", true},
      {"enum A {} declare function A(): void", true},
      {"enum A {} declare class A {}", true},
      {"export enum A {} export interface A {}", true},
      {"enum A {} export interface A {}", true},
      {"export interface A {} enum A {}", true},
      {"{ enum A {} interface A {} }", true},
      {"declare namespace N { enum A {} interface A {} }", true},
      {"declare global { const enum A {} enum A {} }", true},
      // An enum of the other kind, and a const enum with a namespace that
      // holds a value, in either order.
      {"enum A {} const enum A {}", true},
      {"declare const enum A {} declare enum A {}", true},
      {"const enum A {} namespace A { var x }", true},
      {"namespace A { export const enum B {} } const enum A {}", true},
      {"namespace A {} const enum A {} namespace A { var x }", true},
      {"enum A {} namespace A { var x } const enum A {}", true},
      // Values.
      {"enum A {} var A", true},
      {"enum A {} class A {}", true},
      {"enum A {} function A() {}", true},
      {"function f(A) { enum A {} }", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_error(c.source, typescript()), c.clashes ? "Identifier `A` has already been declared" : "")
        << c.source;
  }
}
}  // namespace
}  // namespace rsc::js
