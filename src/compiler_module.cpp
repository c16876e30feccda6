// The compiler's module (rsc_boundary_compiler.node), beside the addon's own
// so that its exports object keeps exactly its four properties. The
// package's compiler.js checks the options and calls:
//   transformSync(code, filename, environment, moduleId, runtime, sourceMap, inputSourceMap)
//   transformBatch([...the same 7 arguments per call]) -> an array of
//   Promises, compiled on the runtime's workers (compiler.js's transform)
// environment is "server" or "client"; sourceMap 0 (none), 1 (object) or 2
// (inline); inputSourceMap a JSON string or null. The result is an array of
// the outcome's parts (see result_array), which compiler.js makes into the
// result object.

#include <node_api.h>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "addon/async_call.h"
#include "addon/convert.h"
#include "addon/error.h"
#include "addon/export_registry.h"
#include "addon/result_text.h"
#include "addon/utf16_text.h"
#include "compiler/compile.h"
#include "js/source_type.h"

namespace rsc {
namespace {

using addon::call_arguments;
using addon::napi_failure;
using addon::return_or_throw;
using addon::to_native_string;
using compiler::CompileOptions;
using compiler::CompileOutput;

// A compile call's inputs, owned: a background compile outlives the call.
// The code is UTF-8, or for a call of a batch its UTF-16 units, which the
// worker makes UTF-8 (see utf16_text.h).
struct CompileRequest {
  std::string code;
  std::u16string code_units;
  js::SourceType type;
  CompileOptions options;
};

using RequestArguments = std::array<napi_value, 7>;

enum class CodeForm { Utf8, Utf16 };

Result<CompileRequest> read_request(napi_env env, const RequestArguments& argv, CodeForm form) {
  CompileRequest request;
  if (form == CodeForm::Utf16) {
    Result<std::u16string> units = addon::to_native_utf16(env, argv[0]);
    if (!units) return std::move(units).error();
    request.code_units = std::move(units).value();
  } else {
    Result<std::string> code = to_native_string(env, argv[0]);
    if (!code) return std::move(code).error();
    request.code = std::move(code).value();
  }
  Result<std::string> filename = to_native_string(env, argv[1]);
  if (!filename) return std::move(filename).error();
  request.options.filename = std::move(filename).value();
  Result<std::string> environment = to_native_string(env, argv[2]);
  if (!environment) return std::move(environment).error();
  if (environment.value() == "server") {
    request.options.environment = compiler::Environment::Server;
  } else if (environment.value() == "client") {
    request.options.environment = compiler::Environment::Client;
  } else {
    return AddonError{Status::InvalidArg, "environment must be \"server\" or \"client\""};
  }
  Result<std::string> module_id = to_native_string(env, argv[3]);
  if (!module_id) return std::move(module_id).error();
  request.options.module_id = std::move(module_id).value();
  Result<std::string> runtime = to_native_string(env, argv[4]);
  if (!runtime) return std::move(runtime).error();
  request.options.runtime = std::move(runtime).value();
  int32_t source_map = 0;
  if (napi_get_value_int32(env, argv[5], &source_map) != napi_ok || source_map < 0 || source_map > 2) {
    return AddonError{Status::InvalidArg, "sourceMap must be 0, 1 or 2"};
  }
  request.options.source_map = static_cast<compiler::SourceMapMode>(source_map);
  napi_valuetype input_map_type = napi_undefined;
  napi_typeof(env, argv[6], &input_map_type);
  if (input_map_type == napi_string) {
    Result<std::string> input_map = to_native_string(env, argv[6]);
    if (!input_map) return std::move(input_map).error();
    request.options.input_source_map = std::move(input_map).value();
  }

  js::SourceTypeOrError type = js::source_type_from_file_name(request.options.filename);
  if (auto* message = std::get_if<std::string>(&type)) return AddonError{Status::InvalidArg, std::move(*message)};
  request.type = std::get<js::SourceType>(type);
  return request;
}

Result<CompileRequest> read_request(napi_env env, napi_callback_info info) {
  auto arguments = call_arguments<7>(env, info);
  if (!arguments) return std::move(arguments).error();
  return read_request(env, arguments.value(), CodeForm::Utf8);
}

// ---- the result --------------------------------------------------------------

// The result is made of arrays, which compiler.js turns into the objects of
// the API: setting named properties from here costs a lookup of each name,
// more than the compile of a small module takes to plan.
class ArrayWriter {
 public:
  explicit ArrayWriter(napi_env env) : env_(env) { check(napi_create_array(env, &array_)); }

