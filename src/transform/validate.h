#pragma once
// Validation: classifies a module as client, server or isomorphic code from
// its "use client" / "use server" markers, and finds the rule it breaks.

#include <string_view>

#include "js/source_type.h"
#include "transform/validation_result.h"
#include "util/result.h"

namespace rsc::transform {

// Fails with Unknown / "Failed to parse file" when the source has syntax
// errors, after printing them on standard output.
Result<ValidationResult> validate_module(std::string_view source, js::SourceType type, bool is_server);

}  // namespace rsc::transform
