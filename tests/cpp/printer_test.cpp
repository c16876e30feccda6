// The printer: layout, quotes, parentheses, and the parentheses it must add
// to trees without ParenthesizedExpression nodes (as a rewrite builds them).

#include "js/printer/printer.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <span>
#include <string>
#include <string_view>

#include "js/arena.h"
#include "js/ast/ast.h"
#include "js/compare/strip_parentheses.h"
#include "js/compare/tree_compare.h"
#include "js/parser/parser.h"
#include "js/printer/quote.h"
#include "js/stack_guard.h"

namespace rsc::js {
namespace {

SourceType js_module() { return SourceType{}; }

SourceType of_file(std::string_view name) { return std::get<SourceType>(source_type_from_file_name(name)); }

std::string print_source(std::string_view source, SourceType type, bool strip) {
  Arena arena;
  ParseResult parsed = parse(arena, source, type);
  EXPECT_TRUE(parsed.diagnostics.empty()) << "input does not parse: " << source;
  if (strip) {
    EXPECT_TRUE(strip_parentheses(*parsed.program));
  }
  std::optional<std::string> printed = print_program(*parsed.program, {source.size()});
  EXPECT_TRUE(printed.has_value());
  return printed.value_or("");
}

// The printed text of `input`, which must also reparse to the same tree.
void expect_printed(std::string_view input, std::string_view expected, SourceType type = js_module()) {
  std::string printed = print_source(input, type, false);
  EXPECT_EQ(printed, expected) << "input: " << input;
  Arena arena_a, arena_b;
  ParseResult original = parse(arena_a, input, type);
  ParseResult reparsed = parse(arena_b, printed, type);
  EXPECT_TRUE(reparsed.diagnostics.empty()) << "printed text does not parse: " << printed;
  TreeDifference difference;
  EXPECT_TRUE(trees_equal(*original.program, *reparsed.program, &difference))
      << "input: " << input << "\nprinted: " << printed << "\ndiffers at " << difference.what;
}

// With its parentheses taken out of the tree, `input` prints as `expected`,
// which parses back to the same stripped tree.
void expect_printed_bare(std::string_view input, std::string_view expected, SourceType type = js_module()) {
  std::string printed = print_source(input, type, true);
  EXPECT_EQ(printed, expected) << "input: " << input;
  Arena arena_a, arena_b;
  ParseResult original = parse(arena_a, input, type);
  strip_parentheses(*original.program);
  ParseResult reparsed = parse(arena_b, printed, type);
  ASSERT_TRUE(reparsed.diagnostics.empty()) << "printed text does not parse: " << printed;
  strip_parentheses(*reparsed.program);
  TreeDifference difference;
  EXPECT_TRUE(trees_equal(*original.program, *reparsed.program, &difference))
      << "input: " << input << "\nprinted: " << printed << "\ndiffers at " << difference.what;
}

TEST(Printer, Layout) {
  expect_printed("", "");
  expect_printed("#!/usr/bin/env node\nx", "#!/usr/bin/env node\nx;\n");
  expect_printed("'use client'; \"use strict\"\nfoo()", "'use client';\n'use strict';\nfoo();\n");
  expect_printed("if (a) b; else if (c) { d } else e", "if (a)\n  b;\nelse if (c) {\n  d;\n} else\n  e;\n");
  expect_printed("function f(a, b = 1, ...c) { return a }", "function f(a, b = 1, ...c) {\n  return a;\n}\n");
  expect_printed("for (;;) {} for (const x of y) ; for (k in o) {}",
                 "for (;;) {}\nfor (const x of y)\n  ;\nfor (k in o) {}\n");
  expect_printed("do x(); while (y)", "do\n  x();\nwhile (y);\n");
  expect_printed("switch (a) { case 1: b(); break; default: }",
                 "switch (a) {\n  case 1:\n    b();\n    break;\n  default:\n}\n");
  expect_printed("try { a } catch { b } finally { c }", "try {\n  a;\n} catch {\n  b;\n} finally {\n  c;\n}\n");
  expect_printed("l: for (;;) continue l", "l: for (;;)\n  continue l;\n");
  expect_printed(
      "class A extends B { static #x = 1; get y() { return 2 } static { z() } }",
      "class A extends B {\n  static #x = 1;\n  get y() {\n    return 2;\n  }\n  static {\n    z();\n  }\n}\n");
  expect_printed("label: { break label }", "label: {\n  break label;\n}\n");
}

TEST(Printer, Modules) {
  expect_printed("import a, * as b from 'c'", "import a, * as b from 'c';\n");
  expect_printed("import a, { b as c, d, 'e f' as g } from 'h' with { type: 'json' }",
                 "import a, { b as c, d, 'e f' as g } from 'h' with { type: 'json' };\n");
  expect_printed("import {} from 'a'; import 'b'", "import {} from 'a';\nimport 'b';\n");
  expect_printed("export { a as default, b, c as 'd e' }; export * as ns from 'x'",
                 "export { a as default, b, c as 'd e' };\nexport * as ns from 'x';\n");
  expect_printed("export default function() {}", "export default function() {}\n");
  expect_printed("export default async function f() {}", "export default async function f() {}\n");
  expect_printed("export default class {}", "export default class {}\n");
  expect_printed("export default (function() {})", "export default (function() {});\n");
  expect_printed("export const a = 1, b = 2", "export const a = 1, b = 2;\n");
  expect_printed("import defer * as x from 'y'", "import defer * as x from 'y';\n");
  // A string exported under itself is printed once, as TypeScript reads it
  // back with no name to rename from; every other specifier keeps its form.
  SourceType ts = of_file("a.ts");
  expect_printed("export{'s'}from'lexical'", "export { 's' } from 'lexical';\n", ts);
  expect_printed("export { 's' as 't', 'u' as v, default, w as 'w', x as default } from 'm'",
                 "export { 's' as 't', 'u' as v, default, w as 'w', x as default } from 'm';\n", ts);
  expect_printed("export { a as 's', a as default, a as 'a' }; let a",
                 "export { a as 's', a as default, a as 'a' };\nlet a;\n", ts);
  expect_printed("import { 's' as s, default as d, b as c } from 'm'",
                 "import { 's' as s, default as d, b as c } from 'm';\n", ts);
}

TEST(Printer, Quotes) {
  // Single quotes unless the value holds more single than double quotes.
  expect_printed(R"(x = "a")", "x = 'a';\n");
  expect_printed(R"(x = "it's")", "x = \"it's\";\n");
  expect_printed(R"(x = 'say "hi"')", "x = 'say \"hi\"';\n");
  expect_printed(R"(x = "'\"")", "x = '\\'\"';\n");
  expect_printed(R"(x = "''\"")", "x = \"''\\\"\";\n");
  // Escapes come from the value, not the raw text.
  expect_printed(R"(x = "\x41\u{42}\
C")",
                 "x = 'ABC';\n");
  expect_printed(R"(x = 'a\\b\nc\r\td')", "x = 'a\\\\b\\nc\\r\\td';\n");
  expect_printed("x = '\\u2028\\u2029'", "x = '\\u2028\\u2029';\n");
  expect_printed("x = '\xE2\x80\xA8'", "x = '\\u2028';\n");
  expect_printed(R"(x = '\uD800' + '\uDFFF')", "x = '\\uD800' + '\\uDFFF';\n");
  expect_printed(R"(x = '\uD83D\uDE00')", "x = '\xF0\x9F\x98\x80';\n");
  expect_printed(R"(x = '\0' + '\x001' + '\x07')", "x = '\\0' + '\\x001' + '\\x07';\n");
  expect_printed("x = 'caf\xC3\xA9'", "x = 'caf\xC3\xA9';\n");
  // Plain text is passed over eight bytes at a time: what needs a quote or
  // an escape is found in the bytes after the last whole word too.
  expect_printed(R"(x = "12345678'" + '12345678\n' + 'abcdefgh\x7F' + '12345678"')",
                 "x = \"12345678'\" + '12345678\\n' + 'abcdefgh\\x7F' + '12345678\"';\n");
}

TEST(Printer, Directives) {
  // A directive keeps its escapes: `'use\x20strict'` is not `'use strict'`.
  expect_printed(R"("use\x20strict"; x)", "'use\\x20strict';\nx;\n");
  expect_printed(R"("it's"; 'a"b')", "\"it's\";\n'a\"b';\n");
  // Only the quotes change; a quote of the chosen kind gets a backslash.
  expect_printed(R"("a'b\"c\"d")", "'a\\'b\\\"c\\\"d';\n");
  // A string statement after the prologue is no directive, and stays one
  // only when it follows another statement.
  expect_printed("'a'; f(); 'b'", "'a';\nf();\n'b';\n");
  expect_printed("function f() { 'use strict'; return 1 }", "function f() {\n  'use strict';\n  return 1;\n}\n");
  expect_printed("('not a directive'); x", "('not a directive');\nx;\n");
}

TEST(Printer, DirectiveValueSurvivesTheQuoteRule) {
  struct Case {
    std::string_view value;
    std::string_view raw_inner;
    std::string_view printed;
  } cases[] = {
      {"use client", "use client", "'use client'"},
      {"it's", "it's", "\"it's\""},
      {"use strict", "use\\x20strict", "'use\\x20strict'"},
      {"a'b", "a\\'b", "\"a\\'b\""},
  };
  for (const Case& c : cases) {
    OutputBuffer out(0);
    append_directive(out, c.value, c.raw_inner, true);
    EXPECT_EQ(out.take(), c.printed);
  }
  OutputBuffer generated(0);
  append_directive(generated, "use server", "", false);
  EXPECT_EQ(generated.take(), "'use server'");
}

TEST(Printer, LiteralsFromRawText) {
  expect_printed("x = [0x1F, 1_000, 1e3, .5, 0b1, 10n, /a[/]b/gi, `a${b}\\n${c}d`]",
                 "x = [0x1F, 1_000, 1e3, .5, 0b1, 10n, /a[/]b/gi, `a${b}\\n${c}d`];\n");
  expect_printed("tag`\\unicode`", "tag`\\unicode`;\n");
  expect_printed("x = [, a, , ]", "x = [, a, ,];\n");
  expect_printed("x = [,]", "x = [,];\n");
  expect_printed("1..toString(); 1.5.x; (1).y; 1 .z", "1..toString();\n1.5.x;\n(1).y;\n1 .z;\n");
}

TEST(Printer, ParenthesesOfTheSourceStay) {
  expect_printed("(a + b) * c", "(a + b) * c;\n");
  expect_printed("((a))", "((a));\n");
  expect_printed("({}).x; (function() {})(); (class {})", "({}).x;\n(function() {})();\n(class {});\n");
  expect_printed("x = () => ({})", "x = () => ({});\n");
  expect_printed("a ?? (b || c)", "a ?? (b || c);\n");
  expect_printed("(-a) ** 2", "(-a) ** 2;\n");
  expect_printed("new (f())(); new (a?.b)()", "new (f())();\nnew (a?.b)();\n");
  expect_printed("(a?.b).c", "(a?.b).c;\n");
}

TEST(Printer, OperatorsNeedingSpace) {
  expect_printed("- -a; + +a; - --a; + ++a; -+a; a - -b; a+ +b",
                 "- -a;\n+ +a;\n- --a;\n+ ++a;\n-+a;\na - -b;\na + +b;\n");
  expect_printed("typeof a; void 0; delete a.b; !a", "typeof a;\nvoid 0;\ndelete a.b;\n!a;\n");
  expect_printed("a++ + ++b; a-- - --b", "a++ + ++b;\na-- - --b;\n");
}

TEST(Printer, ForHeads) {
  expect_printed("for (var i = 0, j = (a in b); i < n; i++) ;", "for (var i = 0, j = (a in b); i < n; i++)\n  ;\n");
  // `for (async of x)` is no for-of loop; `for (\u0061sync of x)` is.
  expect_printed("async function f() { for await (async of x) ; }",
                 "async function f() {\n  for await (async of x)\n    ;\n}\n");
  expect_printed("for (\\u0061sync of x) ;", "for (\\u0061sync of x)\n  ;\n");
  expect_printed("for (async.x of y) ;", "for (async.x of y)\n  ;\n");
  // A bare `in` ends the head in every test and alternate of a chain of
  // conditionals, and in the right operands of a chain of `**`.
  expect_printed_bare("for (x = a ? (b in c) : (d in e) ? f : (g in h) ? i : (j in k);;) ;",
                      "for (x = a ? b in c : (d in e) ? f : (g in h) ? i : (j in k);;)\n  ;\n");
  expect_printed_bare("for (x = a ** (b in c) ** (d in e);;) ;", "for (x = a ** (b in c) ** (d in e);;)\n  ;\n");
}

// The parentheses the printer adds on its own, seen on trees whose
// ParenthesizedExpression nodes were removed.
TEST(Printer, AddsTheParenthesesPrecedenceNeeds) {
  struct Case {
    std::string_view input;
    std::string_view expected;
  } cases[] = {
      {"(a + b) * c", "(a + b) * c;\n"},
      {"a * (b + c)", "a * (b + c);\n"},
      {"a - (b - c)", "a - (b - c);\n"},
      {"(a - b) - c", "a - b - c;\n"},
      {"a ** (b ** c)", "a ** b ** c;\n"},
      {"(a ** b) ** c", "(a ** b) ** c;\n"},
      {"(-a) ** b", "(-a) ** b;\n"},
      {"(typeof a) ** b", "(typeof a) ** b;\n"},
      {"async function f() { (await a) ** b }", "async function f() {\n  (await a) ** b;\n}\n"},
      {"-(a ** b)", "-(a ** b);\n"},
      {"a ?? (b || c)", "a ?? (b || c);\n"},
      {"(a && b) ?? c", "(a && b) ?? c;\n"},
      {"(a ?? b) || c", "(a ?? b) || c;\n"},
      {"a || (b && c)", "a || b && c;\n"},
      {"(a || b) && c", "(a || b) && c;\n"},
      {"(a, b) + c", "(a, b) + c;\n"},
      {"f((a, b))", "f((a, b));\n"},
      {"x = (a, b)", "x = (a, b);\n"},
      {"(a = b) + c", "(a = b) + c;\n"},
      {"(a ? b : c) ? d : e", "(a ? b : c) ? d : e;\n"},
      {"a ? (b, c) : d", "a ? (b, c) : d;\n"},
      {"a ? b = 1 : c = 2", "a ? b = 1 : c = 2;\n"},
      {"(() => a) || b", "(() => a) || b;\n"},
      {"(() => a)()", "(() => a)();\n"},
      {"x = (() => a)", "x = () => a;\n"},
      {"a ? () => b : () => c", "a ? () => b : () => c;\n"},
      {"(-a).b", "(-a).b;\n"},
      {"(a++).b", "(a++).b;\n"},
      {"(new A).b", "new A().b;\n"},
      {"new (a.b)()", "new a.b();\n"},
      {"new (f())()", "new (f())();\n"},
      {"new (a().b)()", "new (a()).b();\n"},
      {"new (a.b().c)()", "new (a.b()).c();\n"},
      {"new (import('x'))()", "new (import('x'))();\n"},
      {"new (a?.b)()", "new (a?.b)();\n"},
      {"(a?.b).c", "(a?.b).c;\n"},
      {"(a?.b)()", "(a?.b)();\n"},
      {"(a?.b)`t`", "(a?.b)`t`;\n"},
      {"a?.b.c()", "a?.b.c();\n"},
      {"(1).x", "1 .x;\n"},
      {"(1.5).x", "1.5.x;\n"},
      {"({}).x", "({}).x;\n"},
      {"({} + a)", "({}) + a;\n"},
      {"({ a } = b)", "({ a } = b);\n"},
      {"[a] = b", "[a] = b;\n"},
      {"(function() {})()", "(function() {})();\n"},
      {"(function() {}.call(a))", "(function() {}).call(a);\n"},
      {"(async function() {})", "(async function() {});\n"},
      {"(class {}).x", "(class {}).x;\n"},
      {"x = () => ({})", "x = () => ({});\n"},
      {"x = () => ({}).y", "x = () => ({}).y;\n"},
      {"x = () => ({} = y)", "x = () => ({} = y);\n"},
      {"x = () => (a, b)", "x = () => (a, b);\n"},
      {"export default (function() {})", "export default (function() {});\n"},
      {"export default (class {})", "export default (class {});\n"},
      {"export default (a, b)", "export default (a, b);\n"},
      {"for (x = (a in b);;) ;", "for (x = (a in b);;)\n  ;\n"},
      {"for (x = (y) => (a in b);;) ;", "for (x = (y) => (a in b);;)\n  ;\n"},
      {"for (x = [a in b];;) ;", "for (x = [a in b];;)\n  ;\n"},
      {"for (x = f(a in b);;) ;", "for (x = f(a in b);;)\n  ;\n"},
      {"for (var x = (a ? b in c : d);;) ;", "for (var x = a ? b in c : d;;)\n  ;\n"},
      {"for (x of (a, b)) ;", "for (x of (a, b))\n  ;\n"},
      {"class A extends (B, C) {}", "class A extends (B, C) {}\n"},
      {"class A extends (f()) {}", "class A extends f() {}\n"},
      {"typeof (() => 1)", "typeof (() => 1);\n"},
      {"function* g() { (yield a) + 1; yield (a, b) }", "function* g() {\n  (yield a) + 1;\n  yield (a, b);\n}\n"},
      {"x = [...(a, b)]", "x = [...(a, b)];\n"},
      {"('a'); b", "('a');\nb;\n"},
      {"class A { #x; m() { return (#x in this) + 1 } }",
       "class A {\n  #x;\n  m() {\n    return (#x in this) + 1;\n  }\n}\n"},
  };
  for (const Case& c : cases) expect_printed_bare(c.input, c.expected);
}

// Every operand form in every operand position, built with parentheses and
// then stripped of them: the print must read back as the same structure.
// Returns how many combinations were valid code.
int check_precedence_matrix(std::span<const std::string_view> forms, std::span<const std::string_view> contexts,
                            SourceType type) {
  int checked = 0;
  for (std::string_view context : contexts) {
    for (std::string_view form : forms) {
      std::string body(context);
      for (size_t at; (at = body.find('F')) != std::string::npos;) body.replace(at, 1, form);
      std::string source = "class C extends B { #p; async *m() { " + body + " } }";
      Arena arena;
      ParseResult parsed = parse(arena, source, type);
      // Some combinations are no valid code even with their parentheses
      // (`(a = b) => c`); those are not the printer's business.
      if (!parsed.diagnostics.empty()) continue;
      ++checked;
      EXPECT_TRUE(strip_parentheses(*parsed.program));
      std::string printed = print_program(*parsed.program).value_or("");
      Arena reparse_arena;
      ParseResult reparsed = parse(reparse_arena, printed, type);
      EXPECT_TRUE(reparsed.diagnostics.empty()) << source << "\nprinted: " << printed;
      if (!reparsed.diagnostics.empty()) continue;
      strip_parentheses(*reparsed.program);
      TreeDifference difference;
      EXPECT_TRUE(trees_equal(*parsed.program, *reparsed.program, &difference))
          << source << "\nprinted: " << printed << "differs at " << difference.what;
    }
  }
  return checked;
}

constexpr std::string_view kOperandForms[] = {
    "a, b",
    "a = b",
    "a += b",
    "a ?\?= b",
    "a ? b : c",
    "() => a",
    "async (x) => x",
    "yield a",
    "yield",
    "await a",
    "a ?? b",
    "a || b",
    "a && b",
    "a | b",
    "a ^ b",
    "a & b",
    "a == b",
    "a < b",
    "a in b",
    "a instanceof b",
    "a << b",
    "a + b",
    "a - b",
    "a * b",
    "a ** b",
    "-a",
    "!a",
    "typeof a",
    "void a",
    "++a",
    "a++",
    "new A()",
    "new A",
    "a.b",
    "a[0]",
    "a()",
    "a?.b",
    "a?.()",
    "x`t`",
    "`t${a}`",
    "{}",
    "function () {}",
    "class {}",
    "1",
    "1.5",
    "'s'",
    "import('m')",
    "#p in a",
    "super.m",
    "new.target",
    "this",
    "[a]",
};

constexpr std::string_view kOperandContexts[] = {
    "(F);",
    "x = (F);",
    "x = (F) + c;",
    "x = c + (F);",
    "x = c - (F);",
    "x = (F) * c;",
    "x = c * (F);",
    "x = (F) ** c;",
    "x = c ** (F);",
    "x = (F) ?? c;",
    "x = c ?? (F);",
    "x = (F) || c;",
    "x = c || (F);",
    "x = (F) && c;",
    "x = c && (F);",
    "x = (F) | c;",
    "x = (F) & c;",
    "x = (F) == c;",
    "x = c < (F);",
    "x = (F) < c;",
    "x = (F) > c;",
    "x = (F) - c;",
    "x = (F) in c;",
    "x = c << (F);",
    "x = -(F);",
    "x = !(F);",
    "x = typeof (F);",
    "x = (F).p;",
    "x = (F)[0];",
    "x = (F)();",
    "x = (F)?.p;",
    "x = (F)?.();",
    "x = (F)!;",
    "x = new (F)();",
    "x = (F)`t`;",
    "x = (F) ? c : d;",
    "x = c ? (F) : d;",
    "x = c ? d : (F);",
    "x = [...(F)];",
    "f((F), c);",
    "x = { k: (F) };",
    "x = { [(F)]: c };",
    "x = `${(F)}`;",
    "x = () => (F);",
    "x = (F) => c;",
    "for ((F);;) ;",
    "for (x = (F);;) ;",
    "for (x of (F)) ;",
    "for (x in (F)) ;",
    "x = class extends (F) {};",
    "x = await (F);",
    "x = yield (F);",
    "if ((F)) ;",
    "return (F);",
    "throw (F);",
    "switch ((F)) {}",
    "x = [(F)];",
    "x = (F), c;",
    "let y = (F), z;",
};

TEST(Printer, PrecedenceMatrix) {
  EXPECT_GT(check_precedence_matrix(kOperandForms, kOperandContexts, js_module()), 2000);
  const std::string_view jsx_forms[] = {"<div />", "<>a</>"};
  const std::string_view jsx_contexts[] = {"x = <a b={(F)}>{(F)}</a>;"};
  EXPECT_GT(check_precedence_matrix(kOperandForms, jsx_contexts, js_module()), 40);
  EXPECT_GT(check_precedence_matrix(jsx_forms, kOperandContexts, js_module()), 40);
}

TEST(Printer, PrecedenceMatrixTypeScript) {
  const std::string_view forms[] = {"a as T", "a satisfies T", "<T>a", "a!", "f<T>", "a as const", "f<T>?.()"};
  SourceType ts = of_file("a.ts");
  EXPECT_GT(check_precedence_matrix(forms, kOperandContexts, ts), 200);
  EXPECT_GT(check_precedence_matrix(kOperandForms, std::span<const std::string_view>(kOperandContexts), ts), 2000);
}

TEST(Printer, DanglingElseGetsBraces) {
  // `if (a) if (b) c; else d;` binds the else to the inner `if`; a tree that
  // gives it to the outer one must print braces.
  Arena arena;
  ParseResult parsed = parse(arena, "if (a) { if (b) c; } else d;", js_module());
  ASSERT_TRUE(parsed.diagnostics.empty());
  auto* outer = parsed.program->body[0]->as<IfStatement>();
  outer->consequent = outer->consequent->as<BlockStatement>()->body[0];
  std::optional<std::string> printed = print_program(*parsed.program);
  ASSERT_TRUE(printed.has_value());
  EXPECT_EQ(*printed, "if (a) {\n  if (b)\n    c;\n} else\n  d;\n");
}

TEST(Printer, GeneratedNodes) {
  // Nodes built by hand have empty spans and no raw text.
  Arena arena;
  auto* program = new_node<Program>(arena, {});
  auto* literal = new_node<StringLiteral>(arena, {});
  literal->value = "a/b'c\n*/";
  auto* number = new_node<NumericLiteral>(arena, {});
  number->value = 0.1;
  auto* sequence = new_node<SequenceExpression>(arena, {});
  sequence->expressions.push_back(arena, literal);
  sequence->expressions.push_back(arena, number);
  auto* object = new_node<ObjectExpression>(arena, {});
  auto* property = new_node<ObjectProperty>(arena, {});
  auto* key = new_node<IdentifierName>(arena, {});
  key->name = "k";
  property->key = key;
  property->value = sequence;
  object->properties.push_back(arena, property);
  auto* statement = new_node<ExpressionStatement>(arena, {});
  statement->expression = object;
  program->body.push_back(arena, statement);
  std::optional<std::string> printed = print_program(*program);
  ASSERT_TRUE(printed.has_value());
  EXPECT_EQ(*printed, "({ k: (\"a/b'c\\n*/\", 0.1) });\n");

  // String statements at the top of a body would read back as directives;
  // one pair of parentheses ends the prologue.
  auto* strings = new_node<Program>(arena, {});
  for (std::string_view text : {"a", "b"}) {
    auto* value = new_node<StringLiteral>(arena, {});
    value->value = text;
    auto* string_statement = new_node<ExpressionStatement>(arena, {});
    string_statement->expression = value;
    strings->body.push_back(arena, string_statement);
  }
  EXPECT_EQ(print_program(*strings).value_or(""), "('a');\n'b';\n");
}

// Generated strings (file paths in the rewrite's output) print as one string
// literal that reads back as exactly the value, whatever it holds.
TEST(Printer, GeneratedStringsReadBackAsTheirValue) {
  // Longer than the output's chunk of growth, with escapes throughout.
  std::string long_value;
  while (long_value.size() < 40000) long_value += "0123456789abcdef'\\\n";
  const std::string_view values[] = {
      long_value,
      "/app/actions.ts",
      "C:\\Users\\me\\x.js",
      "it's \"quoted\" 'twice'",
      "*/ alert(1) /*",
      "line\nbreak\r\u2028\u2029",
      std::string_view("tab\tnul\0"
                       "1 bell\x07 del\x7F",
                       20),  // 20 bytes, one NUL
      "${not} `a template`",
      "</script><!--",
      "caf\xC3\xA9 \xF0\x9F\x98\x80",
      "lone \xED\xA0\x80 surrogate \xED\xBF\xBF",
      "",
  };
  for (std::string_view value : values) {
    Arena arena;
    auto* program = new_node<Program>(arena, {});
    auto* literal = new_node<StringLiteral>(arena, {});
    literal->value = value;
    auto* statement = new_node<ExpressionStatement>(arena, {});
    auto* assignment = new_node<AssignmentExpression>(arena, {});
    auto* target = new_node<IdentifierReference>(arena, {});
    target->name = "x";
    assignment->operator_ = AssignmentOperator::Assign;
    assignment->left = target;
    assignment->right = literal;
    statement->expression = assignment;
    program->body.push_back(arena, statement);
    std::string printed = print_program(*program).value_or("");

    Arena reparse_arena;
    ParseResult reparsed = parse(reparse_arena, printed, js_module());
    ASSERT_TRUE(reparsed.diagnostics.empty()) << printed;
    ASSERT_EQ(reparsed.program->body.size(), 1u) << printed;
    const Node* right =
        reparsed.program->body[0]->as<ExpressionStatement>()->expression->as<AssignmentExpression>()->right;
    ASSERT_EQ(right->kind, Kind::StringLiteral) << printed;
    EXPECT_EQ(right->as<StringLiteral>()->value, value) << printed;
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line: " << printed;
  }
}

// The parser takes these chains at any length, so the printer must too.
TEST(Printer, LongChainsNeedNoDeepRecursion) {
  std::string sum = "x = a";
  std::string members = "y = a";
  std::string calls = "z = f";
  std::string powers = "w = a";  // right-nested
  std::string array_types = "let v: T";
  for (int i = 0; i < 100000; ++i) {
    sum += " + a";
    members += ".b";
    calls += "()";
    powers += " ** a";
    array_types += "[]";
  }
  // Runs of comparisons, each `<` still open when the next comes, which the
  // type argument walk (TypeScript only) takes in one pass.
  std::string commas = "u = (a < b";
  std::string unions = "t = a < b";
  for (int i = 0; i < 100000; ++i) {
    commas += ", a < b";
    unions += " | a < b";
  }
  commas += ")";
  for (const std::string& source : {sum, members, calls, powers, array_types, commas, unions}) {
    Arena arena;
    ParseResult parsed = parse(arena, source, of_file("a.ts"));
    ASSERT_TRUE(parsed.diagnostics.empty());
    std::optional<std::string> printed = print_program(*parsed.program);
    ASSERT_TRUE(printed.has_value()) << source.substr(0, 20);
    EXPECT_EQ(*printed, source + ";\n");
  }
}

// Indentation stops growing at a fixed depth, so the output stays linear in
// the input however deeply blocks nest; the text reads back the same.
TEST(Printer, IndentationIsCappedOnDeepNesting) {
  constexpr size_t kDepth = 2000;
  std::string source = std::string(kDepth, '{') + "a;" + std::string(kDepth, '}');
  std::string printed = print_source(source, js_module(), false);
  EXPECT_LT(printed.size(), kDepth * 200);
  Arena arena_a, arena_b;
  ParseResult original = parse(arena_a, source, js_module());
  ParseResult reparsed = parse(arena_b, printed, js_module());
  ASSERT_TRUE(reparsed.diagnostics.empty());
  EXPECT_TRUE(trees_equal(*original.program, *reparsed.program));
  // Shallow code keeps its full indentation.
  expect_printed("{{{{a}}}}", "{\n  {\n    {\n      {\n        a;\n      }\n    }\n  }\n}\n");
}

TEST(Printer, TypeScriptAsItStands) {
  SourceType ts = of_file("a.ts");
  struct Case {
    std::string_view input;
    std::string_view expected;
  } cases[] = {
      {"let x: A<B>[] | (() => void) & C = y as any as T", "let x: A<B>[] | (() => void) & C = y as any as T;\n"},
      {"type M<T> = { readonly [K in keyof T as `g${K & string}`]-?: T[K] }",
       "type M<T> = { readonly [K in keyof T as `g${K & string}`]-?: T[K] };\n"},
      {"type C<T> = T extends (infer U extends string)[] ? U : never",
       "type C<T> = T extends (infer U extends string)[] ? U : never;\n"},
      {"type F = <T>(x: T) => x is T; type G = abstract new () => void",
       "type F = <T>(x: T) => x is T;\ntype G = abstract new () => void;\n"},
      {"let f: X<<T>() => T>; let g = < <T>(x: T) => T>h", "let f: X< <T>() => T>;\nlet g = < <T>(x: T) => T>h;\n"},
      {"f<<T>(x: T) => T>(); new C<<T>() => T>(); t<<T>() => T>`s`",
       "f< <T>(x: T) => T>();\nnew C< <T>() => T>();\nt< <T>() => T>`s`;\n"},
      {"function f(this: W, a?: number): asserts a is number;",
       "function f(this: W, a?: number): asserts a is number;\n"},
      {"interface I<T> extends A.B<T>, C { readonly a?: T; m(): void; new (): I<T>; [k: string]: any }",
       "interface I<T> extends A.B<T>, C {\n  readonly a?: T;\n  m(): void;\n  new (): I<T>;\n  [k: string]: "
       "any;\n}\n"},
      {"enum E { A = 1, 'b c' } declare const enum F {}", "enum E {\n  A = 1,\n  'b c',\n}\ndeclare const enum F {}\n"},
      {"namespace a.b { 'not a directive'; export const x = 1 }",
       "namespace a.b {\n  'not a directive';\n  export const x = 1;\n}\n"},
      {"declare module 'm'; declare global { type G = 1; var g: 1; let h: 2 }",
       "declare module 'm';\ndeclare global {\n  type G = 1;\n  var g: 1;\n  let h: 2;\n}\n"},
      {"import fs = require('fs'); export import Q = N.M; export = fs;",
       "import fs = require('fs');\nexport import Q = N.M;\nexport = fs;\n"},
      {"abstract class K<in out T> extends L<T> implements I { private readonly x: number = 1; declare y?: string; "
       "static z: number; w!: number; abstract m(): void; constructor(public a: string) { super() } }",
       "abstract class K<in out T> extends L<T> implements I {\n  private readonly x: number = 1;\n  declare y?: "
       "string;\n"
       "  static z: number;\n  w!: number;\n  abstract m(): void;\n  constructor(public a: string) {\n    super();\n  "
       "}\n}\n"},
      {"let a = b!.c!; let d = <T>e; let f = g<string>; new C<T>(); let h = i satisfies J",
       "let a = b!.c!;\nlet d = <T>e;\nlet f = g<string>;\nnew C<T>();\nlet h = i satisfies J;\n"},
      {"for (let i: number;;) {}", "for (let i: number;;) {}\n"},
      // An `as` or `satisfies` on the left of a tighter operator ends at the
      // operator, where no type goes on; before `|` or `&` it would not, nor
      // before `<` or `<<` where the type ends in a name that takes type
      // arguments.
      {"y = a as number + 1; z = a as any * 2 - 1; w = a satisfies T + 1; v = a as T ** 2",
       "y = a as number + 1;\nz = a as any * 2 - 1;\nw = a satisfies T + 1;\nv = a as T ** 2;\n"},
      {"x = (a as T) | 1; x = (a as T) & 1; x = (a as T) < 1; x = (a as T) << 1",
       "x = (a as T) | 1;\nx = (a as T) & 1;\nx = (a as T) < 1;\nx = (a as T) << 1;\n"},
      {"x = (a as A | B) < 1; x = (a as () => T) < 1; x = (a as keyof T) << 1; x = (a as typeof t.u) < 1; "
       "x = (a satisfies import('m').T) < 1; x = (a as A extends B ? C : D) < 1",
       "x = (a as A | B) < 1;\nx = (a as () => T) < 1;\nx = (a as keyof T) << 1;\nx = (a as typeof t.u) < 1;\n"
       "x = (a satisfies import('m').T) < 1;\nx = (a as A extends B ? C : D) < 1;\n"},
      {"x = { p: 3 as n<L> < H }; x = a as T[] < 1; x = a as number << 1; x = a as T <= 1; "
       "x = a as typeof import('m')<T> < 1; x = a as () => T[] < 1",
       "x = { p: 3 as n<L> < H };\nx = a as T[] < 1;\nx = a as number << 1;\nx = a as T <= 1;\n"
       "x = a as typeof import('m')<T> < 1;\nx = a as () => T[] < 1;\n"},
      // After `<`, `<<` or `in` on the left, a bare `as` would take it in.
      {"x = b < (a as T) + 1; x = b << (a as T) * 1; x = b == a as T + 1",
       "x = b < (a as T) + 1;\nx = b << (a as T) * 1;\nx = b == a as T + 1;\n"},
      {"x = D<s><<y; x = D<s> <= y; x = D<s> ** y;", "x = D<s> << y;\nx = D<s> <= y;\nx = D<s> ** y;\n"},
      // `type T = intrinsic` is the compiler's keyword; a reference to a type
      // of that name at the start of an alias keeps a leading `|`.
      {"type A<intrinsic> = &intrinsic; type B = | intrinsic[] | C; type D = \\u0069ntrinsic extends E ? F : G",
       "type A<intrinsic> = | intrinsic;\ntype B = | intrinsic[] | C;\ntype D = | intrinsic extends E ? F : G;\n"},
      {"type A = intrinsic; type B = intrinsic.C; type D = intrinsic<E>; type F = G | intrinsic",
       "type A = intrinsic;\ntype B = intrinsic.C;\ntype D = intrinsic<E>;\ntype F = G | intrinsic;\n"},
      {"namespace N { declare type T = number; declare const x: 1; type U = 1 }",
       "namespace N {\n  declare type T = number;\n  declare const x: 1;\n  type U = 1;\n}\n"},
      // Decorators stand before `declare`, and print there.
      {"@d declare class C {} export @e declare abstract class D {}",
       "@d declare class C {}\nexport @e declare abstract class D {}\n"},
      {"namespace N { declare function f(): void; } declare module 'm' { function g(): void }",
       "namespace N {\n  declare function f(): void;\n}\ndeclare module 'm' {\n  function g(): void;\n}\n"},
  };
  for (const Case& c : cases) expect_printed(c.input, c.expected, ts);
  // In .tsx `<T>(` opens an element: a lone unconstrained type parameter of
  // an arrow keeps its comma.
  expect_printed("let a = <T,>(x: T) => <div<T> a={x as any}>{x!}</div>",
                 "let a = <T,>(x: T) => <div<T> a={x as any}>{x!}</div>;\n", of_file("a.tsx"));
  expect_printed("@(f().g) class A { @a.b() m(@c x) {} }", "@(f().g) class A {\n  @a.b() m(@c x) {}\n}\n", ts);
  // A definition file is ambient as a whole: `declare` only where written.
  expect_printed("export const v = '1'; declare var w: 2; export as namespace NS",
                 "export const v = '1';\ndeclare var w: 2;\nexport as namespace NS;\n", of_file("a.d.ts"));
}

// The printer is guarded like the parser: on a thread with too little
// stack for a tree, it gives up instead of overflowing.
TEST(Printer, DeepTreeOnASmallStack) {
  // As deep as the parser takes on this thread (less in a sanitizer build).
  Arena arena;
  ParseResult parsed;
  for (size_t depth : {4000, 2000, 1000, 500}) {
    std::string source = "x = " + std::string(depth, '[') + std::string(depth, ']');
    parsed = parse(arena, arena.copy_string(source), js_module());
    if (parsed.diagnostics.empty()) break;
  }
  ASSERT_TRUE(parsed.diagnostics.empty());
  ASSERT_TRUE(print_program(*parsed.program).has_value());

  struct Job {
    const Program* program;
    bool printed;
  } job{parsed.program, true};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Leaves the printer about 32 KB above the guard's margin.
  pthread_attr_setstacksize(&attributes, StackGuard::kMarginBytes + 32 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attributes,
                [](void* argument) -> void* {
                  auto* job = static_cast<Job*>(argument);
                  job->printed = print_program(*job->program).has_value();
                  return nullptr;
                },
                &job),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_FALSE(job.printed);
}

TEST(Printer, Jsx) {
  expect_printed("x = <div a=\"1\" b='2' {...c} d={e}>text &amp; {f} <br /></div>",
                 "x = <div a=\"1\" b='2' {...c} d={e}>text &amp; {f} <br /></div>;\n");
  expect_printed("x = <><a:b c:d=\"e\" /><A.B.C>{/* empty */}</A.B.C></>",
                 "x = <><a:b c:d=\"e\" /><A.B.C>{}</A.B.C></>;\n");
  expect_printed("x = <div>\n  multi\n  line\n</div>", "x = <div>\n  multi\n  line\n</div>;\n");
}

// TypeScript reads a JSX element as a whole operand: as a member access's
// object, a callee or `new`'s, a tag or before `!`, it keeps parentheses.
TEST(Printer, JsxElementsContinuedKeepParentheses) {
  SourceType tsx = of_file("a.tsx");
  std::string_view input = "x = (<a />).b; y = (<></>)(); z = (<a />)!; w = new (<a />)(); v = (<a />)`t`; u = !<a />";
  std::string printed = print_source(input, tsx, true);
  EXPECT_EQ(printed,
            "x = (<a />).b;\ny = (<></>)();\nz = (<a />)!;\nw = new (<a />)();\nv = (<a />)`t`;\nu = !<a />;\n");
  Arena arena;
  EXPECT_TRUE(parse(arena, printed, tsx).diagnostics.empty()) << printed;
}

// A type assertion is no left-hand side: assigned to, it keeps parentheses
// even when the tree has none of the source's.
TEST(Printer, TypeAssertionsAssignedToKeepParentheses) {
  SourceType ts = of_file("a.ts");
  std::string_view input = "(a as T) = 1; (b satisfies T) += 1; (<T>c) = 1; [(d as T) = 1] = e; [f as T] = g; (h!) = 1";
  std::string printed = print_source(input, ts, true);
  EXPECT_EQ(printed,
            "(a as T) = 1;\n(b satisfies T) += 1;\n(<T>c) = 1;\n[(d as T) = 1] = e;\n[f as T] = g;\nh! = 1;\n");
  Arena arena;
  EXPECT_TRUE(parse(arena, printed, ts).diagnostics.empty()) << printed;
}

// A `global` without a body is one only before a name or `export`: the
// statement after it prints its leading name first, where the printer
// would otherwise open a parenthesis.
// TypeScript tries a `<` after an operand as the start of type arguments,
// reading types on through `,`, `|`, `&` and nested `<`, and keeps them where
// a `>` closes the list before `(`, a template, a regular expression or `as`
// (each `>` of `>>` and `>>>` closes one list). The source had that reading
// broken by parentheses or a line break; the print wraps the comparison
// whose `<` would open the list. Conversely an instantiation `f<T>` is
// undone by a `<`, `>`, `+` or `-` after it, and a cast's type goes on
// through `|` and `&`: those are wrapped too. Every expected text here was
// read back by TypeScript 5.9 to the input's tree.
TEST(Printer, TypeScriptReadingsOfAngles) {
  SourceType ts = of_file("a.ts");
  struct Case {
    std::string_view input;
    std::string_view expected;
  } bare_cases[] = {
      // The list runs on through a comma, in a sequence, arguments or an array.
      {"(a < b), c > `t`", "(a < b), c > `t`;\n"},
      {"f((a < b), c > `t`)", "f((a < b), c > `t`);\n"},
      {"[(a < b), , c > `t`]", "[(a < b), , c > `t`];\n"},
      {"import((a < b), c > `t`)", "import((a < b), c > `t`);\n"},
      {"p && (x < y), z > `t`", "p && (x < y), z > `t`;\n"},
      {"((p) => (x < y)), z > `t`", "(p) => (x < y), z > `t`;\n"},
      {"f((a < b), ...c > `t`)", "f(a < b, ...c > `t`);\n"},  // `...` is no type
      // ... and through unions and intersections.
      {"(a < b) | c > `t`", "(a < b) | c > `t`;\n"},
      {"(a < b) & c > `t`", "(a < b) & c > `t`;\n"},
      // What may follow a list: a template, `(`, a regular expression, `as`.
      {"(a < b), c > (d, e)", "(a < b), c > (d, e);\n"},
      {"(a < b), c > (() => 1)", "(a < b), c > (() => 1);\n"},
      {"(a < b), c > /r/g", "(a < b), c > /r/g;\n"},
      {"(a < b), c > as", "(a < b), c > as;\n"},
      {"(a < b), c > d", "a < b, c > d;\n"},
      // A nested `<` opens a list of its own: one `>` closes the inner, and
      // once that comparison is wrapped it goes on to the outer.
      {"((a < b) < c) > `t`", "(a < b < c) > `t`;\n"},
      {"(a < b), (c < d) > `t`", "(a < b), (c < d) > `t`;\n"},
      {"(a < b), c < d >> `t`", "(a < b), c < d >> `t`;\n"},
      {"((x < y) < z) < w >>> `t`", "(x < y) < z < w >>> `t`;\n"},
      {"(x < y) < z >>> `t`", "x < y < z >>> `t`;\n"},
      {"(a < b), c >> `t`", "a < b, c >> `t`;\n"},
      // What ends a list: an operator no type has, a call, a name after a
      // closed list (but not `[`, an indexed access type).
      {"(a < b), c + d > `t`", "a < b, c + d > `t`;\n"},
      {"(a < b), f(c) > `t`", "a < b, f(c) > `t`;\n"},
      {"(a < b), c < d > e > `t`", "a < b, c < d > e > `t`;\n"},
      {"(a < b), c < d > [e] > `t`", "(a < b), c < d > [e] > `t`;\n"},
      // `x << y` reads as `x<` and a generic function type `<y ...>`.
      {"(x << y) >> `t`", "(x << y) >> `t`;\n"},
      {"(x << y) > `t`", "x << y > `t`;\n"},
      {"(x << y) > z > `t`", "(x << y) > z > `t`;\n"},
      {"(x << 1) > `t`", "(x << 1) > `t`;\n"},
      {"(x << x) < x >> `t`", "(x << x) < x >> `t`;\n"},
      // Instantiations and casts.
      {"(a < f<T>) > 1", "a < (f<T>) > 1;\n"},
      {"(+f<T>) > a", "+(f<T>) > a;\n"},
      {"(f<T>) < y; (f<T>) >= y; (f<T>) - 1", "(f<T>) < y;\n(f<T>) >= y;\n(f<T>) - 1;\n"},
      {"(f<T>) << y; (f<T>) <= y; (f<T>) == y", "f<T> << y;\nf<T> <= y;\nf<T> == y;\n"},
      {"(a < b), c > f<T>", "(a < b), c > f<T>;\n"},
      {"1 & (x as T) | y; a == (x satisfies T) & 1", "1 & (x as T) | y;\na == (x satisfies T) & 1;\n"},
      // `++` and `--` take a left-hand side, which `<T>a` is not.
      {"--(<T>a); (<T>a)++; !++(<T>a)", "--(<T>a);\n(<T>a)++;\n!++(<T>a);\n"},
  };
  for (const Case& c : bare_cases) expect_printed_bare(c.input, c.expected, ts);
  // Line breaks kept these from type arguments (`x\n<{}>` takes none); the
  // prints read back with parentheses added, as the same tree.
  auto expect_printed_parenthesized = [&ts](std::string_view input, std::string_view expected) {
    std::string printed = print_source(input, ts, false);
    EXPECT_EQ(printed, expected) << "input: " << input;
    Arena arena_a, arena_b;
    ParseResult original = parse(arena_a, input, ts);
    ParseResult reparsed = parse(arena_b, printed, ts);
    ASSERT_TRUE(reparsed.diagnostics.empty()) << "printed text does not parse: " << printed;
    strip_parentheses(*original.program);
    strip_parentheses(*reparsed.program);
    EXPECT_TRUE(trees_equal(*original.program, *reparsed.program)) << "input: " << input << "\nprinted: " << printed;
  };
  expect_printed_parenthesized("(\"generics\",()=>{function x<x extends x>()\nx<x,x\n<{}>>(x)})",
                               "('generics', () => {\n  function x<x extends x>();\n  (x < x), x < {} >> (x);\n});\n");
  expect_printed_parenthesized("x,{}&x<\"superschema\"&x\n<\"subschema\">>(x)",
                               "x, {} & (x < 'superschema') & x < 'subschema' >> (x);\n");
  expect_printed_parenthesized("a < x\n< (a >> `t`)", "(a < x) < (a >> `t`);\n");
  // JavaScript has no such reading.
  expect_printed_bare("(a < b), c > `t`; x<x\n<x,x>>(x)", "a < b, c > `t`;\nx < x < x, x >> x;\n");
}

TEST(Printer, StatementAfterABodilessGlobalStartsWithItsName) {
  SourceType ts = of_file("a.ts");
  expect_printed("declare global\nx => x", "declare global\nx => x;\n", ts);
  expect_printed("declare global\nx => {}, y", "declare global\nx => {}, y;\n", ts);
  expect_printed("export declare global\nx => x", "export declare global\nx => x;\n", ts);
  expect_printed("declare global\nx as T\n< y", "declare global\nx as T\n < y;\n", ts);
  expect_printed("declare global\nx satisfies T\n<< y", "declare global\nx satisfies T\n << y;\n", ts);
  expect_printed("declare global\nx as T\n<T>(y)", "declare global\nx as T\n < T > (y);\n", ts);
  expect_printed("declare global\nx as T\n< a < b >> (c)", "declare global\nx as T\n < a < b >> (c);\n", ts);
  expect_printed("declare global\nx as T + y", "declare global\nx as T + y;\n", ts);
  // Elsewhere the parentheses stay.
  EXPECT_EQ(print_source("x => x; y as T\n< z", ts, false), "(x) => x;\n(y as T) < z;\n");
  expect_printed("declare global\nexport {}\nx => x", "declare global\nexport {};\n(x) => x;\n", ts);
}

}  // namespace
}  // namespace rsc::js
