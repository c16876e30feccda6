// The compiler's module (rsc_boundary_compiler.node), beside the addon's own
// so that its exports object keeps exactly its four properties. The
// package's compiler.js checks the options and calls:
//   transformSync(code, filename, environment, moduleId, runtime, sourceMap, inputSourceMap)
//   transform(...the same)  -> a Promise, compiled on the runtime's workers
// environment is "server" or "client"; sourceMap 0 (none), 1 (object) or 2
// (inline); inputSourceMap a JSON string or null. The result is a plain
// object: { failed, unchanged, code (absent when unchanged), map (its parts, or
// null: compiler.js builds the map object), fileType, references, diagnostics }.

#include <node_api.h>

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
#include "compiler/compile.h"
#include "js/source_type.h"

namespace rsc {
namespace {

using addon::call_arguments;
using addon::napi_failure;
using addon::to_native_string;
using compiler::CompileOptions;
using compiler::CompileOutput;

// A compile call's inputs, owned: a background compile outlives the call.
struct CompileRequest {
  std::string code;
  js::SourceType type;
  CompileOptions options;
};

Result<CompileRequest> read_request(napi_env env, napi_callback_info info) {
  auto arguments = call_arguments<7>(env, info);
  if (!arguments) return std::move(arguments).error();
  auto& argv = arguments.value();
  CompileRequest request;
  Result<std::string> code = to_native_string(env, argv[0]);
  if (!code) return std::move(code).error();
  request.code = std::move(code).value();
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

// ---- the result object --------------------------------------------------------

class ObjectWriter {
 public:
  explicit ObjectWriter(napi_env env) : env_(env) { check(napi_create_object(env, &object_)); }

  void string(const char* key, std::string_view text) {
    napi_value value = nullptr;
    if (check(napi_create_string_utf8(env_, text.data(), text.size(), &value))) set(key, value);
  }
  void number(const char* key, uint32_t number) {
    napi_value value = nullptr;
    if (check(napi_create_uint32(env_, number, &value))) set(key, value);
  }
  void boolean(const char* key, bool flag) {
    napi_value value = nullptr;
    if (check(napi_get_boolean(env_, flag, &value))) set(key, value);
  }
  void null(const char* key) {
    napi_value value = nullptr;
    if (check(napi_get_null(env_, &value))) set(key, value);
  }
  void set(const char* key, napi_value value) { check(napi_set_named_property(env_, object_, key, value)); }

  Result<napi_value> finish() {
    if (failure_ != napi_ok) return napi_failure(failure_, "Failed to build the compile result");
    return object_;
  }

 private:
  bool check(napi_status status) {
    if (status != napi_ok && failure_ == napi_ok) failure_ = status;
    return status == napi_ok;
  }

  napi_env env_;
  napi_value object_ = nullptr;
  napi_status failure_ = napi_ok;
};

template <class Item, class Write>
Result<napi_value> array_of(napi_env env, const std::vector<Item>& items, Write write) {
  napi_value array = nullptr;
  napi_status status = napi_create_array_with_length(env, items.size(), &array);
  if (status != napi_ok) return napi_failure(status, "Failed to create an array of the compile result");
  for (size_t i = 0; i < items.size(); ++i) {
    ObjectWriter entry(env);
    write(entry, items[i]);
    Result<napi_value> value = entry.finish();
    if (!value) return value;
    status = napi_set_element(env, array, static_cast<uint32_t>(i), value.value());
    if (status != napi_ok) return napi_failure(status, "Failed to fill an array of the compile result");
  }
  return array;
}

std::string_view file_type_name(compiler::FileType type) {
  switch (type) {
    case compiler::FileType::Client: return "Client";
    case compiler::FileType::Server: return "Server";
    case compiler::FileType::Isomorphic: return "Isomorphic";
  }
  return "Isomorphic";
}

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

Result<napi_value> result_object(napi_env env, const PreparedOutput& prepared) {
  const CompileOutput& output = prepared.output;
  ObjectWriter result(env);
  result.boolean("failed", output.failed);
  // An unchanged module's code is the caller's own string: compiler.js takes it.
  result.boolean("unchanged", output.unchanged);
  if (!output.unchanged) {
    napi_value code = nullptr;
    napi_status status = create_text(env, prepared.code, &code);
    if (status != napi_ok) return napi_failure(status, "Failed to convert the compiled code into a JavaScript string");
    result.set("code", code);
  }
  if (output.map) {
    ObjectWriter map(env);
    map.string("mappings", output.map->mappings);
    map.boolean("composed", output.map->composed);
    if (output.map->composed) {
      map.string("sourceRoot", output.map->source_root_json);
      map.string("sources", output.map->sources_json);
      map.string("sourcesContent", output.map->sources_content_json);
      map.string("names", output.map->names_json);
      map.string("ignoreList", output.map->ignore_list_json);
    }
    Result<napi_value> parts = map.finish();
    if (!parts) return parts;
    result.set("map", parts.value());
  } else {
    result.null("map");
  }
  result.string("fileType", file_type_name(output.file_type));

  Result<napi_value> references = array_of(env, output.references, [](ObjectWriter& entry, const compiler::Reference& reference) {
    entry.string("kind", reference.kind == compiler::Reference::Kind::Client ? "client" : "server");
    entry.string("exportName", reference.export_name);
    entry.string("localName", reference.local_name);
    entry.string("id", reference.id);
    entry.number("line", reference.position.line);
    entry.number("column", reference.position.column);
    entry.boolean("inline", reference.inline_function);
  });
  if (!references) return references;
  result.set("references", references.value());

  Result<napi_value> diagnostics =
      array_of(env, output.diagnostics, [](ObjectWriter& entry, const compiler::CompileDiagnostic& diagnostic) {
        entry.string("severity", diagnostic.is_error ? "error" : "warning");
        entry.string("code", diagnostic.code);
        entry.string("message", diagnostic.message);
        entry.number("line", diagnostic.start.line);
        entry.number("column", diagnostic.start.column);
        entry.number("endLine", diagnostic.end.line);
        entry.number("endColumn", diagnostic.end.column);
        entry.number("start", diagnostic.span_start);
        entry.number("end", diagnostic.span_end);
        entry.string("frame", diagnostic.frame);
      });
  if (!diagnostics) return diagnostics;
  result.set("diagnostics", diagnostics.value());
  return result.finish();
}

// ---- the two exports ------------------------------------------------------------

napi_value return_or_throw(napi_env env, Result<napi_value> result) {
  if (result) return result.value();
  addon::throw_error(env, std::move(result).error());
  return nullptr;
}

Result<napi_value> run_transform_sync(napi_env env, napi_callback_info info) {
  Result<CompileRequest> request = read_request(env, info);
  if (!request) return std::move(request).error();
  const CompileRequest& input = request.value();
  // An exception must not leave a Node-API callback (memory running out is
  // the one the compiler can meet): it becomes the call's error.
  try {
    return result_object(env, prepare(compiler::compile_module(input.code, input.type, input.options)));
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
  Result<napi_value> to_js(napi_env env) override { return result_object(env, prepared_); }

 private:
  PreparedOutput prepared_;
};

addon::AsyncValueBody compile_in_background(CompileRequest request) {
  CompileOutput output = compiler::compile_module(request.code, request.type, request.options);
  co_return std::unique_ptr<addon::AsyncValue>(std::make_unique<CompiledValue>(prepare(std::move(output))));
}

Result<napi_value> run_transform(napi_env env, napi_callback_info info) {
  Result<CompileRequest> request = read_request(env, info);
  if (!request) return std::move(request).error();
  return addon::start_async_value_call(env, compile_in_background(std::move(request).value()));
}

napi_value transform(napi_env env, napi_callback_info info) { return return_or_throw(env, run_transform(env, info)); }

Result<napi_value> create_transform_sync(napi_env env) {
  return addon::create_function(env, "transformSync", &transform_sync, "Failed to register function `transformSync`");
}

Result<napi_value> create_transform(napi_env env) {
  return addon::create_function(env, "transform", &transform, "Failed to register function `transform`");
}

const addon::ExportRegistration kTransformSync("transformSync", &create_transform_sync);
const addon::ExportRegistration kTransform("transform", &create_transform);

}  // namespace
}  // namespace rsc

extern "C" NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  rsc::addon::define_exports(env, exports);
  rsc::addon::attach_runtime(env);
  return exports;
}