  void string(std::string_view text) {
    napi_value value = nullptr;
    if (check(napi_create_string_utf8(env_, text.data(), text.size(), &value))) push(value);
  }
  void number(uint32_t number) {
    napi_value value = nullptr;
    if (check(napi_create_uint32(env_, number, &value))) push(value);
  }
  void boolean(bool flag) {
    napi_value value = nullptr;
    if (check(napi_get_boolean(env_, flag, &value))) push(value);
  }
  void null() {
    napi_value value = nullptr;
    if (check(napi_get_null(env_, &value))) push(value);
  }
  void push(napi_value value) { check(napi_set_element(env_, array_, length_++, value)); }
  void push(Result<napi_value> value) {
    if (!value) {
      if (!error_) error_ = std::move(value).error();
      return;
    }
    push(value.value());
  }

  Result<napi_value> finish() {
    if (error_) return std::move(*error_);
    if (failure_ != napi_ok) return napi_failure(failure_, "Failed to build the compile result");
    return array_;
  }

 private:
  bool check(napi_status status) {
    if (status != napi_ok && failure_ == napi_ok) failure_ = status;
    return status == napi_ok;
  }

  napi_env env_;
  napi_value array_ = nullptr;
  uint32_t length_ = 0;
  napi_status failure_ = napi_ok;
  std::optional<AddonError> error_;
};

napi_status create_text(napi_env env, const addon::ResultText& text, napi_value* value) {
  switch (text.form) {
    case addon::ResultText::Form::Latin1:
      return napi_create_string_latin1(env, text.bytes.data(), text.bytes.size(), value);
    case addon::ResultText::Form::Utf16:
      return napi_create_string_utf16(env, text.units.data(), text.units.size(), value);
    case addon::ResultText::Form::Utf8: break;
  }
  return napi_create_string_utf8(env, text.bytes.data(), text.bytes.size(), value);
}

// The output with its code already decoded for V8 (see result_text.h), so
// that the JavaScript thread only copies it.
struct PreparedOutput {
  CompileOutput output;
  addon::ResultText code;
};

PreparedOutput prepare(CompileOutput output) {
  addon::ResultText code = addon::prepare_result_text(std::move(output.code));
  return {std::move(output), std::move(code)};
}

Result<napi_value> code_value(napi_env env, const PreparedOutput& prepared) {
  napi_value code = nullptr;
  napi_status status = create_text(env, prepared.code, &code);
  if (status != napi_ok) return napi_failure(status, "Failed to convert the compiled code into a JavaScript string");
  return code;
}

Result<napi_value> map_parts(napi_env env, const CompileOutput::MapParts& map) {
  ArrayWriter parts(env);
  parts.string(map.mappings);
  parts.boolean(map.composed);
  if (map.composed) {
    parts.string(map.source_root_json);
    parts.string(map.sources_json);
    parts.string(map.sources_content_json);
    parts.string(map.names_json);
    parts.string(map.ignore_list_json);
  }
  return parts.finish();
}

// [failed, unchanged, code (null when unchanged), map parts or null, file type
// (0 Client, 1 Server, 2 Isomorphic), references (7 values each),
// diagnostics (10 values each)]; compiler.js reads them in this order. A
// module handed back as it came, with no map, reference or diagnostic (most
// modules of a build), is its file type alone: building the array took more
// of the JavaScript thread than the rest of settling the call.
Result<napi_value> result_array(napi_env env, const PreparedOutput& prepared) {
  const CompileOutput& output = prepared.output;
  if (output.unchanged && !output.failed && !output.map && output.references.empty() && output.diagnostics.empty()) {
    napi_value file_type = nullptr;
    napi_status status = napi_create_uint32(env, static_cast<uint32_t>(output.file_type), &file_type);
    if (status != napi_ok) return napi_failure(status, "Failed to build the compile result");
    return file_type;
  }
  ArrayWriter result(env);
  result.boolean(output.failed);
  result.boolean(output.unchanged);
  if (output.unchanged) {
    result.null();  // the code is the caller's own string
  } else {
    result.push(code_value(env, prepared));
  }
  if (output.map) {
    result.push(map_parts(env, *output.map));
  } else {
    result.null();
  }
  result.number(static_cast<uint32_t>(output.file_type));

  ArrayWriter references(env);
  for (const compiler::Reference& reference : output.references) {
    references.number(reference.kind == compiler::Reference::Kind::Client ? 0 : 1);
    references.string(reference.export_name);
    references.string(reference.local_name);
    references.string(reference.id);
    references.number(reference.position.line);
    references.number(reference.position.column);
    references.boolean(reference.inline_function);
  }
  result.push(references.finish());

  ArrayWriter diagnostics(env);
  for (const compiler::CompileDiagnostic& diagnostic : output.diagnostics) {
    diagnostics.boolean(diagnostic.is_error);
    diagnostics.string(diagnostic.code);
    diagnostics.string(diagnostic.message);
    diagnostics.number(diagnostic.start.line);
    diagnostics.number(diagnostic.start.column);
    diagnostics.number(diagnostic.end.line);
    diagnostics.number(diagnostic.end.column);
    diagnostics.number(diagnostic.span_start);
    diagnostics.number(diagnostic.span_end);
    diagnostics.string(diagnostic.frame);
  }
  result.push(diagnostics.finish());
  return result.finish();
}

// ---- the two exports ------------------------------------------------------------

Result<napi_value> run_transform_sync(napi_env env, napi_callback_info info) {
  Result<CompileRequest> request = read_request(env, info);
  if (!request) return std::move(request).error();
  const CompileRequest& input = request.value();
  // An exception must not leave a Node-API callback (memory running out is
  // the one the compiler can meet): it becomes the call's error.
  try {
    return result_array(env, prepare(compiler::compile_module(input.code, input.type, input.options)));
  } catch (const std::exception& failure) {
    return AddonError{Status::GenericFailure, std::string("The compile failed: ") + failure.what()};
  }
}

napi_value transform_sync(napi_env env, napi_callback_info info) {
  return return_or_throw(env, run_transform_sync(env, info));
}

class CompiledValue final : public addon::AsyncValue {
 public:
  explicit CompiledValue(PreparedOutput prepared) : prepared_(std::move(prepared)) {}
  Result<napi_value> to_js(napi_env env) override { return result_array(env, prepared_); }

