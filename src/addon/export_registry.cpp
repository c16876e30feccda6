/*
 * Collects pairs of name and creator in one shared list, then walks that list to build the exports
 * of an environment. A registration must have run before define_exports is called, or its export
 * is not defined. The function and enum helpers hand failures back as a Result, which leaves the
 * throwing to the loop in define_exports.
 */
#include "addon/export_registry.h"

#include <cstring>
#include <string>

#include "addon/error.h"

namespace rsc::addon {
namespace {

// Built on first use, so registrations in any source file find it ready.
std::vector<ExportEntry>& entries() {
  static std::vector<ExportEntry> list;
  return list;
}

Result<napi_value> new_enum_object(napi_env env) {
  napi_value object = nullptr;
  napi_status status = napi_create_object(env, &object);
  if (status != napi_ok) return napi_failure(status, "Failed to create napi object");
  return object;
}

}  // namespace

// Only the pointer to the name is kept, so the text must outlive the list, as a string literal
// does.
ExportRegistration::ExportRegistration(const char* name, ExportCreator create) { entries().push_back({name, create}); }

void define_exports(napi_env env, napi_value exports) {
  for (const ExportEntry& entry : entries()) {
    Result<napi_value> value = entry.create(env);
    // A failed creator and a failed property set meet at the throw below, the second by
    // overwriting `value` with its own error. Since throw_error keeps a pending exception, a later
    // failure does not replace an earlier one.
    if (value) {
      napi_status status = napi_set_named_property(env, exports, entry.name, value.value());
      if (status == napi_ok) continue;
      value = napi_failure(status, "Failed to register export `" + std::string(entry.name) + "`");
    }
    throw_error(env, std::move(value).error());
  }
}

Result<napi_value> create_function(napi_env env, const char* name, napi_callback callback, const char* failure) {
  napi_value function = nullptr;
  napi_status status = napi_create_function(env, name, std::strlen(name), callback, nullptr, &function);
  if (status != napi_ok) return napi_failure(status, failure);
  return function;
}

Result<napi_value> create_number_enum(napi_env env, const char* enum_name, const std::vector<NumberMember>& members) {
  Result<napi_value> object = new_enum_object(env);
  if (!object) return object;
  for (const NumberMember& member : members) {
    napi_value value = nullptr;
    napi_status status = napi_create_int32(env, member.value, &value);
    // The property is set only once the number exists, so the one check below covers both calls;
    // on failure the half-filled object is dropped.
    if (status == napi_ok) status = napi_set_named_property(env, object.value(), member.name, value);
    if (status != napi_ok) return napi_failure(status, "Failed to defined enum `" + std::string(enum_name) + "`");
  }
  return object;
}

Result<napi_value> create_string_enum(napi_env env, const char* enum_name, const std::vector<const char*>& members) {
  Result<napi_value> object = new_enum_object(env);
  if (!object) return object;
  for (const char* member : members) {
    napi_value value = nullptr;
    napi_status status = napi_create_string_utf8(env, member, NAPI_AUTO_LENGTH, &value);
    // The same text is key and value, so a repeated member changes nothing.
    if (status == napi_ok) status = napi_set_named_property(env, object.value(), member, value);
    if (status != napi_ok) return napi_failure(status, "Failed to defined enum `" + std::string(enum_name) + "`");
  }
  return object;
}

}  // namespace rsc::addon
