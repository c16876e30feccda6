// The server build of every module that is not "use client":
// - a "use server" module keeps its code; each export is registered as a
//   server reference under its export name, where it is defined;
// - an inline "use server" function at module level is registered where it
//   stands (under its export name, or a generated one that is exported);
// - one inside a function moves to module level as an exported function
//   under a generated name, and where it stood a reference takes its place,
//   bound to the values it captures, sealed by the runtime.
// Function declarations are registered at the top (they are hoisted), so a
// reference exists before any of the module's own code runs.

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "compiler/json_string.h"
#include "compiler/plan.h"
#include "compiler/text_scan.h"

namespace rsc::compiler {
namespace {

class ServerFunctionPlanner {
 public:
  ServerFunctionPlanner(const ModuleFacts& facts, Plan& plan) : facts_(facts), plan_(plan) {}

  void run() {
    find_in_place_functions();
    if (facts_.use_server) {
      for (const ModuleExport& entry : facts_.exports.exports) {
        if (!entry.type_only) plan_export(entry, judge_export(facts_, entry));
      }
    } else if (!in_place_.empty()) {
      // Only the exports that are inline server functions themselves.
      for (const ModuleExport& entry : facts_.exports.exports) {
        if (entry.type_only) continue;
        ExportVerdict verdict = judge_export(facts_, entry);
        if (verdict.function_or_null && in_place_index(verdict.function_or_null) != kNoInlineFunction) {
          plan_export(entry, verdict);
        }
      }
    }
    plan_unexported_in_place();
    plan_hoisted();
    emit();
  }

 private:
  struct InPlace {
    uint32_t index;          // into walk.functions
    std::string_view local;  // empty for an anonymous default export
    bool handled = false;    // registered as an export
  };

  // ---- module-level functions ----------------------------------------------

  // The module-level inline functions that can stay where they are: a
  // function declaration, a variable's initializer, the default export.
  void find_in_place_functions() {
    const std::vector<InlineServerFunction>& functions = facts_.walk.functions;
    hoisted_.assign(functions.size(), false);
    for (uint32_t i = 0; i < functions.size(); ++i) {
      const InlineServerFunction& function = functions[i];
      if (!function.async || function.method) continue;
      if (!function.module_level) {
        hoisted_[i] = true;
        continue;
      }
      std::string_view local;
      if (stays_in_place(function, local)) {
        in_place_by_node_.emplace(function.node, static_cast<uint32_t>(in_place_.size()));
        in_place_.push_back({i, local});
      } else {
        hoisted_[i] = true;
      }
    }
  }

  static bool stays_in_place(const InlineServerFunction& function, std::string_view& local) {
    js::Node* declaration = function.top_statement;
    if (auto* named = declaration->try_as<js::ExportNamedDeclaration>()) declaration = named->declaration_or_null;
    if (auto* fallback = declaration ? declaration->try_as<js::ExportDefaultDeclaration>() : nullptr) {
      if (unwrap_expression(fallback->declaration) != function.node) return false;
      if (auto* declared = function.node->try_as<js::FunctionDeclaration>(); declared && declared->id_or_null) {
        local = declared->id_or_null->name;
      }
      return true;
    }
    if (!declaration) return false;
    if (declaration == function.node) {
      local = function.node->as<js::FunctionDeclaration>()->id_or_null->name;
      return true;
    }
    if (auto* variables = declaration->try_as<js::VariableDeclaration>()) {
      for (js::VariableDeclarator* declarator : variables->declarations) {
        auto* name = declarator->id->try_as<js::BindingIdentifier>();
        if (name && declarator->init_or_null && unwrap_expression(declarator->init_or_null) == function.node) {
          local = name->name;
          return true;
        }
      }
    }
    return false;
  }

  uint32_t in_place_index(const js::Node* node) const {
    auto found = in_place_by_node_.find(node);
    return found == in_place_by_node_.end() ? kNoInlineFunction : found->second;
  }

