#include "check.h"

#include <fstream>
#include <iterator>

#include "js/arena.h"
#include "js/diagnostics/render.h"
#include "js/parser/parser.h"

namespace rsc::conformance {

namespace {

bool read_file(const std::string& path, std::string& contents) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

std::string render_all(const js::ParseResult& result, std::string_view source) {
  std::string text;
  for (const js::Diagnostic& diagnostic : result.diagnostics) text += js::render_report(diagnostic, source, false);
  return text;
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

UnitOutcome check_source(std::string_view source, js::SourceType type, UnitReport* report_or_null) {
  UnitOutcome outcome;
  js::Arena arena;
  js::ParseResult parsed = js::parse(arena, source, type);
  outcome.has_diagnostics = !parsed.diagnostics.empty();
  if (report_or_null != nullptr) report_or_null->diagnostics = render_all(parsed, source);
  return outcome;
}

UnitOutcome check_unit(const Unit& unit, const std::string& corpus_directory, UnitReport* report_or_null) {
  std::string source;
  if (!read_file(corpus_directory + "/" + unit.path, source)) {
    UnitOutcome unreadable;
    unreadable.read = false;
    return unreadable;
  }
  return check_source(source, unit.source_type, report_or_null);
}

}  // namespace rsc::conformance
