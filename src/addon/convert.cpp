#include "addon/convert.h"

#include "addon/error.h"

namespace rsc::addon {
namespace {

std::string_view type_name(napi_env env, napi_value value) {
  napi_valuetype type = napi_undefined;
  if (napi_typeof(env, value, &type) != napi_ok) return "unknown";
  switch (type) {
    case napi_undefined: return "undefined";
    case napi_null: return "null";
    case napi_boolean: return "boolean";
    case napi_number: return "number";
    case napi_string: return "string";
    case napi_symbol: return "symbol";
    case napi_object: return "object";
    case napi_function: return "function";
    case napi_external: return "external";
    case napi_bigint: return "bigint";
  }
  return "unknown";
}

AddonError unexpected_type(napi_env env, napi_status status, std::string_view expected, napi_value received) {
  return napi_failure(
      status, "Expected `" + std::string(expected) + "`, received `" + std::string(type_name(env, received)) + "`");
}

}  // namespace

Result<std::string> to_native_string(napi_env env, napi_value value) {
  // Measuring the UTF-8 length is a pass over the whole string, and a slow one
  // for a string with any non-Latin-1 character. Up to a size where the slack
  // does not matter, write at once into room for the worst case instead:
  // three UTF-8 bytes per UTF-16 unit. The length in UTF-16 units is free.
  constexpr size_t kOnePassUnits = 256 * 1024;
  size_t units = 0;
  napi_status status = napi_get_value_string_utf16(env, value, nullptr, 0, &units);
  if (status != napi_ok) return unexpected_type(env, status, "string", value);
  size_t length = 3 * units;
  if (units > kOnePassUnits) {
    status = napi_get_value_string_utf8(env, value, nullptr, 0, &length);
    if (status != napi_ok) return unexpected_type(env, status, "string", value);
  }
  // The host writes a terminating NUL, so the buffer needs one byte more.
  std::string text(length + 1, '\0');
  status = napi_get_value_string_utf8(env, value, text.data(), text.size(), &length);
  if (status != napi_ok) return unexpected_type(env, status, "string", value);
  text.resize(length);
  return text;
}

Result<bool> to_native_bool(napi_env env, napi_value value) {
  bool flag = false;
  napi_status status = napi_get_value_bool(env, value, &flag);
  if (status != napi_ok) return unexpected_type(env, status, "boolean", value);
  return flag;
}

Result<napi_value> to_js_string(napi_env env, std::string_view text) {
  napi_value value = nullptr;
  napi_status status = napi_create_string_utf8(env, text.data(), text.size(), &value);
  if (status != napi_ok) return napi_failure(status, "Failed to create a JavaScript `string`");
  return value;
}

Result<napi_value> to_js_int32(napi_env env, int32_t number) {
  napi_value value = nullptr;
  napi_status status = napi_create_int32(env, number, &value);
  if (status != napi_ok) return napi_failure(status, "Failed to create a JavaScript `number`");
  return value;
}

Result<napi_value> to_js_bool(napi_env env, bool flag) {
  napi_value value = nullptr;
  napi_status status = napi_get_boolean(env, flag, &value);
  if (status != napi_ok) return napi_failure(status, "Failed to create a JavaScript `boolean`");
  return value;
}

}  // namespace rsc::addon
