#include "compiler/compile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "compiler/directive_scan.h"
#include "compiler/directives.h"
#include "compiler/input_map.h"
#include "compiler/module_exports.h"
#include "compiler/module_walk.h"
#include "compiler/plan.h"
#include "compiler/render.h"
#include "compiler/source_map.h"
#include "compiler/utf16.h"
#include "js/arena.h"
#include "js/diagnostics/render.h"
#include "js/parser/parser.h"
#include "js/semantic/analyze.h"

namespace rsc::compiler {
namespace {

// A stable code for each early error of the scope analysis, from its message.
std::string_view early_error_code(std::string_view message) {
  if (message.find("has already been declared") != std::string_view::npos) return "redeclaration";
  if (message.starts_with("Duplicated export")) return "duplicate-export";
  if (message.find("is not defined") != std::string_view::npos) return "undeclared-export";
  return "early-error";
}

std::vector<PlannedDiagnostic> coded(std::vector<js::Diagnostic> diagnostics, std::string_view code) {
  std::vector<PlannedDiagnostic> list;
  list.reserve(diagnostics.size());
  for (js::Diagnostic& diagnostic : diagnostics) {
    std::string_view this_code = code.empty() ? early_error_code(diagnostic.message) : code;
    list.push_back({this_code, std::move(diagnostic)});
  }
  return list;
}

// Positions of byte offsets, found by a forward scan from the previous one
// (from the start again when an offset goes back): references come in
// source order and diagnostics are few, so a module costs at most a scan up
// to its last position, eight ASCII bytes at a time where it can.
class PositionCursor {
 public:
  explicit PositionCursor(std::string_view text) : text_(text) {}

  Utf16Position at(uint32_t offset) {
    offset = std::min<uint32_t>(offset, static_cast<uint32_t>(text_.size()));
    if (offset < offset_) *this = PositionCursor(text_);
    while (offset_ < offset) {
      if (offset_ + 8 <= offset && plain_ascii_word(offset_)) {
        offset_ += 8;
        column_ += 8;
        units_ += 8;
        continue;
      }
      size_t terminator = line_terminator_length(text_, offset_);
      if (terminator != 0) {
        ++line_;
        column_ = 0;
        units_ += terminator == 3 ? 1 : static_cast<uint32_t>(terminator);
        offset_ += static_cast<uint32_t>(terminator);
        continue;
      }
      uint32_t units = utf16_units_of_byte(static_cast<unsigned char>(text_[offset_]));
      column_ += units;
      units_ += units;
      ++offset_;
    }
    return {line_, column_, units_};
  }

 private:
  // Eight bytes of ASCII with no CR or LF.
  bool plain_ascii_word(uint32_t at) const {
    uint64_t word;
    std::memcpy(&word, text_.data() + at, sizeof word);
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    auto has_byte = [&](uint64_t byte) {
      uint64_t x = word ^ (kOnes * byte);
      return ((x - kOnes) & ~x & kHighs) != 0;
    };
    return (word & kHighs) == 0 && !has_byte('\n') && !has_byte('\r');
  }

