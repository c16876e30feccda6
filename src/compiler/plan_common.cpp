/*
 * Turns what the planners decide into source text. Statements are built as plain strings first,
 * and reach the plan's edits only when finished lines replace the whole source; the insertion
 * point is just computed, leaving the edit to the caller.
 */
#include <string>

#include "compiler/json_string.h"
#include "compiler/plan.h"
#include "transform/identifier_name.h"

namespace rsc::compiler {

TopInsertion top_insertion(const ModuleFacts& facts) {
  const js::Program& program = facts.program;
  if (!program.directives.empty()) {
    uint32_t end = program.directives.back()->span.end;
    // A directive that ends without a semicolon gets one here, so that the generated code can't
    // run on from it as one statement.
    return {end, facts.source[end - 1] == ';' ? std::string_view(" ") : std::string_view("; "), ""};
  }
  if (program.hashbang_or_null) {
    // At the start of the line after the hashbang.
    size_t line_end = facts.source.find('\n', program.hashbang_or_null->span.end);
    // The hashbang is the last line and has no newline, so the code brings its own; otherwise it
    // would become part of the hashbang.
    if (line_end == std::string_view::npos) return {static_cast<uint32_t>(facts.source.size()), "\n", ""};
    return {static_cast<uint32_t>(line_end + 1), "", " "};
  }
  return {0, "", " "};
}

std::string runtime_import(const CompileOptions& options, std::string_view side,
                           const std::vector<ImportedName>& names) {
  std::string text = "import { ";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += ", ";
    text += names[i].imported;
    text += " as ";
    text += names[i].local;
  }
  text += " } from ";
  append_json_string(text, options.runtime + "/" + std::string(side));
  text += ";";
  return text;
}

void replace_module(const ModuleFacts& facts, Plan& plan, const std::vector<GeneratedLine>& lines) {
  plan.edits.begin_edit(0, static_cast<uint32_t>(facts.source.size()));
  for (const GeneratedLine& line : lines) {
    plan.edits.add_text(line.text, line.origin);
    plan.edits.add_unmapped_text("\n");
  }
}

std::string export_statement(Plan& plan, std::string_view name, std::string_view value) {
  if (name == "default") return "export default " + std::string(value) + ";";
  if (transform::is_bindable_identifier(name))
    return "export const " + std::string(name) + " = " + std::string(value) + ";";
  // A string name such as "a-b" can't be declared, so a generated local holds the value and is
  // exported under the quoted name.
  std::string local = plan.names.make("export");
  return "const " + local + " = " + std::string(value) + "; export { " + local + " as " + json_string(name) + " };";
}

}  // namespace rsc::compiler
