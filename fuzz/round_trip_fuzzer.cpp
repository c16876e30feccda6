// Parse, print, parse again and compare: for every valid UTF-8 input that
// parses without a diagnostic, the printed text must parse without one to the same tree
// (spans aside), and printing that tree must give the same text. The trip is
// made twice: with the tree as parsed, and with its ParenthesizedExpression
// nodes removed, as a rewrite builds nodes, so that the printer's own
// parentheses are tested too.

#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "js/arena.h"
#include "js/compare/strip_parentheses.h"
#include "js/compare/tree_compare.h"
#include "js/parser/parser.h"
#include "js/printer/printer.h"

namespace rsc::fuzz {
namespace {

void check_round_trip(const js::Program& program, std::string_view source, js::SourceType type, bool bare) {
  std::optional<std::string> printed = js::print_program(program, {source.size()});
  if (!printed) report_finding("a tree the parser built is too deep to print");
  js::Arena arena;
  js::ParseResult reparsed = js::parse(arena, *printed, type);
  if (!reparsed.diagnostics.empty())
    report_finding("the printed text does not parse", *printed + "\n-- " + reparsed.diagnostics[0].message);
  if (bare && !js::strip_parentheses(*reparsed.program))
    report_finding("the reparsed tree is too deep to strip", *printed);
  js::TreeDifference difference;
  if (!js::trees_equal(program, *reparsed.program, &difference))
    report_finding("the printed text parses to another tree", *printed + "\n-- differs at " + difference.what);
  std::optional<std::string> second = js::print_program(*reparsed.program, {printed->size()});
  if (!second || *second != *printed)
    report_finding("printing the reparsed tree gives other text",
                   *printed + "\n-- second print:\n" + second.value_or(""));
}

}  // namespace
}  // namespace rsc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rsc;
  fuzz::FuzzInput input;
  if (!fuzz::read_fuzz_input(data, size, input) || !fuzz::is_utf8(input.source)) return 0;

  js::Arena arena;
  js::ParseResult parsed = js::parse(arena, input.source, input.type);
  if (!parsed.diagnostics.empty()) return 0;
  fuzz::check_round_trip(*parsed.program, input.source, input.type, false);
  if (!js::strip_parentheses(*parsed.program)) return 0;  // too deep to strip here: no bare trip
  fuzz::check_round_trip(*parsed.program, input.source, input.type, true);
  return 0;
}