 private:
  PreparedOutput prepared_;
};

addon::AsyncValueBody compile_in_background(CompileRequest request) {
  request.code = addon::utf8_from_utf16(request.code_units);
  request.code_units = {};
  CompileOutput output = compiler::compile_module(request.code, request.type, request.options);
  co_return std::unique_ptr<addon::AsyncValue>(std::make_unique<CompiledValue>(prepare(std::move(output))));
}

// transformBatch(list): the arguments of many transform calls one after
// another in one array (7 each), and an array of their Promises back. One
// call and a few spawns for a whole batch: compiler.js gathers the transform
// calls made in one turn of the event loop.
Result<napi_value> run_transform_batch(napi_env env, napi_callback_info info) {
  auto arguments = call_arguments<1>(env, info);
  if (!arguments) return std::move(arguments).error();
  napi_value list = arguments.value()[0];
  uint32_t length = 0;
  if (napi_get_array_length(env, list, &length) != napi_ok || length % 7 != 0) {
    return AddonError{Status::InvalidArg, "transformBatch expects an array of 7 arguments per call"};
  }
  std::vector<addon::AsyncValueBody> bodies;
  bodies.reserve(length / 7);
  for (uint32_t first = 0; first < length; first += 7) {
    RequestArguments argv{};
    for (uint32_t i = 0; i < 7; ++i) {
      napi_status status = napi_get_element(env, list, first + i, &argv[i]);
      if (status != napi_ok) return addon::napi_failure(status, "Failed to read the arguments of a batch");
    }
    Result<CompileRequest> request = read_request(env, argv, CodeForm::Utf16);
    if (!request) return std::move(request).error();
    bodies.push_back(compile_in_background(std::move(request).value()));
  }
  Result<std::vector<napi_value>> promises = addon::start_async_value_calls(env, std::move(bodies));
  if (!promises) return std::move(promises).error();
  napi_value array = nullptr;
  napi_status status = napi_create_array_with_length(env, promises.value().size(), &array);
  if (status != napi_ok) return addon::napi_failure(status, "Failed to create the array of a batch's Promises");
  for (uint32_t i = 0; i < promises.value().size(); ++i) {
    status = napi_set_element(env, array, i, promises.value()[i]);
    if (status != napi_ok) return addon::napi_failure(status, "Failed to fill the array of a batch's Promises");
  }
  return array;
}

napi_value transform_batch(napi_env env, napi_callback_info info) {
  return return_or_throw(env, run_transform_batch(env, info));
}

Result<napi_value> create_transform_sync(napi_env env) {
  return addon::create_function(env, "transformSync", &transform_sync, "Failed to register function `transformSync`");
}

Result<napi_value> create_transform_batch(napi_env env) {
  return addon::create_function(env, "transformBatch", &transform_batch,
                                "Failed to register function `transformBatch`");
}

const addon::ExportRegistration kTransformSync("transformSync", &create_transform_sync);
const addon::ExportRegistration kTransformBatch("transformBatch", &create_transform_batch);

}  // namespace
}  // namespace rsc

extern "C" NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  rsc::addon::define_exports(env, exports);
  rsc::addon::attach_runtime(env);
  return exports;
}
