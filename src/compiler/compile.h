#pragma once
// The boundary compiler: one module in, the module rewritten for one build
// (the react-server build or the client build) out, with the references it
// made and its diagnostics as data. Runs on any thread; prints nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "js/source_type.h"

namespace rsc::compiler {

enum class Environment : uint8_t { Server, Client };
enum class SourceMapMode : uint8_t { None, Object, Inline };

struct CompileOptions {
  std::string filename;   // chooses the language; the map's source
  std::string module_id;  // the id references carry
  Environment environment = Environment::Server;
  std::string runtime;  // generated imports use runtime + "/server" or "/client"
  SourceMapMode source_map = SourceMapMode::None;
  std::optional<std::string> input_source_map;  // a previous loader's map, JSON
};

enum class FileType : uint8_t { Client, Server, Isomorphic };

// Positions are 1-based lines and 0-based columns in UTF-16 code units, as
// JavaScript counts them.
struct Position {
  uint32_t line = 1;
  uint32_t column = 0;
};

struct Reference {
  enum class Kind : uint8_t { Client, Server };
  Kind kind;
  std::string export_name;  // "*" for a CommonJS module proxy
  std::string local_name;   // empty when the export has no local binding
  std::string id;           // client: the module id; server: module id # export name
  Position position;        // of the declaration in the input
  bool inline_function;     // a hoisted inline server function
};

struct CompileDiagnostic {
  bool is_error = true;
  std::string code;  // 'syntax', 'both-directives', ...
  std::string message;
  Position start;
  Position end;
  uint32_t span_start = 0;  // UTF-16 offsets into the input
  uint32_t span_end = 0;
  std::string frame;  // the plain-text code frame
};

struct CompileOutput {
  bool failed = false;     // some diagnostic is an error; code and map are then empty
  bool unchanged = false;  // the code is the input itself (then `code` is empty)
  std::string code;
  // The source map, when asked for, in parts, so the caller can build the
  // map object without reading JSON: its "mappings", and when it was composed
  // with an input map, that map's members as JSON text (empty when absent).
  // Without an input map the map's one source is the filename with the input
  // as its content.
  struct MapParts {
    std::string mappings;
    bool composed = false;
    std::string source_root_json, sources_json, sources_content_json, names_json, ignore_list_json;
  };
  std::optional<MapParts> map;
  FileType file_type = FileType::Isomorphic;
  std::vector<Reference> references;
  std::vector<CompileDiagnostic> diagnostics;
};

// `type` comes from options.filename (the caller checked that it names one).
CompileOutput compile_module(std::string_view source, js::SourceType type, const CompileOptions& options);

}  // namespace rsc::compiler