  void mark_handled(const js::Node* function_or_null) {
    if (!function_or_null) return;
    uint32_t i = in_place_index(function_or_null);
    if (i != kNoInlineFunction) in_place_[i].handled = true;
  }

  // ---- exports ------------------------------------------------------------------

  void plan_export(const ModuleExport& entry, const ExportVerdict& verdict) {
    if (verdict.value == ExportVerdict::Value::NotAction) return;  // reported by check_server_exports
    // TypeScript lets a name be exported twice (overloads, `export { A, A }`): one reference.
    if (!exported_.insert(entry.name).second) return;
    mark_handled(verdict.function_or_null);
    std::string id = facts_.options.module_id + "#" + std::string(facts_.index->registered_name(entry));
    plan_.references.push_back(
        {Reference::Kind::Server, std::string(entry.name), std::string(entry.local), id, entry.span.start});
    switch (entry.form) {
      case ModuleExport::Form::FunctionDeclaration:
      case ModuleExport::Form::Variable:
      case ModuleExport::Form::Local: register_local(entry.local, entry.name); break;
      case ModuleExport::Form::DefaultFunction: wrap_default(entry.value_or_null->span, true); break;
      case ModuleExport::Form::DefaultExpression: wrap_default(entry.value_or_null->span, false); break;
      case ModuleExport::Form::ReExport:  // registered by the module that defines it
      case ModuleExport::Form::Class:
      case ModuleExport::Form::OtherValue: break;
    }
  }

  // Registers a module-level name once, where its value is defined. An
  // import is registered by its own module, so it is left alone.
  void register_local(std::string_view local, std::string_view export_name) {
    if (!registered_.insert(local).second) return;
    LocalDeclaration declaration = facts_.index->find(local);
    std::string call = registration(local, export_name);
    switch (declaration.form) {
      case LocalDeclaration::Form::Function: top_code_ += " " + call; break;
      case LocalDeclaration::Form::Variable:
        // `export let x;` gets its value later, if at all: registered once the
        // module's own code has run.
        if (declaration.initialized) {
          after_statement(declaration.statement, call);
        } else {
          end_code_ += "\n" + call;
        }
        break;
      default: break;
    }
  }

  std::string registration(std::string_view local, std::string_view export_name) {
    return register_name() + "(" + std::string(local) + ", " + json_string(facts_.options.module_id) + ", " +
           json_string(export_name) + ");";
  }

  void after_statement(js::Statement* statement, const std::string& call) {
    auto [pending, added] = after_statement_index_.emplace(statement, after_statements_.size());
    if (!added) {
      after_statements_[pending->second].second += " " + call;
      return;
    }
    uint32_t end = statement->span.end;
    std::string text = facts_.source[end - 1] == ';' ? " " : "; ";
    after_statements_.push_back({statement, text + call});
  }

  // `export default <value>` -> `export default $$rsc_register(<value>, id, "default")`.
  void wrap_default(js::Span value, bool was_declaration) {
    plan_.edits.insert(value.start, register_name() + "(");
    plan_.edits.insert(value.end,
                       ", " + json_string(facts_.options.module_id) + ", \"default\")" + (was_declaration ? ";" : ""));
  }

  void plan_unexported_in_place() {
    for (InPlace& function : in_place_) {
      if (function.handled || function.local.empty()) continue;
      std::string name = plan_.names.make("action_" + std::to_string(action_count_++));
      top_code_ += " export { " + std::string(function.local) + " as " + name + " };";
      register_local(function.local, name);
      const InlineServerFunction& inline_function = facts_.walk.functions[function.index];
      plan_.references.push_back({Reference::Kind::Server, name, std::string(function.local),
                                  facts_.options.module_id + "#" + name, inline_function.node->span.start, true});
    }
  }

  // ---- hoisted functions ------------------------------------------------------

  struct Hoisted {
    std::string name;
    std::string action_id;
    uint32_t parent;                 // the nearest hoisted function around it, or kNoInlineFunction
    std::vector<uint32_t> children;  // the hoisted functions it is the parent of, in source order
    size_t next_child = 0;           // the first child that the copies of its text have not passed
    uint32_t use_start = 0;          // where the text that its use site replaces starts
    bool declaration = false;        // a named function declaration, bound by plan_declaration_bindings
    std::string binding;             // then what its use site says, before its line breaks
  };

