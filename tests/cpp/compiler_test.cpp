// The compiler's planning parts: the edit list's order, the byte scan for
// inline server functions, JSON string literals, generated names, and which
// variables an inline server function captures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
      {"const top = 1; function C({ id }, n) { let x; async function a() { 'use server'; x; top; id; console; n; id; } }",
       {"x,id,n"}},
      // Its own parameters, locals and nested functions' names are its own.
      {"function C(v) { const f = async (v, w = v) => { 'use server'; let u; function g(k) { return k + u; } return g(v); }; }",
       {""}},
      // A nested server function captures from both enclosing functions; the outer one gets what the inner needs.
      {"function C(a) { return async (b) => { 'use server'; return async () => { 'use server'; return a + b; }; }; }",
       {"a", "a,b"}},
      // Blocks, loops, catch parameters and classes of the enclosing function are captured.
      {"function C() { for (const item of []) { try {} catch (e) { class K {} return async () => { 'use server'; return [item, e, K]; }; } } }",
       {"item,e,K"}},
      // A name shadowed inside the server function is not captured.
      {"function C(x) { return async () => { 'use server'; { let x = 1; return x; } }; }", {""}},
      // JSX names and shorthand properties are references too; types are not.
      {"function C(Row: any, data: number) { return async (t: typeof Row) => { 'use server'; return <Row value={{ data }} />; }; }",
       {"Row,data"}},
      // At module level there is nothing to capture.
      {"const db = 1; export async function save() { 'use server'; return db; }", {""}},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(captures(item.source), item.expected) << item.source;
  }
}

}  // namespace
}  // namespace rsc::compiler
