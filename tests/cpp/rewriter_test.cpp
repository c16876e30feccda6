// The rewriter's pieces that the end-to-end tests cannot isolate: which
// generated names may stand as bindings, and how the driver fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transform/driver.h"
#include "transform/identifier_name.h"
#include "util/abnormal_failure.h"

namespace rsc::transform {
namespace {

TEST(BindableIdentifier, IdentifierNamesWithoutReservedWords) {
  struct Case {
    const char* text;
    bool bindable;
  };
  // The reserved words follow strict module code, which is why `let`, `yield`, `await`, `eval` and
  // `arguments` are refused, while `async` and `of` are ordinary names there. A ZWJ may end a name
  // but not start one.
  const Case cases[] = {
      {"actions", true},
      {"$$rsc_0a1b", true},
      {"_x9", true},
      {"ünïcödé", true},
      {"页面", true},
      {"a\u200Db", true},  // ZWJ may continue a name
      {"", false},
      {"9abc", false},
      {"app/actions.js0a1b", false},
      {"a-b", false},
      {"a b", false},
      {"\\u0061", false},  // an escape is text here, not the letter
      {"a\u200D", true},
      {"\u200Da", false},
      {"\xff\xfe", false},      // not UTF-8
      {"\xed\xa0\x80", false},  // a surrogate
      {"class", false},
      {"await", false},
      {"yield", false},
      {"let", false},
      {"eval", false},
      {"arguments", false},
      {"async", true},
      {"of", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_bindable_identifier(c.text), c.bindable) << c.text;
}

// Kept outside the test because `capture` is a plain function with no state of its own; a test
// that reads it has to clear it first.
std::vector<std::string> dumped;
bool capture(std::string_view line) {
  dumped.emplace_back(line);
  return true;
}
bool refuse(std::string_view) { return false; }

TEST(TransformModule, BindingDumpGoesToTheGivenWriter) {
  dumped.clear();
  // `f` is declared first and takes symbol 0, so the parameter `a` is symbol 1 in the dump.
  std::string out = transform_module("const f = function (a) {};\n", "m", "m.js", true, capture);
  EXPECT_EQ(dumped, (std::vector<std::string>{"name: a, symbol_id: SymbolId(1)\n"}));
  EXPECT_NE(out.find("registerServerReference(function(a) {}"), std::string::npos) << out;
}

TEST(TransformModule, FailuresAreAbnormalAndCarryNoFixedText) {
  // Turns the outcome into a string: the failure's message, or "no failure". Another exception
  // type is not caught here and fails the test.
  auto failure_of = [](std::string source, std::string_view file_name, LineWriter writer) {
    try {
      transform_module(std::move(source), "m", file_name, true, writer);
    } catch (const util::AbnormalFailure& failure) {
      EXPECT_FALSE(failure.is_fixed_text());
      return failure.message();
    }
    return std::string("no failure");
  };
  // `rfind` with position 0 matches at the start alone, so this is a prefix check and the rest of
  // the message is left open.
  EXPECT_EQ(failure_of("", "m.json", capture).rfind("Please provide a valid file extension for m.json", 0), 0u);
  EXPECT_EQ(failure_of("", "", capture), "Please provide a valid file name.");
  EXPECT_EQ(failure_of("const f = function () {};", "m.js", refuse), "no failure");  // nothing to dump
  // The parameter `a` gives one line to dump, and a writer that returns false makes the whole
  // transform fail.
  EXPECT_NE(failure_of("const f = function (a) {};", "m.js", refuse), "no failure");
  // A parse failure also prints to standard output, so the output is captured and checked to be
  // non-empty.
  testing::internal::CaptureStdout();
  EXPECT_EQ(failure_of("let x = ;", "m.js", capture), "Unknown: Failed to parse file");
  EXPECT_NE(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace rsc::transform
