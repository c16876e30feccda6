#pragma once
// How an AddonError becomes a JavaScript exception or a rejection value.

#include <node_api.h>

#include <string>

#include "util/result.h"

namespace rsc::addon {

// The record for a failed host call: its status (Unknown above 22) and reason.
AddonError napi_failure(napi_status status, std::string reason);

// Throws `error` in `env`: nothing if its status is PendingException, the
// pending exception again if there is one, otherwise its value (below).
void throw_error(napi_env env, AddonError error);

// What a callback hands back to JavaScript: the value, or none after
// throwing the error.
napi_value return_or_throw(napi_env env, Result<napi_value> result);

// The value that stands for `error`: a new Error with `code` = status name
// and `message` = reason. Null only if the host cannot create one.
napi_value error_value(napi_env env, const AddonError& error);

}  // namespace rsc::addon