  void plan_hoisted() {
    const std::vector<InlineServerFunction>& functions = facts_.walk.functions;
    hoisted_info_.resize(functions.size());
    for (uint32_t i = 0; i < functions.size(); ++i) {
      if (!hoisted_[i]) continue;
      Hoisted& info = hoisted_info_[i];
      info.use_start = functions[i].node->span.start;
      info.name = plan_.names.make("action_" + std::to_string(action_count_++));
      info.action_id = facts_.options.module_id + "#" + info.name;
      info.parent = functions[i].parent;
      while (info.parent != kNoInlineFunction && !hoisted_[info.parent]) info.parent = functions[info.parent].parent;
      if (info.parent != kNoInlineFunction) hoisted_info_[info.parent].children.push_back(i);
      top_code_ += " " + registration(info.name, info.name);
      if (!functions[i].captured.empty()) needs_sealing_ = true;
      plan_.references.push_back(
          {Reference::Kind::Server, info.name, info.name, info.action_id, functions[i].node->span.start, true});
    }
    plan_declaration_bindings();
    // The walk meets a call's arguments before its callee, so functions of
    // one parent can come out of source order; their copies need it.
    for (Hoisted& info : hoisted_info_) {
      std::sort(info.children.begin(), info.children.end(),
                [&](uint32_t a, uint32_t b) { return functions[a].node->span.start < functions[b].node->span.start; });
    }
    uint32_t end = static_cast<uint32_t>(facts_.source.size());
    for (uint32_t i = 0; i < functions.size(); ++i) {
      if (!hoisted_[i]) continue;
      if (hoisted_info_[i].parent == kNoInlineFunction) {
        plan_.edits.begin_edit(hoisted_info_[i].use_start, functions[i].node->span.end);
        add_use_site(i);
      }
      plan_.edits.begin_edit(end, end);
      add_hoisted_function(i);
    }
  }

  // What takes the function's place: a reference, bound to the sealed
  // captured values; a declaration's binding (plan_declaration_bindings).
  // The line breaks of the function follow, so the lines after it keep their
  // numbers. In an expression they stand inside parentheses: after the
  // expression they could end it before a TypeScript `as`, `satisfies` or
  // `!` that follows.
  void add_use_site(uint32_t i) {
    const InlineServerFunction& function = facts_.walk.functions[i];
    const Hoisted& info = hoisted_info_[i];
    js::Span span{info.use_start, function.node->span.end};
    std::string line_breaks(line_breaks_in(span), '\n');
    std::string text;
    if (info.declaration) {
      text = info.binding + line_breaks;
    } else if (!function.captured.empty()) {
      text = reference_to(i);
      text.insert(text.size() - 1, line_breaks);  // before the closing parenthesis of the bind call
    } else if (!line_breaks.empty()) {
      text = "(" + info.name + line_breaks + ")";
    } else {
      text = info.name;
    }
    plan_.edits.add_text(text, span.start);
  }

  // A moved function declaration leaves a binding of its name to its
  // reference. The declarations of one name in one list are bound together:
  // a function body may give the name to a parameter or a `var` as well,
  // and in TypeScript a block or namespace may declare it twice.
  void plan_declaration_bindings() {
    const std::vector<InlineServerFunction>& functions = facts_.walk.functions;
    std::vector<std::vector<uint32_t>> groups;  // per name and list, in source order
    std::unordered_map<uint32_t, size_t> group_of_symbol;
    for (uint32_t i = 0; i < functions.size(); ++i) {
      if (!hoisted_[i] || functions[i].node->kind != js::Kind::FunctionDeclaration || functions[i].own_name.empty()) {
        continue;
      }
      hoisted_info_[i].declaration = true;
      uint32_t symbol = functions[i].symbol;
      if (symbol == js::kNoSymbol) {
        groups.push_back({i});
        continue;
      }
      auto [found, added] = group_of_symbol.emplace(symbol, groups.size());
      if (added) groups.emplace_back();
      groups[found->second].push_back(i);
    }
    for (std::vector<uint32_t>& group : groups) {
      std::sort(group.begin(), group.end(),
                [&](uint32_t a, uint32_t b) { return functions[a].node->span.start < functions[b].node->span.start; });
      bind_declarations(group);
    }
  }

