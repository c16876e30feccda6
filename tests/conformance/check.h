#pragma once
// What the runner checks on one unit: that it parses (or is rejected), and
// that a clean parse survives the round trip through the printer.

#include <string>
#include <string_view>

#include "manifest.h"
#include "transform_check.h"

namespace rsc::conformance {

enum class RoundTrip {
  NotRun,              // the unit did not parse cleanly
  Ok,                  // reprinted, reparsed to the same tree, printed the same again
  ReparseFailed,       // the printed text has a diagnostic
  TreeDiffers,         // the printed text parses to another tree
  SecondPrintDiffers,  // printing the reparsed tree gives other text
};

struct UnitOutcome {
  bool read = true;  // false when the file could not be read
  bool has_diagnostics = false;
  RoundTrip round_trip = RoundTrip::NotRun;
  // The same trip for the tree without its ParenthesizedExpression nodes,
  // which is how a rewrite builds nodes: the printer's own parentheses must
  // keep the structure (compared after stripping the reparse too).
  RoundTrip bare_round_trip = RoundTrip::NotRun;
  TransformCheck transform = TransformCheck::NotRun;  // when the unit parsed cleanly
};

// A human-readable account of a check, for `--show`.
struct TripReport {
  std::string printed;  // the first print
  std::string detail;   // why the trip failed, when it did
};

struct UnitReport {
  std::string diagnostics;  // every diagnostic, rendered
  TripReport trip;          // when the unit parsed cleanly
  TripReport bare_trip;
  std::string transform;  // the failing transformed module, when there is one
};

const char* round_trip_name(RoundTrip round_trip);

// Checks `source` as a unit of the given source type found at `path`; fills
// `report_or_null` with the texts a person needs to see why.
UnitOutcome check_source(std::string_view source, std::string_view path, js::SourceType type,
                         UnitReport* report_or_null);

UnitOutcome check_unit(const Unit& unit, const std::string& corpus_directory, UnitReport* report_or_null);

}  // namespace rsc::conformance
