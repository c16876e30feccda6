#pragma once
// The transform on a corpus unit: the unit goes through transform_module for
// both sides (isServer true and false), and each output must parse again,
// in the unit's own language, without a diagnostic.

#include <string>
#include <string_view>

#include "js/source_type.h"

namespace rsc::conformance {

enum class TransformCheck {
  NotRun,         // the unit did not parse cleanly
  Ok,             // both outputs parse
  Failed,         // the transform failed abnormally
  ReparseFailed,  // an output has a diagnostic
};

const char* transform_check_name(TransformCheck check);

// `unit_path` is the unit's path in its corpus: its last component is the
// file name, the whole path the file path of the generated names. Fills
// `detail_or_null` with the failing output and its diagnostics.
TransformCheck check_transform(std::string_view source, std::string_view unit_path, js::SourceType type,
                               std::string* detail_or_null);

}  // namespace rsc::conformance
