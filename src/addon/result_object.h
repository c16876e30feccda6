#pragma once
// A ValidationResult as the plain object that `validate` returns:
// { fileType, isServerAction, error (only when there is one), imports: [{ name }] }.

#include <node_api.h>

#include "transform/validation_result.h"
#include "util/result.h"

namespace rsc::addon {

Result<napi_value> validation_result_object(napi_env env, const transform::ValidationResult& result);

}  // namespace rsc::addon