  std::string_view text_;
  uint32_t offset_ = 0;
  uint32_t line_ = 1;
  uint32_t column_ = 0;
  uint32_t units_ = 0;
};

// A module with errors everywhere gets a bounded report, as the parser gives:
// a frame costs a scan of the source up to its line, so thousands of them
// would take time quadratic in the module's size. After this many, one last
// diagnostic says how many more there were.
constexpr size_t kMaxDiagnostics = 100;

void cap_diagnostics(std::vector<PlannedDiagnostic>& planned) {
  if (planned.size() <= kMaxDiagnostics) return;
  bool more_errors = false;
  for (size_t i = kMaxDiagnostics; i < planned.size(); ++i) {
    more_errors = more_errors || planned[i].diagnostic.severity == js::Severity::Error;
  }
  js::Diagnostic last;
  last.severity = more_errors ? js::Severity::Error : js::Severity::Warning;
  last.message = "Too many problems: " + std::to_string(planned.size() - kMaxDiagnostics) + " more are not reported";
  js::Span span = planned[kMaxDiagnostics - 1].diagnostic.labels.empty()
                      ? js::Span{}
                      : planned[kMaxDiagnostics - 1].diagnostic.labels.front().span;
  last.labels.push_back(js::Label{span, "the last one reported"});
  planned.resize(kMaxDiagnostics);
  planned.push_back({"too-many-problems", std::move(last)});
}

// Diagnostics as data: positions in UTF-16, a plain code frame.
void add_diagnostics(CompileOutput& output, std::string_view source, PositionCursor& positions,
                     std::vector<PlannedDiagnostic>& planned) {
  cap_diagnostics(planned);
  for (PlannedDiagnostic& entry : planned) {
    const js::Diagnostic& diagnostic = entry.diagnostic;
    js::Span span = diagnostic.labels.empty() ? js::Span{} : diagnostic.labels.front().span;
    Utf16Position start = positions.at(span.start);
    Utf16Position end = positions.at(span.end);
    CompileDiagnostic out;
    out.is_error = diagnostic.severity == js::Severity::Error;
    out.code = std::string(entry.code);
    out.message = diagnostic.message;
    out.start = {start.line, start.column};
    out.end = {end.line, end.column};
    out.span_start = start.offset;
    out.span_end = end.offset;
    out.frame = js::render_report(diagnostic, source, false);
    if (out.is_error) output.failed = true;
    output.diagnostics.push_back(std::move(out));
  }
}

// The imports of "client-only" and "server-only", which mark a module's side
// as its directives do.
struct SideImports {
  const js::Statement* client_only = nullptr;
  const js::Statement* server_only = nullptr;
};

SideImports side_imports(const js::Program& program) {
  SideImports found;
  for (const js::Statement* statement : program.body) {
    if (const auto* import = statement->try_as<js::ImportDeclaration>()) {
      if (import->source->value == "client-only" && !found.client_only) found.client_only = statement;
      if (import->source->value == "server-only" && !found.server_only) found.server_only = statement;
    }
  }
  return found;
}

// As validate classifies: a module marked as both is client code.
FileType file_type_of(const SideImports& imports, bool use_client, bool use_server) {
  if (use_client || imports.client_only) return FileType::Client;
  if (use_server || imports.server_only) return FileType::Server;
  return FileType::Isomorphic;
}

// A module marked for both sides, by a directive and an import or by two
// imports, fails in one of its builds when it loads.
void check_side_imports(const ModuleFacts& facts, const SideImports& imports, Plan& plan) {
  const js::Statement* conflict = nullptr;
  std::string message;
  if ((facts.use_client || imports.client_only) && imports.server_only) {
    conflict = imports.server_only;
    message =
        "A module marked as client code (\"use client\" or an import of \"client-only\") cannot import "
        "\"server-only\".";
  } else if (facts.use_server && imports.client_only) {
    conflict = imports.client_only;
    message = "A \"use server\" module cannot import \"client-only\".";
  }
  if (conflict) plan.error("client-server-conflict", std::move(message), conflict->span, "marks the other side");
}

void plan_module(const ModuleFacts& facts, const SideImports& imports, Plan& plan) {
  if (facts.use_client && facts.use_server) {
    plan.error("both-directives", "A module cannot be both \"use client\" and \"use server\".",
               facts.program.directives[0]->span, "the module's directives");
    return;
  }
  check_side_imports(facts, imports, plan);
  check_inline_functions(facts, plan);
  if (facts.use_server) check_server_exports(facts, plan);
  if (facts.options.environment == Environment::Server) {
    if (facts.use_client) {
      plan_client_references(facts, plan);
    } else {
      plan_server_functions(facts, plan);
    }
  } else if (facts.use_server) {
    plan_server_stubs(facts, plan);
  }
}

void reserve_module_names(Plan& plan, const js::SemanticModel& model, const ModuleWalk& walk,
                          const ModuleExports& exports) {
  for (const js::Symbol& symbol : model.symbols) plan.names.reserve(symbol.name);
  for (std::string_view name : walk.prefixed_names) plan.names.reserve(name);
  for (const ModuleExport& entry : exports.exports) plan.names.reserve(entry.name);
}

void render(CompileOutput& output, std::string_view source, const EditList& edits, const CompileOptions& options,
            std::vector<PlannedDiagnostic>& problems) {
  if (options.source_map == SourceMapMode::None) {
    if (edits.empty()) {
      output.unchanged = true;
    } else {
      output.code = render_code(source, edits);
    }
    return;
  }
  std::optional<InputMap> input_map;
  if (options.input_source_map) {
    Result<InputMap> decoded = InputMap::decode(*options.input_source_map);
    if (!decoded) {
      js::Diagnostic diagnostic;
      diagnostic.message = "The input source map cannot be read: " + decoded.error().reason;
      problems.push_back({"input-source-map", std::move(diagnostic)});
      return;
    }
    input_map.emplace(std::move(decoded).value());
  }
  const InputMap* input = input_map ? &*input_map : nullptr;
  // Unchanged text goes back as the caller's own string, unless the map's
  // comment is appended to it.
  Rendered rendered;
  if (edits.empty() && options.source_map == SourceMapMode::Object) {
    output.unchanged = true;
    rendered.mappings = render_unchanged_mappings(source, input);
  } else {
    rendered = render_with_map(source, edits, input);
    output.code = std::move(rendered.code);
  }
  if (options.source_map == SourceMapMode::Inline) {
    SourceMapFields fields;
    fields.file = options.filename;
    fields.source_name = options.filename;
    fields.source_text = source;
    append_inline_source_map(output.code, source_map_json(rendered.mappings, fields, input));
  }
  CompileOutput::MapParts parts;
  parts.mappings = std::move(rendered.mappings);
  if (input) {
    parts.composed = true;
    parts.source_root_json = input->source_root_json();
    parts.sources_json = input->sources_json();
    parts.sources_content_json = input->sources_content_json();
    parts.names_json = input->names_json();
    parts.ignore_list_json = input->ignore_list_json();
  }
  output.map = std::move(parts);
}

// Parses, analyses and plans. The tree is gone when this returns (the plan
// holds offsets and its own text), so the output is rendered in the memory
// the tree took.
Plan plan_source(std::string_view source, js::SourceType type, const CompileOptions& options, FileType& file_type) {
  Plan plan;
  js::Arena arena;
  js::ParseResult parsed = js::parse(arena, source, type);
  if (!parsed.diagnostics.empty()) {
    plan.diagnostics = coded(std::move(parsed.diagnostics), "syntax");
    return plan;
  }
  js::Program& program = *parsed.program;
  js::SemanticResult semantic = js::analyze(program, source, type);
  if (!semantic.diagnostics.empty()) {
    plan.diagnostics = coded(std::move(semantic.diagnostics), "");
    return plan;
  }

  bool use_client = has_directive(program.directives, kUseClient);
  bool use_server = has_directive(program.directives, kUseServer);
  SideImports imports = side_imports(program);
  file_type = file_type_of(imports, use_client, use_server);
  if (type.is_definition()) return plan;

  ModuleExports exports = list_exports(program);
  ModuleWalk walk(semantic.model, source);
  // The walk finds inline server functions, names that use the generated
  // prefix, and the free `module` / `exports` of a CommonJS client module;
  // a module where none can be is not walked.
  bool needs_walk = may_have_inline_server_function(source) ||
                    source.find(kGeneratedPrefix) != std::string_view::npos ||
                    ((use_client || use_server) && !exports.has_module_syntax);
  if (needs_walk) walk.walk(program);
  if (walk.stack_exhausted()) {
    plan.error("nesting", "The module is nested too deeply to be compiled.", program.span);
    return plan;
  }
  // Server functions are registered and stubbed with import and export
  // statements, which would make a CommonJS module an ES module where
  // `exports` is undefined; left as it is, nothing could reach them.
  bool common_js = !exports.has_module_syntax && walk.uses_free_module_or_exports;
  if (common_js && !use_client && (use_server || !walk.functions.empty())) {
    js::Span place = walk.functions.empty() ? program.directives[0]->span : walk.functions[0].node->span;
    plan.error("commonjs-server-functions",
               "Server functions need an ES module: this module is CommonJS (it uses `module` or `exports`), so its "
               "functions cannot be registered or called from the client. Export them with `export`.",
               place, "in a CommonJS module");
    return plan;
  }
  reserve_module_names(plan, semantic.model, walk, exports);
  std::optional<ModuleIndex> index;
  if (use_server || !walk.functions.empty()) index.emplace(program, exports);
  ModuleFacts facts{source, program, options, exports, index ? &*index : nullptr, walk, use_client, use_server};
  plan_module(facts, imports, plan);
  if (!plan.has_errors() && !plan.edits.finish()) {
    plan.error("internal", "The compiler planned overlapping edits; please report this module.", program.span);
  }
  return plan;
}

}  // namespace

CompileOutput compile_module(std::string_view source, js::SourceType type, const CompileOptions& options) {
  CompileOutput output;
  Plan plan = plan_source(source, type, options, output.file_type);
  if (!plan.has_errors()) render(output, source, plan.edits, options, plan.diagnostics);
  PositionCursor positions(source);
  add_diagnostics(output, source, positions, plan.diagnostics);
  if (output.failed) {
    output.code.clear();
    output.map.reset();
    output.unchanged = false;
    return output;
  }

  std::stable_sort(plan.references.begin(), plan.references.end(),
                   [](const PlannedReference& a, const PlannedReference& b) { return a.offset < b.offset; });
  output.references.reserve(plan.references.size());
  for (PlannedReference& planned : plan.references) {
    Utf16Position position = positions.at(planned.offset);
    output.references.push_back(Reference{planned.kind,
                                          std::move(planned.export_name),
                                          std::move(planned.local_name),
                                          std::move(planned.id),
                                          {position.line, position.column},
                                          planned.inline_function});
  }
  return output;
}

}  // namespace rsc::compiler
