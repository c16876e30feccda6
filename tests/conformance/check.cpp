/*
 * Takes one unit through parsing, the round trip, scope analysis, the round trip without
 * parentheses, and the transform. check_unit reads the file and hands its text to check_source,
 * which runs the steps in an order that matters, because analysis and stripping both alter the
 * tree that the first trip must see as parsed. The optional report collects texts for a person,
 * and a null one skips the rendering.
 */
#include "check.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "js/arena.h"
#include "js/compare/strip_parentheses.h"
#include "js/compare/tree_compare.h"
#include "js/diagnostics/render.h"
#include "js/parser/parser.h"
#include "js/printer/printer.h"
#include "js/semantic/analyze.h"

namespace rsc::conformance {

namespace {

bool read_file(const std::string& path, std::string& contents) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

std::string render_all(const std::vector<js::Diagnostic>& diagnostics, std::string_view source) {
  std::string text;
  for (const js::Diagnostic& diagnostic : diagnostics) text += js::render_report(diagnostic, source, false);
  return text;
}

// Print, parse the print, compare the trees, print again. With `bare`, the
// reparsed tree loses its parentheses before the comparison, as `program`
// did.
RoundTrip check_round_trip(const js::Program& program, size_t source_size, js::SourceType type, bool bare,
                           TripReport* report_or_null) {
  std::optional<std::string> printed = js::print_program(program, {source_size});
  if (!printed) {
    if (report_or_null != nullptr) report_or_null->detail = "the tree is too deep to print\n";
    return RoundTrip::ReparseFailed;
  }
  // Stored before the reparse, so a trip that fails later can still show the text that caused it.
  if (report_or_null != nullptr) report_or_null->printed = *printed;
  js::Arena arena;
  js::ParseResult reparsed = js::parse(arena, *printed, type);
  if (!reparsed.diagnostics.empty()) {
    if (report_or_null != nullptr) report_or_null->detail = render_all(reparsed.diagnostics, *printed);
    return RoundTrip::ReparseFailed;
  }
  if (bare) js::strip_parentheses(*reparsed.program);
  js::TreeDifference difference;
  if (!js::trees_equal(program, *reparsed.program, &difference)) {
    if (report_or_null != nullptr) {
      // Cuts the excerpt to 200 bytes. The span comes from the reparsed tree, so its offsets index
      // the printed text, not the original source.
      auto excerpt = [](std::string_view text, js::Span span) {
        return std::string(text.substr(span.start, std::min<size_t>(span.end - span.start, 200)));
      };
      report_or_null->detail =
          "differs at " + difference.what + ": printed as `" + excerpt(*printed, difference.right->span) + "`\n";
    }
    return RoundTrip::TreeDiffers;
  }
  std::optional<std::string> second = js::print_program(*reparsed.program, {printed->size()});
  // A second print that fails altogether also counts as a difference, but leaves no detail.
  if (!second || *second != *printed) {
    if (report_or_null != nullptr && second) {
      // Finds the first differing byte: `a;b` against `a;c` gives 2. If one text is a prefix of
      // the other, this stops at the shorter length, where substr still accepts the position.
      size_t at = 0;
      while (at < second->size() && at < printed->size() && (*second)[at] == (*printed)[at]) ++at;
      report_or_null->detail =
          "second print differs from byte " + std::to_string(at) + ": `" + second->substr(at, 120) + "`\n";
    }
    return RoundTrip::SecondPrintDiffers;
  }
  return RoundTrip::Ok;
}

}  // namespace

const char* round_trip_name(RoundTrip round_trip) {
  switch (round_trip) {
    case RoundTrip::NotRun: return "not run";
    case RoundTrip::Ok: return "ok";
    case RoundTrip::ReparseFailed: return "printed text does not parse";
    case RoundTrip::TreeDiffers: return "printed text parses to another tree";
    case RoundTrip::SecondPrintDiffers: return "second print differs";
  }
  return "?";
}

UnitOutcome check_source(std::string_view source, std::string_view path, js::SourceType type,
                         UnitReport* report_or_null) {
  UnitOutcome outcome;
  js::Arena arena;
  js::ParseResult parsed = js::parse(arena, source, type);
  outcome.has_diagnostics = !parsed.diagnostics.empty();
  if (report_or_null != nullptr) report_or_null->diagnostics = render_all(parsed.diagnostics, source);
  // The later steps need a tree from a clean parse. After a parse diagnostic both trips and the
  // transform stay NotRun.
  if (!outcome.has_diagnostics) {
    outcome.round_trip = check_round_trip(*parsed.program, source.size(), type, false,
                                          report_or_null != nullptr ? &report_or_null->trip : nullptr);
    // The scope analysis's early errors count as rejections too; it runs
    // after the round trip because it writes scope ids into the tree.
    js::SemanticResult analysis = js::analyze(*parsed.program, source, type);
    // Overwriting loses nothing, as the flag is false on entry to this branch. A unit can
    // therefore end with an Ok round trip and still have diagnostics, when only the analysis
    // rejects it.
    outcome.has_diagnostics = !analysis.diagnostics.empty();
    if (report_or_null != nullptr) report_or_null->diagnostics += render_all(analysis.diagnostics, source);
    // Last, as it changes the tree.
    if (js::strip_parentheses(*parsed.program))
      outcome.bare_round_trip = check_round_trip(*parsed.program, source.size(), type, true,
                                                 report_or_null != nullptr ? &report_or_null->bare_trip : nullptr);
    else
      outcome.bare_round_trip = RoundTrip::ReparseFailed;
  }
  // Tests the trip, not has_diagnostics, so a unit rejected by the analysis alone still gets its
  // transform check. That check starts from the source text, since the tree has been stripped by
  // now.
  if (outcome.round_trip != RoundTrip::NotRun) {
    outcome.transform =
        check_transform(source, path, type, report_or_null != nullptr ? &report_or_null->transform : nullptr);
  }
  return outcome;
}

UnitOutcome check_unit(const Unit& unit, const std::string& corpus_directory, UnitReport* report_or_null) {
  std::string source;
  // An unreadable file gives an outcome with read false and every check NotRun; the report is left
  // untouched.
  if (!read_file(corpus_directory + "/" + unit.path, source)) {
    UnitOutcome unreadable;
    unreadable.read = false;
    return unreadable;
  }
  return check_source(source, unit.path, unit.source_type, report_or_null);
}

}  // namespace rsc::conformance
