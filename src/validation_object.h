#pragma once
// A ValidationResult as the plain object that `validate` returns:
// { fileType, isServerAction, error (only when there is one), imports: [{ name }] }.
// Beside module.cpp, not in addon/: it is where the binding layer meets the
// product's types.

#include <node_api.h>

#include "transform/validation_result.h"
#include "util/result.h"

namespace rsc {

Result<napi_value> validation_result_object(napi_env env, const transform::ValidationResult& result);

}  // namespace rsc
