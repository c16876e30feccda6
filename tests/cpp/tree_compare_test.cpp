#include "js/compare/tree_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "js/parser/parser.h"

namespace rsc::js {
namespace {

SourceType typescript() {
  SourceType type;
  type.language = Language::TypeScript;
  type.jsx = false;
  return type;
}

// Parses both texts and compares their trees; the difference's `what`, or
// "equal".
std::string difference_of(std::string_view left, std::string_view right, SourceType type = SourceType{}) {
  Arena arena_left, arena_right;
  ParseResult parsed_left = parse(arena_left, left, type);
  ParseResult parsed_right = parse(arena_right, right, type);
  EXPECT_TRUE(parsed_left.diagnostics.empty()) << left;
  EXPECT_TRUE(parsed_right.diagnostics.empty()) << right;
  TreeDifference difference;
  if (trees_equal(*parsed_left.program, *parsed_right.program, &difference)) return "equal";
  return difference.what;
}

// The comparison is made from the table in kinds.def: each kind of field is
// checked (or, for NOT_COMPARED fields and spans, left alone), a layout's
// fields included.
TEST(TreeCompare, ReportsTheFirstFieldThatDiffers) {
  struct Case {
    const char* left;
    const char* right;
    const char* what;
  };
  const Case cases[] = {
      {"a + b;", "a - b;", "BinaryExpression.operator_"},
      {"a?.b.c;", "a?.b?.c;", "StaticMemberExpression.optional"},
      {"f(a);", "f(a, b);", "CallExpression.arguments"},
      {"async function f() {}", "function f() {}", "FunctionDeclaration.async"},
      {"(function () {});", "(function g() {});", "FunctionExpression.id_or_null"},
      {"class A { static x; }", "class A { x; }", "PropertyDefinition.static_"},
      {"function f() { return; }", "function f() { return x; }", "ReturnStatement.argument_or_null"},
      {"`a${b}c`;", "`a${b}d`;", "TemplateElement.raw"},
      {"1;", "1.0;", "NumericLiteral.raw"},
      {"a;", "b;", "IdentifierReference.name"},
      {"a;", "this;", "kind IdentifierReference against ThisExpression"},
      // Spans, the quotes of strings and directives, and scope ids may change
      // in a reprint.
      {"x = 'a';", "x = \"a\";", "equal"},
      {"'use strict'; a+b;", "\"use strict\";\n a + b;", "equal"},
      {"{ let a; } function f(b) {}", "{ let a; }\nfunction f(b) {}", "equal"},
  };
  for (const Case& c : cases) EXPECT_EQ(difference_of(c.left, c.right), c.what) << c.left << " | " << c.right;

  EXPECT_EQ(difference_of("let x: T;", "let x: U;", typescript()), "IdentifierReference.name");
  EXPECT_EQ(difference_of("type A = B[];", "type A = B[][];", typescript()),
            "kind TSTypeReference against TSArrayType");
  EXPECT_EQ(difference_of("declare function f(): void;", "declare function f(): any;", typescript()),
            "kind TSVoidKeyword against TSAnyKeyword");
}

}  // namespace
}  // namespace rsc::js
