// compile_module on every input that reaches it through a call (valid
// UTF-8), for each source type, in both environments, without a source map
// and with one. Bits 3-4 of the control byte choose the map: an object, the
// inline comment, or an object composed with an identity input map. Findings:
// - a compile that planned overlapping edits (the "internal" diagnostic);
// - a compile that succeeded with code that does not parse again, or does
//   not pass the scope analysis, as the same source type;
// - code that differs with and without a map, or references that differ;
// - a module with no directive that is changed at all;
// - a reference whose id is not the module id (client) or id#name (server);
// - a map segment out of order or outside the output or the input;
// - a diagnostic or reference position outside the input.
// A hang is a finding through libFuzzer's -timeout.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile.h"
#include "compiler/utf16.h"
#include "fuzz_input.h"
#include "js/arena.h"
#include "js/parser/parser.h"
#include "js/semantic/analyze.h"

namespace rsc::fuzz {
namespace {

using compiler::CompileOptions;
using compiler::CompileOutput;
using compiler::Environment;
using compiler::SourceMapMode;

// The lines of a text as source maps count them, each as its UTF-16 length.
std::vector<uint32_t> line_lengths(std::string_view text) {
  std::vector<uint32_t> lengths{0};
  for (size_t i = 0; i < text.size();) {
    size_t terminator = compiler::line_terminator_length(text, i);
    if (terminator == 0) {
      lengths.back() += compiler::utf16_units_of_byte(static_cast<unsigned char>(text[i]));
      ++i;
    } else {
      lengths.push_back(0);
      i += terminator;
    }
  }
  return lengths;
}

// A map of `source` onto itself, one segment at the start of each line, as a
// previous loader that changed nothing would write it.
std::string identity_map(std::string_view source) {
  std::string map = R"({"version":3,"sources":["original.js"],"names":[],"mappings":"AAAA)";
  size_t lines = line_lengths(source).size();
  for (size_t i = 1; i < lines; ++i) map += ";AACA";
  map += "\"}";
  return map;
}

int base64_digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Checks every segment of `mappings`: fields well formed, generated columns
// increasing within a line and inside the output line, original positions
// inside the input (which is also the identity map's one source), and with
// `identity` each segment at its own position.
void check_mappings(std::string_view mappings, std::string_view output, std::string_view source, bool identity,
                    std::string_view context) {
  std::vector<uint32_t> output_lines = line_lengths(output);
  std::vector<uint32_t> source_lines = line_lengths(source);
  size_t line = 0;
  int64_t fields[5] = {0, 0, 0, 0, 0};  // running values; the column resets each line
  int64_t previous_column = -1;
  size_t at = 0;
  while (at < mappings.size()) {
    if (mappings[at] == ';') {
      ++line;
      fields[0] = 0;
      previous_column = -1;
      ++at;
      continue;
    }
    if (mappings[at] == ',') {
      ++at;
      continue;
    }
    int count = 0;
    while (at < mappings.size() && mappings[at] != ',' && mappings[at] != ';') {
      int64_t value = 0;
      int shift = 0;
      bool more = true;
      while (more) {
        if (at >= mappings.size()) report_finding("a mapping ends inside a number", context);
        int digit = base64_digit(mappings[at++]);
        if (digit < 0 || shift > 40) report_finding("a mapping holds a bad digit", context);
        more = (digit & 32) != 0;
        value |= int64_t(digit & 31) << shift;
        shift += 5;
      }
      int64_t delta = (value & 1) ? -(value >> 1) : (value >> 1);
      if (count >= 5) report_finding("a segment with more than five fields", context);
      fields[count++] += delta;
    }
    if (count != 1 && count != 4 && count != 5) report_finding("a segment with a bad field count", context);
    if (line >= output_lines.size()) report_finding("a segment on a line past the output", context);
    if (fields[0] <= previous_column) report_finding("segments out of order on a line", context);
    if (fields[0] > output_lines[line]) report_finding("a segment past the end of its output line", context);
    previous_column = fields[0];
    if (count >= 4) {
      if (fields[1] != 0) report_finding("a segment names a source that is not there", context);
      if (fields[2] < 0 || fields[2] >= int64_t(source_lines.size()))
        report_finding("a segment maps to a line outside the input", context);
      if (fields[3] < 0 || fields[3] > source_lines[fields[2]])
        report_finding("a segment maps past the end of its input line", context);
    }
    if (count == 5 && fields[4] < 0) report_finding("a segment names a name that is not there", context);
    if (identity && (count < 4 || fields[2] != int64_t(line) || fields[3] != fields[0]))
      report_finding("the map of an unchanged module is not the identity", context);
  }
}

void check_positions(const CompileOutput& output, std::string_view source, std::string_view context) {
  std::vector<uint32_t> lines = line_lengths(source);
  uint32_t units = compiler::utf16_length(source);
  auto inside = [&](compiler::Position position) {
    return position.line >= 1 && position.line <= lines.size() && position.column <= lines[position.line - 1];
  };
  for (const compiler::CompileDiagnostic& diagnostic : output.diagnostics) {
    if (diagnostic.code == "internal") report_finding("the compiler planned overlapping edits", context);
    if (diagnostic.span_start > diagnostic.span_end || diagnostic.span_end > units || !inside(diagnostic.start) ||
        !inside(diagnostic.end))
      report_finding("a diagnostic outside the input", context);
  }
  for (const compiler::Reference& reference : output.references) {
    if (!inside(reference.position)) report_finding("a reference outside the input", context);
  }
}

// Client references carry the module id, server references the module id,
// '#' and a name. The name may be empty: `export { f as "" }` is a valid
// export name.
void check_references(const CompileOutput& output, std::string_view module_id, std::string_view context) {
  for (const compiler::Reference& reference : output.references) {
    bool client = reference.kind == compiler::Reference::Kind::Client;
    bool well_formed = client ? reference.id == module_id
                              : reference.id.size() > module_id.size() && reference.id.starts_with(module_id) &&
                                    reference.id[module_id.size()] == '#';
    if (!well_formed) report_finding("a reference with a malformed id", context);
  }
}

bool same_references(const CompileOutput& a, const CompileOutput& b) {
  if (a.references.size() != b.references.size() || a.failed != b.failed) return false;
  for (size_t i = 0; i < a.references.size(); ++i) {
    const compiler::Reference& x = a.references[i];
    const compiler::Reference& y = b.references[i];
    if (x.kind != y.kind || x.export_name != y.export_name || x.local_name != y.local_name || x.id != y.id ||
        x.position.line != y.position.line || x.position.column != y.position.column ||
        x.inline_function != y.inline_function)
      return false;
  }
  return true;
}

// Generated code that a bundler would refuse.
void check_reparses(std::string_view code, js::SourceType type, std::string_view context) {
  js::Arena arena;
  js::ParseResult reparsed = js::parse(arena, code, type);
  if (!reparsed.diagnostics.empty())
    report_finding("the compiled code does not parse", std::string(context) + "\n-- output:\n" + std::string(code) +
                                                           "\n-- " + reparsed.diagnostics[0].message);
  js::SemanticResult semantic = js::analyze(*reparsed.program, code, type);
  if (!semantic.diagnostics.empty())
    report_finding("the compiled code has an early error", std::string(context) + "\n-- output:\n" + std::string(code) +
                                                               "\n-- " + semantic.diagnostics[0].message);
}

void check_environment(const FuzzInput& input, Environment environment) {
  CompileOptions options;
  options.filename = std::string(input.file_name);
  options.module_id = "app/module";
  options.environment = environment;
  options.runtime = "rsc-boundary/runtime";
  std::string context = std::string(input.file_name) + (environment == Environment::Server ? ", server" : ", client");

  CompileOutput plain = compile_module(input.source, input.type, options);
  check_positions(plain, input.source, context);
  check_references(plain, options.module_id, context);
  std::string_view code = plain.unchanged ? input.source : std::string_view(plain.code);
  if (!plain.failed) check_reparses(code, input.type, context);
  // With no directive (no "use" anywhere, escaped forms included) nothing is
  // rewritten.
  if (!plain.failed && code != input.source && input.source.find("use") == std::string_view::npos &&
      input.source.find('\\') == std::string_view::npos)
    report_finding("a module without a directive was changed", context + "\n-- output:\n" + std::string(code));

  int map_choice = input.target_bits & 3;
  options.source_map = map_choice == 1 ? SourceMapMode::Inline : SourceMapMode::Object;
  if (map_choice >= 2) options.input_source_map = identity_map(input.source);
  context += map_choice == 1 ? ", inline map" : map_choice >= 2 ? ", input map" : ", map";
  CompileOutput mapped = compile_module(input.source, input.type, options);
  check_positions(mapped, input.source, context);
  if (!same_references(plain, mapped)) report_finding("a source map changes the references", context);
  if (plain.failed) return;
  if (!mapped.map) report_finding("no map although one was asked for", context);
  std::string_view full_mapped_code = mapped.unchanged ? input.source : std::string_view(mapped.code);
  std::string_view mapped_code = full_mapped_code;
  if (map_choice == 1) {
    size_t comment = mapped_code.rfind("//# sourceMappingURL=");
    if (comment == std::string_view::npos) report_finding("no inline map comment", context);
    mapped_code = mapped_code.substr(0, comment);
    if (code.size() + 1 == mapped_code.size() && mapped_code.back() == '\n') mapped_code.remove_suffix(1);
  }
  if (mapped_code != code)
    report_finding("a source map changes the code", context + "\n-- with:\n" + std::string(full_mapped_code));
  // Without an input map, an unchanged module maps each position to itself.
  bool identity = map_choice < 2 && code == input.source;
  check_mappings(mapped.map->mappings, full_mapped_code, input.source, identity, context);
}

}  // namespace
}  // namespace rsc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rsc;
  fuzz::FuzzInput input;
  if (!fuzz::read_fuzz_input(data, size, input) || !fuzz::is_utf8(input.source)) return 0;
  // Both environments for every input: bit 2 (isServer) is not needed.
  fuzz::check_environment(input, compiler::Environment::Server);
  fuzz::check_environment(input, compiler::Environment::Client);
  return 0;
}
