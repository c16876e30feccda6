// The module's entry point and its four exports, in this order:
// RSCError, validate, FileType, reactServerAction.

#include <node_api.h>

#include <variant>

#include "addon/async_call.h"
#include "addon/convert.h"
#include "addon/error.h"
#include "addon/export_registry.h"
#include "addon/runtime.h"
#include "js/source_type.h"
#include "transform/request.h"
#include "transform/validate.h"
#include "validation_object.h"

namespace rsc {
namespace {

using addon::call_arguments;
using addon::return_or_throw;
using addon::to_native_bool;
using addon::to_native_string;

// validate(code, fileName, isServer): classifies one module on this thread.
Result<napi_value> run_validate(napi_env env, napi_callback_info info) {
  // The arguments are converted left to right and the first failure returns at once, so a call
  // with several bad arguments reports only the leftmost one.
  auto arguments = call_arguments<3>(env, info);
  if (!arguments) return std::move(arguments).error();
  Result<std::string> code = to_native_string(env, arguments.value()[0]);
  if (!code) return std::move(code).error();
  Result<std::string> file_name = to_native_string(env, arguments.value()[1]);
  if (!file_name) return std::move(file_name).error();
  Result<bool> is_server = to_native_bool(env, arguments.value()[2]);
  if (!is_server) return std::move(is_server).error();

  // The file name alone decides the source type, and that type governs how the code is parsed, so
  // it has to be known before validation starts.
  js::SourceTypeOrError type = js::source_type_from_file_name(file_name.value());
  // The variant holds either a message or a source type. Returning here when it holds the message
  // is what makes the std::get below unable to throw. An unusable name is an InvalidArg error on
  // this path, whereas transform_module raises an abnormal failure for it.
  if (auto* message = std::get_if<std::string>(&type)) return AddonError{Status::InvalidArg, std::move(*message)};

  Result<transform::ValidationResult> validation =
      transform::validate_module(code.value(), std::get<js::SourceType>(type), is_server.value());
  if (!validation) return std::move(validation).error();
  return validation_result_object(env, validation.value());
}

// Node-API expects a callback that returns a plain napi_value, so this wrapper turns the Result of
// run_validate into one.
napi_value validate(napi_env env, napi_callback_info info) { return return_or_throw(env, run_validate(env, info)); }

// reactServerAction(filePath, fileName, isServer): a Promise of the generated code.
Result<napi_value> run_react_server_action(napi_env env, napi_callback_info info) {
  auto arguments = call_arguments<3>(env, info);
  if (!arguments) return std::move(arguments).error();
  Result<std::string> file_path = to_native_string(env, arguments.value()[0]);
  if (!file_path) return std::move(file_path).error();
  Result<std::string> file_name = to_native_string(env, arguments.value()[1]);
  if (!file_name) return std::move(file_name).error();
  // All three values are converted before any work starts, because napi handles are valid only
  // while this callback runs.
  Result<bool> is_server = to_native_bool(env, arguments.value()[2]);
  if (!is_server) return std::move(is_server).error();

  // The strings are moved into the request, which owns them, so the task can go on using them
  // after this function has returned.
  transform::Request request{std::move(file_path).value(), std::move(file_name).value(), is_server.value()};
  // Bad arguments have already returned above, before any task exists. From here on, a failed read
  // ends the task with an AddonError of status Unknown, while invalid UTF-8 or a module that does
  // not validate is raised as an abnormal failure inside it.
  return addon::start_async_call(env, transform::run_request(std::move(request), &addon::read_file_on_blocking_pool));
}

napi_value react_server_action(napi_env env, napi_callback_info info) {
  return return_or_throw(env, run_react_server_action(env, info));
}

Result<napi_value> create_rsc_error(napi_env env) {
  // The numbers are written out next to the names, so reordering the entries does not change the
  // value a script sees.
  return addon::create_number_enum(env, "RSCError",
                                   {{"CannotUseBothClientAndServer", 0}, {"ServerActionMustBeAsync", 1}});
}

Result<napi_value> create_validate(napi_env env) {
  return addon::create_function(env, "validate", &validate, "Failed to register function `validate`");
}

Result<napi_value> create_file_type(napi_env env) {
  return addon::create_string_enum(env, "FileType", {"Client", "Server", "Isomorphic"});
}

Result<napi_value> create_react_server_action(napi_env env) {
  // The failure text uses the C++ name, not the exported one, so search for the snake-case form
  // when tracing a registration error.
  return addon::create_function(env, "reactServerAction", &react_server_action,
                                "Failed to register function `react_server_action`");
}

// Defined in export order; registration order within this file is definition order.
const addon::ExportRegistration kRSCError("RSCError", &create_rsc_error);
const addon::ExportRegistration kValidate("validate", &create_validate);
const addon::ExportRegistration kFileType("FileType", &create_file_type);
const addon::ExportRegistration kReactServerAction("reactServerAction", &create_react_server_action);

}  // namespace
}  // namespace rsc

// Node finds this function by its exact symbol name when it loads the addon, so it needs C linkage
// and must not be renamed. The value it returns becomes what require() yields.
extern "C" NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  rsc::addon::define_exports(env, exports);
  rsc::addon::attach_runtime(env);
  return exports;
}
