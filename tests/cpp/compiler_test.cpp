// The compiler's planning parts: the edit list's order, the byte scan for
// inline server functions, JSON string literals, generated names, which
// variables an inline server function captures, and what a moved function
// leaves: code that parses again, a declaration's name bound once.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compiler/compile.h"
#include "compiler/directive_scan.h"
#include "compiler/edit_list.h"
#include "compiler/generated_names.h"
#include "compiler/json_string.h"
#include "compiler/module_walk.h"
#include "js/arena.h"
#include "js/parser/parser.h"
#include "js/semantic/analyze.h"

namespace rsc::compiler {
namespace {

TEST(EditList, SortsByStartWithInsertionsFirstInTheOrderAdded) {
  EditList edits;
  edits.replace(4, 6, "r");
  edits.insert(4, "a");
  edits.insert(0, "z");
  edits.insert(4, "b");
  ASSERT_TRUE(edits.finish());
  std::string order;
  for (const Edit& edit : edits.edits()) {
    for (const Piece& piece : edits.pieces_of(edit)) order += edits.text_of(piece);
  }
  EXPECT_EQ(order, "zabr");
  EXPECT_EQ(edits.size_change(), 4 - 2);
}

TEST(EditList, RefusesOverlappingEdits) {
  EditList edits;
  edits.replace(2, 8, "x");
  edits.replace(5, 9, "y");
  EXPECT_FALSE(edits.finish());

  EditList touching;
  touching.replace(2, 5, "x");
  touching.replace(5, 9, "y");
  touching.insert(5, "i");
  EXPECT_TRUE(touching.finish());
}

TEST(DirectiveScan, FindsEveryPlaceAFunctionCouldSayUseServer) {
  struct Case {
    const char* source;
    bool expected;
  };
  const Case cases[] = {
      {"function f() { 'use server'; }", true},
      {"const f = async () => {\n  \"use server\"\n}", true},
      {"async function f() { /* why */ 'use strict'; // more\n 'use server' }", true},
      {"async function f() { 'use\\x20server' }", false},  // with an escape it is no directive
      {"async function f() { 'it\\'s'; 'use server' }", true},
      {"function f() { return 'use server'; }", false},
      {"const o = { a: 'use server' };", false},
      {"const s = '{ use server }';", false},
      {"export const a = 1; // use server", false},
      {"\"use server\"; export async function f() {}", false},  // module level: read from the tree
      {"function f() { 'use client'; }", false},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(may_have_inline_server_function(item.source), item.expected) << item.source;
  }
}

TEST(JsonString, EscapesWhatCouldEndOrChangeTheLiteral) {
  EXPECT_EQ(json_string("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(json_string("line\nbreak\ttab\x01"), R"("line\nbreak\ttab\u0001")");
  EXPECT_EQ(json_string("\xE2\x80\xA8\xE2\x80\xA9"), R"("\u2028\u2029")");
  EXPECT_EQ(json_string("ünï 😀 </script> ${x}"), "\"ünï 😀 </script> ${x}\"");
}

TEST(GeneratedNames, SkipNamesTheModuleUses) {
  GeneratedNames names;
  names.reserve("$$rsc_action_0");
  names.reserve("$$rsc_action_0_1");
  names.reserve("plain");  // without the prefix it can never collide
  EXPECT_EQ(names.make("action_0"), "$$rsc_action_0_2");
  EXPECT_EQ(names.make("action_0"), "$$rsc_action_0_3");
  EXPECT_EQ(names.make("bound"), "$$rsc_bound");
}

// The captured names of each inline server function, in source order.
std::vector<std::string> captures(std::string_view source) {
  js::Arena arena;
  js::SourceType type = std::get<js::SourceType>(js::source_type_from_file_name("module.tsx"));
  js::ParseResult parsed = js::parse(arena, source, type);
  EXPECT_TRUE(parsed.diagnostics.empty()) << source;
  js::SemanticResult semantic = js::analyze(*parsed.program, source, type);
  ModuleWalk walk(semantic.model, source);
  walk.walk(*parsed.program);
  std::vector<std::string> found;
  for (const InlineServerFunction& function : walk.functions) {
    std::string names;
    for (std::string_view name : function.captured) names += (names.empty() ? "" : ",") + std::string(name);
    found.push_back(names);
  }
  return found;
}

TEST(ModuleWalk, CapturesWhatEnclosingFunctionsBindAndNothingElse) {
  struct Case {
    const char* source;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Parameters and locals of the component, in order of first use; module names and globals are not captured.
      {"const top = 1; function C({ id }, n) { let x; "
       "async function a() { 'use server'; x; top; id; console; n; id; } }",
       {"x,id,n"}},
      // Its own parameters, locals and nested functions' names are its own.
      {"function C(v) { const f = async (v, w = v) => { 'use server'; "
       "let u; function g(k) { return k + u; } return g(v); }; }",
       {""}},
      // A nested server function captures from both enclosing functions; the outer one gets what the inner needs.
      {"function C(a) { return async (b) => { 'use server'; return async () => { 'use server'; return a + b; }; }; }",
       {"a", "a,b"}},
      // Blocks, loops, catch parameters and classes of the enclosing function are captured.
      {"function C() { for (const item of []) { try {} catch (e) { class K {} "
       "return async () => { 'use server'; return [item, e, K]; }; } } }",
       {"item,e,K"}},
      // A name shadowed inside the server function is not captured.
      {"function C(x) { return async () => { 'use server'; { let x = 1; return x; } }; }", {""}},
      // JSX names and shorthand properties are references too; types are not.
      {"function C(Row: any, data: number) { "
       "return async (t: typeof Row) => { 'use server'; return <Row value={{ data }} />; }; }",
       {"Row,data"}},
      // At module level there is nothing to capture.
      {"const db = 1; export async function save() { 'use server'; return db; }", {""}},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(captures(item.source), item.expected) << item.source;
  }
}

// The server build of `source`, checked to parse and pass the scope
// analysis again as the same language; nullopt when the compile failed with
// nothing but syntax errors.
std::optional<std::string> server_build_that_parses(std::string_view source, const char* filename) {
  js::SourceType type = std::get<js::SourceType>(js::source_type_from_file_name(filename));
  CompileOptions options;
  options.filename = filename;
  options.module_id = "m";
  options.runtime = "rt";
  CompileOutput output = compile_module(source, type, options);
  if (output.failed) {
    for (const CompileDiagnostic& diagnostic : output.diagnostics) EXPECT_EQ(diagnostic.code, "syntax") << source;
    return std::nullopt;
  }
  std::string code = output.unchanged ? std::string(source) : output.code;
  js::Arena arena;
  js::ParseResult reparsed = js::parse(arena, code, type);
  EXPECT_TRUE(reparsed.diagnostics.empty()) << code;
  if (reparsed.diagnostics.empty()) {
    EXPECT_TRUE(js::analyze(*reparsed.program, code, type).diagnostics.empty()) << code;
  }
  return code;
}

TEST(CompileModule, MovedFunctionsLeaveCodeThatParsesAgain) {
  struct Case {
    const char* filename;
    const char* source;
    const char* expected;  // appears once in the output
    bool may_be_refused;   // TypeScript's misplaced exports, which the parser may refuse
  };
  const Case cases[] = {
      // A namespace body is var-scoped, as a function body is: one binding at its start, the last one's.
      {"module.ts",
       "namespace N { g(f); export async function f() { 'use server'; } export async function f() { 'use server'; } "
       "function g(x: unknown) {} }",
       "namespace N { export var f = $$rsc_action_1; g(f);", false},
      {"module.ts", "namespace N { var f; async function f() { 'use server'; } async function f() { 'use server'; } }",
       "namespace N { var f = $$rsc_action_1; var f;", false},
      {"module.ts", "namespace A.B { export default async function f() { 'use server'; } }",
       "namespace A.B { var f = $$rsc_action_0; ", true},
      // Capturing a name of the namespace, each is bound where it stood.
      {"module.ts",
       "namespace N { const k = 1; export async function f() { 'use server'; return k; } export async function f() { "
       "'use server'; return k; } }",
       "export var f = $$rsc_action_1.bind(", false},
      // An export below the top level stays in a function body; in a block, and `export default`, it goes.
      {"module.ts", "{export async function f(){\"use server\"}}", "{ let f = $$rsc_action_0;}", true},
      {"module.ts", "function g(v) { export async function f() { 'use server'; return v; } }",
       "export var f = $$rsc_action_0.bind(", true},
      {"module.ts", "{ export default async function f() { 'use server'; } }", "{ let f = $$rsc_action_0;  }", true},
      {"module.ts",
       "export function P(v) { return async () => { 'use server'; { export async function f() { 'use server'; return "
       "v; } } }; }",
       "{ let f = $$rsc_action_1.bind(", true},
      // TypeScript lets a block or a switch declare a function twice: one `let`, then assignments.
      {"module.ts", "{ async function f() { 'use server'; } async function f() { 'use server'; } }",
       "{ let f = $$rsc_action_1; ", false},
      {"module.ts",
       "switch (0) { case 1: async function d() { 'use server'; } case 2: async function d() { 'use server'; } }",
       "case 2: d = $$rsc_action_1;", false},
      {"module.ts", "{ function f() {} async function f() { 'use server'; } }", "{ function f() {} f = $$rsc_action_0;",
       false},
      // A static block is var-scoped: it may declare a name twice, or with a var.
      {"module.js", "class C { static { async function f() { 'use server'; } async function f() { 'use server'; } } }",
       "static { var f = $$rsc_action_1; ", false},
      {"module.js", "class C { static /* { */ { var f; g(f); async function f() { 'use server'; } } }",
       "static /* { */ { var f = $$rsc_action_0; var f; g(f);", false},
      // TypeScript's `this` parameter stays first, before the sealed values.
      {"module.ts", "function P(v: T) { return async function <T>(this: T, ...a: T[]) { 'use server'; return v; }; }",
       "$$rsc_action_0<T>(this: T, $$rsc_bound, ...a: T[])", false},
  };
  for (const Case& item : cases) {
    std::optional<std::string> code = server_build_that_parses(item.source, item.filename);
    if (!code) {
      EXPECT_TRUE(item.may_be_refused) << item.source;
      continue;
    }
    size_t first = code->find(item.expected);
    ASSERT_NE(first, std::string::npos) << *code;
    EXPECT_EQ(code->find(item.expected, first + 1), std::string::npos) << *code;
  }
}

}  // namespace
}  // namespace rsc::compiler