  // At the start of the list, where function declarations are set, so code
  // before them can use the name: once, to the last declaration's reference
  // (the last one wins, as for function declarations), when the list has a
  // start and every value they capture is set there already (a parameter,
  // or a variable of an enclosing scope). Otherwise where each one stood:
  // with `var` in a function body, a static block or a namespace; in a block
  // with one `let`, then assignments (or assignments only, where a plain
  // function declaration of the name binds it).
  void bind_declarations(const std::vector<uint32_t>& group) {
    const std::vector<InlineServerFunction>& functions = facts_.walk.functions;
    const InlineServerFunction& first = functions[group.front()];
    std::string name(first.own_name);
    std::string keyword = first.in_var_scoped_list ? "var " : "let ";
    bool plain_sibling = !first.in_var_scoped_list && facts_.walk.plain_lexical_functions.contains(first.symbol);
    bool at_list_start =
        first.list_start != kNoList && !plain_sibling && hoisted_info_[group.front()].parent == kNoInlineFunction;
    for (uint32_t i : group) {
      if (functions[i].captures_list_local) at_list_start = false;
    }
    // A named export in a namespace (or a function body, or a static block)
    // is kept: at the list's start, or as the binding's own `export`. In a
    // block `export`, and below the top level `export default`, mean nothing
    // (TypeScript reports them), and `export let` may not parse where
    // `export function` does: the export statement goes with the function.
    bool exported = false;
    for (uint32_t i : group) {
      if (functions[i].export_start == kNoList) continue;
      bool keeps_export = first.in_var_scoped_list && !functions[i].default_export;
      exported = exported || keeps_export;
      if (!keeps_export || at_list_start) hoisted_info_[i].use_start = functions[i].export_start;
    }
    if (at_list_start) {
      uint32_t start = first.list_start;
      std::string_view separator = facts_.source[start - 1] == '{' || facts_.source[start - 1] == ';' ? " " : "; ";
      plan_.edits.insert(start, std::string(separator) + (exported ? "export " : "") + keyword + name + " = " +
                                    reference_to(group.back()) + ";");
      return;
    }
    for (size_t k = 0; k < group.size(); ++k) {
      bool declares = first.in_var_scoped_list || (k == 0 && !plain_sibling);
      hoisted_info_[group[k]].binding =
          (declares ? keyword : std::string()) + name + " = " + reference_to(group[k]) + ";";
    }
  }

  // The LF line breaks in `span`, from one list of them made on first use:
  // nested functions' spans hold one another, so counting in each would be
  // quadratic in their depth.
  size_t line_breaks_in(js::Span span) {
    if (!line_breaks_known_) {
      line_breaks_known_ = true;
      std::string_view source = facts_.source;
      for (size_t at = source.find('\n'); at != std::string_view::npos; at = source.find('\n', at + 1)) {
        line_break_offsets_.push_back(static_cast<uint32_t>(at));
      }
    }
    auto first = std::lower_bound(line_break_offsets_.begin(), line_break_offsets_.end(), span.start);
    auto last = std::lower_bound(first, line_break_offsets_.end(), span.end);
    return static_cast<size_t>(last - first);
  }

  // `$$rsc_action_N`, bound to the sealed captured values if there are any.
  std::string reference_to(uint32_t i) {
    const InlineServerFunction& function = facts_.walk.functions[i];
    const Hoisted& info = hoisted_info_[i];
    if (function.captured.empty()) return info.name;
    return info.name + ".bind(null, " + encrypt_name() + "(" + json_string(info.action_id) + ", [" +
           joined(function.captured) + "]))";
  }

