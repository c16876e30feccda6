/*
 * Builds the JavaScript object for a validation result through Node-API calls. Values are
 * converted first and handed to set_property as a Result, so a failed conversion and a failed
 * property call take the same way out. The first failure ends the build and is passed up, and no
 * half-filled object is returned.
 */
#include "validation_object.h"

#include <optional>
#include <string>
#include <vector>

#include "addon/convert.h"
#include "addon/error.h"

namespace rsc {
namespace {

using addon::napi_failure;
using addon::to_js_bool;
using addon::to_js_int32;
using addon::to_js_string;

std::string_view file_type_name(transform::FileType type) {
  switch (type) {
    case transform::FileType::Client: return "Client";
    case transform::FileType::Server: return "Server";
    case transform::FileType::Isomorphic: return "Isomorphic";
  }
  // Reached only by a value outside the enum. With no default case, compilers can warn when a new
  // enumerator is left out of the switch.
  return "Isomorphic";
}

Result<napi_value> new_object(napi_env env) {
  napi_value object = nullptr;
  napi_status status = napi_create_object(env, &object);
  if (status != napi_ok) return napi_failure(status, "");
  return object;
}

// Sets `key` to the converted value, passing on a failed conversion.
std::optional<AddonError> set_property(napi_env env, napi_value object, const char* key, Result<napi_value> value) {
  if (!value) return std::move(value).error();
  napi_status status = napi_set_named_property(env, object, key, value.value());
  if (status != napi_ok) return napi_failure(status, "Failed to set property with field `" + std::string(key) + "`");
  return std::nullopt;
}

// Makes one fresh { name } object per import, keeping the vector's order, duplicates included; no
// imports give an empty array.
Result<napi_value> imports_array(napi_env env, const std::vector<transform::ImportInfo>& imports) {
  napi_value array = nullptr;
  napi_status status = napi_create_array_with_length(env, imports.size(), &array);
  if (status != napi_ok) return napi_failure(status, "Failed to create napi Array");
  for (size_t index = 0; index < imports.size(); ++index) {
    Result<napi_value> entry = new_object(env);
    if (!entry) return entry;
    if (auto error = set_property(env, entry.value(), "name", to_js_string(env, imports[index].name))) return *error;
    status = napi_set_element(env, array, static_cast<uint32_t>(index), entry.value());
    if (status != napi_ok) {
      return napi_failure(status, "Failed to set element with index `" + std::to_string(index) + "`");
    }
  }
  return array;
}

}  // namespace

Result<napi_value> validation_result_object(napi_env env, const transform::ValidationResult& result) {
  Result<napi_value> object = new_object(env);
  if (!object) return object;
  napi_value target = object.value();
  if (auto error = set_property(env, target, "fileType", to_js_string(env, file_type_name(result.file_type)))) {
    return *error;
  }
  if (auto error = set_property(env, target, "isServerAction", to_js_bool(env, result.is_server_action))) {
    return *error;
  }
  // The property is left out when no rule is broken. Code 0 is a real violation
  // (CannotUseBothClientAndServer), so a reader must test for presence, not truthiness.
  if (result.error) {
    if (auto error = set_property(env, target, "error", to_js_int32(env, static_cast<int32_t>(*result.error)))) {
      return *error;
    }
  }
  // The array is built before set_property runs; if that failed, its error arrives here as the
  // value and is returned.
  if (auto error = set_property(env, target, "imports", imports_array(env, result.imports))) return *error;
  return object;
}

}  // namespace rsc
