// The client build of a "use server" module: each exported action becomes a
// stub that calls the server by the action's id. No other code and no
// import of the module remains, so nothing of the server side ships.

#include <string>
#include <unordered_set>

#include "compiler/json_string.h"
#include "compiler/plan.h"

namespace rsc::compiler {

void plan_server_stubs(const ModuleFacts& facts, Plan& plan) {
  if (plan.has_errors()) return;
  const CompileOptions& options = facts.options;
  std::string create_name = plan.names.make("createServerReference");
  std::string call_name = plan.names.make("callServer");
  std::vector<GeneratedLine> lines;
  lines.push_back(
      {runtime_import(options, "client", {{"createServerReference", create_name}, {"callServer", call_name}}), 0});
  std::unordered_set<std::string_view> exported;
  for (const ModuleExport& entry : facts.exports.exports) {
    // TypeScript lets a name be exported twice (overloads, `export { A, A }`): one reference each.
    if (entry.type_only || !exported.insert(entry.name).second) continue;
    std::string id = options.module_id + "#" + std::string(facts.index->registered_name(entry));
    std::string call = create_name + "(" + json_string(id) + ", " + call_name + ")";
    lines.push_back({export_statement(plan, entry.name, call), entry.span.start});
    plan.references.push_back(
        {Reference::Kind::Server, std::string(entry.name), std::string(entry.local), std::move(id), entry.span.start});
  }
  replace_module(facts, plan, lines);
}

}  // namespace rsc::compiler