  // Appends the function at module level: `export async function <name>(`,
  // the sealed values first when it captures any, then its own text from
  // the parameters on, with the functions nested in it replaced.
  void add_hoisted_function(uint32_t i) {
    const InlineServerFunction& function = facts_.walk.functions[i];
    const Hoisted& info = hoisted_info_[i];
    std::string_view source = facts_.source;
    EditList& edits = plan_.edits;
    uint32_t start = function.node->span.start;
    bool generator = false;
    bool has_params = false;
    js::Node* type_parameters = nullptr;
    if (auto* declared = function.node->try_as<js::Function>()) {
      generator = declared->generator;
      has_params = !declared->params.empty() || declared->this_param_or_null;
      type_parameters = declared->type_parameters_or_null;
    } else {
      auto* arrow = function.node->as<js::ArrowFunctionExpression>();
      has_params = !arrow->params.empty();
      type_parameters = arrow->type_parameters_or_null;
    }
    edits.add_text("\nexport async function" + std::string(generator ? "* " : " ") + info.name, start);

    std::string bound;
    if (!function.captured.empty()) bound = bound_name() + (has_params ? ", " : "");
    uint32_t body_open = function.body->span.start + 1;
    if (auto* declared = function.node->try_as<js::Function>()) {
      uint32_t from = type_parameters        ? type_parameters->span.start
                      : declared->id_or_null ? declared->id_or_null->span.end
                                             : start;
      uint32_t paren = find_punctuator(source, from, '(');
      copy(i, type_parameters ? type_parameters->span.start : paren, paren + 1);
      // TypeScript's `this` parameter must stay first: the sealed values follow it.
      uint32_t params_from = paren + 1;
      if (js::TSThisParameter* this_param = declared->this_param_or_null) {
        js::TSTypeAnnotation* type = this_param->type_annotation_or_null;
        params_from = std::max(this_param->span.end, type ? type->span.end : 0);
        copy(i, paren + 1, params_from);
        if (!bound.empty()) bound = ", " + bound_name();
      }
      edits.add_unmapped_text(bound);
      copy(i, params_from, body_open);
    } else {
      auto* arrow = function.node->as<js::ArrowFunctionExpression>();
      uint32_t after_async = skip_trivia(source, start + 5);
      uint32_t params_end;
      if (source[after_async] == '(' || source[after_async] == '<') {
        uint32_t paren = find_punctuator(source, type_parameters ? type_parameters->span.end : after_async, '(');
        copy(i, type_parameters ? type_parameters->span.start : paren, paren + 1);
        edits.add_unmapped_text(bound);
        uint32_t close = arrow->params.empty() ? paren + 1 : arrow->params.back()->span.end;
        close = skip_trivia(source, close);
        if (source[close] == ',') close = skip_trivia(source, close + 1);
        params_end = close + 1;
        copy(i, paren + 1, params_end);
      } else {
        // `async x => {}`
        js::Span param = arrow->params[0]->span;
        edits.add_unmapped_text("(" + bound);
        copy(i, param.start, param.end);
        edits.add_unmapped_text(")");
        params_end = param.end;
      }
      // Everything up to `=>` but the white space before it, then what follows it.
      uint32_t arrow_token =
          skip_trivia(source, arrow->return_type_or_null ? arrow->return_type_or_null->span.end : params_end);
      uint32_t kept_end = arrow_token;
      while (kept_end > params_end && is_white_space(source[kept_end - 1])) --kept_end;
      copy(i, params_end, kept_end);
      copy(i, arrow_token + 2, body_open);
    }
    // After the directives: the captured values, and the function's own
    // name where its body uses it (bound to the same sealed values).
    std::string prologue;
    if (!function.captured.empty()) {
      prologue += " const [" + joined(function.captured) + "] = await " + decrypt_name() + "(" +
                  json_string(info.action_id) + ", " + bound_name() + ");";
    }
    if (function.refers_to_itself) {
      prologue += " const " + std::string(function.own_name) + " = " + info.name +
                  (function.captured.empty() ? std::string() : ".bind(null, " + bound_name() + ")") + ";";
    }
    uint32_t directives_end = function.body->directives.back()->span.end;
    if (!prologue.empty()) {
      copy(i, body_open, directives_end);
      if (source[directives_end - 1] != ';') prologue.insert(0, ";");
      edits.add_text(prologue, directives_end);
      copy(i, directives_end, function.node->span.end);
    } else {
      copy(i, body_open, function.node->span.end);
    }
  }

