#pragma once
// Validation: classifies a module as client, server or isomorphic code from
// its "use client" / "use server" markers and its imports of "client-only" /
// "server-only", lists its imports, and finds the rule it breaks.

#include <string_view>

#include "js/source_type.h"
#include "transform/validation_result.h"
#include "util/result.h"

namespace rsc::transform {

// Fails with Unknown / "Failed to parse file" when the source has syntax
// errors, after printing one report per error on standard output. Nothing
// else is ever printed. The result owns its strings; the syntax tree is gone
// when this returns.
Result<ValidationResult> validate_module(std::string_view source, js::SourceType type, bool is_server);

}  // namespace rsc::transform
