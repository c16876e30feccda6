#pragma once
// Conversions between JavaScript values and native values. Failures name the
// expected and the received JavaScript type.

#include <node_api.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "util/result.h"

namespace rsc::addon {

// The first N arguments of a call; missing ones read as undefined.
template <size_t N>
Result<std::array<napi_value, N>> call_arguments(napi_env env, napi_callback_info info) {
  std::array<napi_value, N> arguments{};
  size_t count = N;
  napi_status status = napi_get_cb_info(env, info, &count, arguments.data(), nullptr, nullptr);
  if (status != napi_ok) {
    return AddonError{status_from_code(status), "Failed to initialize napi function call."};
  }
  return arguments;
}

Result<std::string> to_native_string(napi_env env, napi_value value);
Result<bool> to_native_bool(napi_env env, napi_value value);

Result<napi_value> to_js_string(napi_env env, std::string_view text);
Result<napi_value> to_js_int32(napi_env env, int32_t number);
Result<napi_value> to_js_bool(napi_env env, bool flag);

}  // namespace rsc::addon