  // Copies source [from, to) into the current edit, putting the use site of
  // each function hoisted out of function `i` in its place. The copies of a
  // function's text come in source order, so its children are passed once.
  void copy(uint32_t i, uint32_t from, uint32_t to) {
    Hoisted& info = hoisted_info_[i];
    uint32_t at = from;
    for (; info.next_child < info.children.size(); ++info.next_child) {
      uint32_t child = info.children[info.next_child];
      uint32_t child_start = hoisted_info_[child].use_start;
      if (child_start >= to) break;
      plan_.edits.add_copy(at, child_start);
      add_use_site(child);
      at = facts_.walk.functions[child].node->span.end;
    }
    plan_.edits.add_copy(at, to);
  }

  // ---- the top of the module ---------------------------------------------------

  void emit() {
    for (auto& [statement, text] : after_statements_) plan_.edits.insert(statement->span.end, text);
    if (!end_code_.empty()) plan_.edits.insert(static_cast<uint32_t>(facts_.source.size()), end_code_);
    if (register_name_.empty()) return;  // nothing registered, nothing to import
    std::vector<ImportedName> imported;
    imported.push_back({"registerServerReference", register_name()});
    if (needs_sealing_) {
      imported.push_back({"encryptBoundArgs", encrypt_name()});
      imported.push_back({"decryptBoundArgs", decrypt_name()});
    }
    TopInsertion top = top_insertion(facts_);
    plan_.edits.insert(top.offset, std::string(top.prefix) + runtime_import(facts_.options, "server", imported) +
                                       top_code_ + std::string(top.suffix));
  }

  const std::string& register_name() { return lazy_name(register_name_, "registerServerReference"); }
  const std::string& encrypt_name() { return lazy_name(encrypt_name_, "encryptBoundArgs"); }
  const std::string& decrypt_name() { return lazy_name(decrypt_name_, "decryptBoundArgs"); }
  const std::string& bound_name() { return lazy_name(bound_name_, "bound"); }
  const std::string& lazy_name(std::string& name, std::string_view stem) {
    if (name.empty()) name = plan_.names.make(stem);
    return name;
  }

  static std::string joined(const std::vector<std::string_view>& names) {
    std::string text;
    for (std::string_view name : names) {
      if (!text.empty()) text += ", ";
      text += name;
    }
    return text;
  }

  const ModuleFacts& facts_;
  Plan& plan_;
  std::vector<InPlace> in_place_;
  std::vector<bool> hoisted_;  // per walk function
  std::vector<Hoisted> hoisted_info_;
  std::unordered_map<const js::Node*, uint32_t> in_place_by_node_;
  std::unordered_set<std::string_view> registered_;                       // locals registered so far
  std::unordered_set<std::string_view> exported_;                         // export names with a reference
  std::vector<std::pair<js::Statement*, std::string>> after_statements_;  // in the order first met
  std::unordered_map<const js::Statement*, size_t> after_statement_index_;
  std::string top_code_;  // registrations and exports that follow the runtime import
  std::string end_code_;  // registrations after the module's own code
  std::string register_name_, encrypt_name_, decrypt_name_, bound_name_;
  bool needs_sealing_ = false;
  bool line_breaks_known_ = false;
  std::vector<uint32_t> line_break_offsets_;
  uint32_t action_count_ = 0;
};

}  // namespace

void plan_server_functions(const ModuleFacts& facts, Plan& plan) {
  if (plan.has_errors()) return;
  ServerFunctionPlanner(facts, plan).run();
}

}  // namespace rsc::compiler
