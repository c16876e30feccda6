#pragma once
// The transform's outputs held still: one row per cleanly parsing corpus unit
// with a digest of what transform_module returns for each side and of the
// rewriter's binding dump. A refactoring that changes no behaviour leaves the
// committed rows (tests/snapshot/<corpus>.tsv) as they are.

#include <string>
#include <vector>

#include "manifest.h"

namespace rsc::conformance {

// "<path>\t<server>\t<client>\t<dump>\n", or empty when the unit cannot be
// read or does not parse without a diagnostic (the transform needs a module
// that parses).
std::string snapshot_row(const Unit& unit, const std::string& corpus_directory);

// The file's text for a corpus: a comment line, then `rows` (in unit order).
std::string format_snapshot(const std::string& corpus, const std::vector<std::string>& rows);

// The paths whose rows differ between two snapshot texts (changed, added or
// removed), in path order.
std::vector<std::string> snapshot_differences(const std::string& expected, const std::string& actual);

}  // namespace rsc::conformance
