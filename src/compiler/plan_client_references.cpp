// The server build of a "use client" module: every export becomes a client
// reference that React serialises by id; nothing of the module's own code
// or imports remains. A proxy called on the server throws, naming the export
// and the file.

#include <string>
#include <unordered_set>

#include "compiler/json_string.h"
#include "compiler/plan.h"

namespace rsc::compiler {
namespace {

std::string misuse_message(std::string_view export_name, std::string_view filename) {
  std::string subject = export_name == "default" ? std::string("the default export") : std::string(export_name) + "()";
  return "Attempted to call " + subject + " of " + std::string(filename) +
         " from the server, but it is a client reference: a \"use client\" module's exports can only be rendered "
         "as components or passed to client components.";
}

}  // namespace

void plan_client_references(const ModuleFacts& facts, Plan& plan) {
  const ModuleExports& exports = facts.exports;
  for (js::Statement* star : exports.export_stars) {
    plan.error("export-star-in-client",
               "`export *` is not allowed in a \"use client\" module: the names it exports are only known at run "
               "time, so no client reference can be made for them. Export each name.",
               star->span, "re-exports unknown names");
  }
  if (plan.has_errors()) return;

  const CompileOptions& options = facts.options;
  std::vector<GeneratedLine> lines;
  // A CommonJS module (or TypeScript's `export =`) gets its names only at
  // run time: one proxy stands for the whole module.
  bool whole_module =
      exports.export_assignment_or_null || (!exports.has_module_syntax && facts.walk.uses_free_module_or_exports);
  if (whole_module) {
    std::string text = "module.exports = require(";
    append_json_string(text, options.runtime + "/server");
    text += ").createClientModuleProxy(";
    append_json_string(text, options.module_id);
    text += ");";
    lines.push_back({std::move(text), 0});
    plan.references.push_back({Reference::Kind::Client, "*", "", options.module_id, 0});
    replace_module(facts, plan, lines);
    return;
  }

  std::string register_name = plan.names.make("registerClientReference");
  lines.push_back({runtime_import(options, "server", {{"registerClientReference", register_name}}), 0});
  std::string module_id = json_string(options.module_id);
  std::unordered_set<std::string_view> exported;
  for (const ModuleExport& entry : exports.exports) {
    // TypeScript lets a name be exported twice (overloads, `export { A, A }`): one reference each.
    if (entry.type_only || !exported.insert(entry.name).second) continue;
    std::string call = register_name + "(function () { throw new Error(" +
                       json_string(misuse_message(entry.name, options.filename)) + "); }, " + module_id + ", " +
                       json_string(entry.name) + ")";
    lines.push_back({export_statement(plan, entry.name, call), entry.span.start});
    plan.references.push_back({Reference::Kind::Client, std::string(entry.name), std::string(entry.local),
                               options.module_id, entry.span.start});
  }
  replace_module(facts, plan, lines);
}

}  // namespace rsc::compiler
