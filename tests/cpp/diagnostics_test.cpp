// The text report of a diagnostic, as the parser's errors are shown.

#include <gtest/gtest.h>

#include "js/diagnostics/render.h"
#include "js/parser/parser.h"

namespace rsc::js {
namespace {

// Parses the source as the language its file name selects and renders the first diagnostic without
// colour, so later ones go unchecked. A clean parse gives a placeholder text, which makes a
// comparison fail readably instead of indexing an empty list.
std::string first_report(std::string_view source, std::string_view file_name = "page.js") {
  Arena arena;
  ParseResult result = parse(arena, source, std::get<SourceType>(source_type_from_file_name(file_name)));
  if (result.diagnostics.empty()) return "(no diagnostic)";
  return render_report(result.diagnostics[0], source, false);
}

TEST(Diagnostics, RendersTypicalParseErrors) {
  EXPECT_EQ(first_report("let a = 1;\nreturn a;\n"),
            "  \u00d7 A 'return' statement can only be used within a function body\n"
            "   \u256d\u2500[2:1]\n"
            " 2 \u2502 return a;\n"
            "   \u00b7 \u2500\u2500\u2500\u2500\u2500\u2500\n"
            "   \u2570\u2500\u2500\u2500\u2500\n");

  EXPECT_EQ(first_report("foo(a b);"),
            "  \u00d7 Expected `,` but found `b`\n"
            "   \u256d\u2500[1:7]\n"
            " 1 \u2502 foo(a b);\n"
            "   \u00b7       \u252c\n"
            "   \u00b7       \u2570\u2500\u2500 `,` expected\n"
            "   \u2570\u2500\u2500\u2500\u2500\n");

  // The mark stands just after the `2`, at column 10, where the semicolon belongs, not at the `3`
  // in column 11.
  EXPECT_EQ(first_report("let x = 1\nlet y = 2 3"),
            "  \u00d7 Expected a semicolon or an implicit semicolon after a statement, but found none\n"
            "   \u256d\u2500[2:10]\n"
            " 2 \u2502 let y = 2 3\n"
            "   \u00b7          \u252c\n"
            "   \u00b7          \u2570\u2500\u2500 `;` expected\n"
            "   \u2570\u2500\u2500\u2500\u2500\n"
            "  help: Try inserting a semicolon here\n");
}

TEST(Diagnostics, LabelsOnSeveralLinesAndColour) {
  Diagnostic diagnostic;
  diagnostic.message = "Identifier 'a' has already been declared";
  diagnostic.labels.push_back({{4, 5}, "first declared here"});
  // Label spans are half-open byte offsets into the whole source: `let a;` and its newline take
  // bytes 0 to 6, the tab is 7, `const ` is 8 to 13, so the second `a` is 14.
  diagnostic.labels.push_back({{14, 15}, "redeclared here"});
  diagnostic.help = "rename one of them";
  std::string source = "let a;\n\tconst a = 1;";
  // The header gives the first label's position. The tab prints as four spaces and the marker row
  // must widen with it: 4 plus 6 for `const ` puts the mark after 10 columns.
  EXPECT_EQ(render_report(diagnostic, source, false),
            "  \u00d7 Identifier 'a' has already been declared\n"
            "   \u256d\u2500[1:5]\n"
            " 1 \u2502 let a;\n"
            "   \u00b7     \u252c\n"
            "   \u00b7     \u2570\u2500\u2500 first declared here\n"
            " 2 \u2502     const a = 1;\n"
            "   \u00b7           \u252c\n"
            "   \u00b7           \u2570\u2500\u2500 redeclared here\n"
            "   \u2570\u2500\u2500\u2500\u2500\n"
            "  help: rename one of them\n");
  std::string coloured = render_report(diagnostic, source, true);
  EXPECT_NE(coloured.find("\x1b[31m"), std::string::npos);
  EXPECT_EQ(render_report(diagnostic, source, false).find('\x1b'), std::string::npos);
}

TEST(Diagnostics, LongLinesShowAWindowAroundTheLabel) {
  // 300 bytes on one line, the error at byte 200: 40 bytes before it and 120
  // in all are shown, with an ellipsis at each cut end.
  std::string source = "let a = [" + std::string(191, '1') + ")" + std::string(99, '2') + "];";
  std::string report = first_report(source);
  // The nine bytes of `let a = [` and 191 digits put the `)` at offset 200, so the window starts
  // at 160 and holds 40 + 1 + 79 = 120 bytes.
  std::string shown = std::string(40, '1') + ")" + std::string(79, '2');
  EXPECT_NE(report.find(" 1 \u2502 \u2026" + shown + "\u2026\n"), std::string::npos) << report;
  // The underline stands under the `)`: after the ellipsis and 40 columns.
  EXPECT_NE(report.find("   \u00b7 " + std::string(41, ' ') + "\u252c\n"), std::string::npos) << report;
  // Bounds the whole report, so the pointer rows must be padded from the window's start and not by
  // the full 200 columns.
  EXPECT_LT(report.size(), 600u);
  // A short line is shown whole.
  EXPECT_EQ(first_report("foo(a b);").find("\u2026"), std::string::npos);
}

}  // namespace
}  // namespace rsc::js
