#pragma once
// The list of the module's exports, filled by static initialisation and read
// by the entry point once per environment.
//
//   const ExportRegistration kValidate("validate", &create_validate_function);

#include <node_api.h>

#include <vector>

#include "util/result.h"

namespace rsc::addon {

using ExportCreator = Result<napi_value> (*)(napi_env env);

struct ExportEntry {
  const char* name;  // NUL-terminated, as Node-API takes property names
  ExportCreator create;
};

// Adds an entry; entries keep the order of registration, which within one
// source file is the order of definition.
class ExportRegistration {
 public:
  ExportRegistration(const char* name, ExportCreator create);
};

// Defines every entry on `exports` in order. A failed entry is thrown at once
// and the next one is still defined.
void define_exports(napi_env env, napi_value exports);

// Helpers for creators.
Result<napi_value> create_function(napi_env env, const char* name, napi_callback callback, const char* failure);

struct NumberMember {
  const char* name;
  int32_t value;
};
// { name: number, ... }, e.g. RSCError. `enum_name` goes into the failure text.
Result<napi_value> create_number_enum(napi_env env, const char* enum_name, const std::vector<NumberMember>& members);
// { Name: "Name", ... }, e.g. FileType.
Result<napi_value> create_string_enum(napi_env env, const char* enum_name, const std::vector<const char*>& members);

}  // namespace rsc::addon
