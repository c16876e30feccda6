#include "compiler/module_walk.h"

#include "compiler/directives.h"
#include "compiler/generated_names.h"
#include "compiler/text_scan.h"

namespace rsc::compiler {

void ModuleWalk::walk(js::Program& program) {
  scopes_.push_back(program.scope_id);
  for (js::Statement*& statement : program.body) {
    top_statement_ = statement;
    visit_statement(statement);
  }
  scopes_.pop_back();
}

void ModuleWalk::visit_expression(js::Expression*& slot) {
  switch (slot->kind) {
    case js::Kind::IdentifierReference: return reference(slot->as<js::IdentifierReference>()->name, slot->span);
    case js::Kind::ThisExpression:
    case js::Kind::Super: return receiver_use(slot->span);
    case js::Kind::MetaProperty:
      if (slot->as<js::MetaProperty>()->meta->name == "new") receiver_use(slot->span);  // new.target
      return;
    default:
      if (!is_leaf_expression(slot->kind)) Visitor::visit_expression(slot);
  }
}

// `arguments` belongs to the nearest function that is no arrow: an inline
// arrow's is its enclosing function's (as `this` is), an inline function's
// its own.
void ModuleWalk::arguments_use(js::Span span) {
  if (open_inline_.empty()) return;
  const OpenInline& innermost = open_inline_.back();
  if (functions[innermost.index].arrow) return receiver_use(span);
  InlineServerFunction& function = functions[innermost.index];
  if (innermost.non_arrow_depth == non_arrow_depth_ && function.own_arguments_use.end == 0) {
    function.own_arguments_use = span;
  }
}

void ModuleWalk::receiver_use(js::Span span) {
  if (open_inline_.empty()) return;
  const OpenInline& open = open_inline_.back();
  InlineServerFunction& function = functions[open.index];
  if (function.arrow && !function.module_level && open.non_arrow_depth == non_arrow_depth_ &&
      function.outer_this_use.end == 0) {
    function.outer_this_use = span;
  }
}

ModuleWalk::Binding ModuleWalk::resolve(std::string_view name, bool module_scope_too) {
  uint32_t lowest = module_scope_too ? 0 : 1;
  for (uint32_t depth = scopes_.size(); depth-- > lowest;) {
    uint32_t symbol = symbol_in(scopes_[depth], name);
    if (symbol != js::kNoSymbol) return {depth, symbol};
  }
  return {};
}

// Whether a parameter or a declaration of a function expression's own scope
// takes the expression's name, so that the name never means the function
// inside it (the scope lists the name first, so a lookup finds the name).
bool ModuleWalk::hides_own_name(uint32_t scope_id, std::string_view name) const {
  for (js::Binding binding : model_.bindings(scope_id)) {
    bool only_the_name = model_.symbols[binding.symbol_id].flags == js::kSymbolFunctionExpressionName;
    if (binding.name == name && !only_the_name) return true;
  }
  return false;
}

uint32_t ModuleWalk::symbol_in(uint32_t scope_id, std::string_view name) {
  // A scope with many names (a long parameter list, a big module) is looked
  // up by hash, made on its first lookup, so resolving stays linear.
  constexpr uint32_t kLinearScan = 16;
  constexpr uint32_t kUnknown = UINT32_MAX;
  constexpr uint32_t kSmall = UINT32_MAX - 1;
  if (scope_tables_.empty()) scope_tables_.assign(model_.scopes.size(), kUnknown);
  uint32_t& table = scope_tables_[scope_id];
  if (table == kUnknown) {
    uint32_t count = 0;
    for (js::Binding binding : model_.bindings(scope_id)) {
      (void)binding;
      if (++count > kLinearScan) break;
    }
    if (count <= kLinearScan) {
      table = kSmall;
    } else {
      table = static_cast<uint32_t>(large_scopes_.size());
      std::unordered_map<std::string_view, uint32_t>& names = large_scopes_.emplace_back();
      for (js::Binding binding : model_.bindings(scope_id)) names.emplace(binding.name, binding.symbol_id);
    }
  }
  if (table != kSmall) {
    auto found = large_scopes_[table].find(name);
    return found == large_scopes_[table].end() ? js::kNoSymbol : found->second;
  }
  for (js::Binding binding : model_.bindings(scope_id)) {
    if (binding.name == name) return binding.symbol_id;
  }
  return js::kNoSymbol;
}

void ModuleWalk::reference(std::string_view name, js::Span span) {
  if (name.starts_with(kGeneratedPrefix)) prefixed_names.push_back(name);
  if (open_inline_.empty()) {
    if ((name == "module" || name == "exports") && !uses_free_module_or_exports) {
      uses_free_module_or_exports = binding_depth(name, true) == UINT32_MAX;
    }
    return;
  }
  // A module-level name and a global are alike here: neither is captured, and
  // the module scope can hold very many names.
  Binding binding = resolve(name, false);
  uint32_t depth = binding.depth;
  if (depth == UINT32_MAX && (name == "module" || name == "exports") && !uses_free_module_or_exports) {
    uses_free_module_or_exports = binding_depth(name, true) == UINT32_MAX;
  }
  if (depth == UINT32_MAX && name == "arguments") arguments_use(span);
  // Innermost first: a name bound inside a server function is inside every
  // one around it too.
  for (size_t i = open_inline_.size(); i-- > 0;) {
    const OpenInline& open = open_inline_[i];
    InlineServerFunction& function = functions[open.index];
    // Its own name: a declaration's is bound just outside it, a function
    // expression's inside. It is bound again in the moved function.
    bool declaration = function.node->kind == js::Kind::FunctionDeclaration;
    if (!function.own_name.empty() && !function.own_name_hidden && name == function.own_name &&
        depth == (declaration ? open.scope_depth - 1 : open.scope_depth)) {
      function.refers_to_itself = true;
      continue;
    }
    if (depth == UINT32_MAX || depth >= open.scope_depth) break;
    // Declared in the declaration's own list, and no parameter: maybe not
    // set yet where the list starts.
    if (declaration && depth == open.scope_depth - 1 &&
        (model_.symbols[binding.symbol].flags & ~js::kSymbolParameter) != 0) {
      function.captures_list_local = true;
    }
    if (open_inline_[i].captured_names.insert(name).second) function.captured.push_back(name);
    if (open.in_parameters && function.captured_in_parameters.end == 0) function.captured_in_parameters = span;
  }
}

template <class Walk>
void ModuleWalk::function_scope(js::Node& node, js::FunctionBody* body_or_null, uint32_t scope_id, bool async,
                                bool method, Walk walk) {
  bool is_inline = body_or_null && has_directive(body_or_null->directives, kUseServer);
  if (is_inline) {
    InlineServerFunction found;
    found.node = &node;
    found.body = body_or_null;
    found.top_statement = top_statement_;
    found.parent = open_inline_.empty() ? kNoInlineFunction : open_inline_.back().index;
    found.module_level = function_depth_ == 0 && class_depth_ == 0;
    found.async = async;
    found.method = method;
    found.arrow = node.kind == js::Kind::ArrowFunctionExpression;
    if (!found.arrow && node.as<js::Function>()->id_or_null) found.own_name = node.as<js::Function>()->id_or_null->name;
    if (node.kind == js::Kind::FunctionExpression && !found.own_name.empty() && scope_id != js::kNoScope) {
      found.own_name_hidden = hides_own_name(scope_id, found.own_name);
    }
    functions.push_back(std::move(found));
  }
  if (node.kind == js::Kind::FunctionDeclaration) {
    declaration(*node.as<js::Function>(), is_inline ? &functions.back() : nullptr);
  }
  bool arrow = node.kind == js::Kind::ArrowFunctionExpression;
  ++function_depth_;
  if (!arrow) ++non_arrow_depth_;
  in_scope(scope_id, [&] {
    if (is_inline) {
      open_inline_.push_back({static_cast<uint32_t>(functions.size() - 1),
                              static_cast<uint32_t>(scopes_.size() - 1),
                              non_arrow_depth_,
                              class_depth_,
                              true,
                              {}});
    }
    walk();
    if (is_inline) open_inline_.pop_back();
  });
  if (!arrow) --non_arrow_depth_;
  --function_depth_;
}

// Below the module's top level (where declarations stay in place). Called
// before the function's own scope opens, so the innermost open scope is the
// one its name is bound in.
void ModuleWalk::declaration(js::Function& function, InlineServerFunction* inline_or_null) {
  if (lists_.empty() || !function.id_or_null) return;
  const List& list = lists_.back();
  if (!inline_or_null && list.var_scoped) return;
  uint32_t symbol = symbol_in(scopes_.back(), function.id_or_null->name);
  if (!inline_or_null) {
    plain_lexical_functions.insert(symbol);
    return;
  }
  inline_or_null->list_start = list.start;
  inline_or_null->in_var_scoped_list = list.var_scoped;
  inline_or_null->symbol = symbol;
  if (export_.declaration == static_cast<const js::Node*>(&function)) {
    inline_or_null->export_start = export_.start;
    inline_or_null->default_export = export_.default_export;
  }
}

void ModuleWalk::visit_ExportNamedDeclaration(js::ExportNamedDeclaration& node) {
  in_export(node.declaration_or_null, node.span.start, false, [&] { walk_ExportNamedDeclaration(node); });
}
void ModuleWalk::visit_ExportDefaultDeclaration(js::ExportDefaultDeclaration& node) {
  in_export(node.declaration, node.span.start, true, [&] { walk_ExportDefaultDeclaration(node); });
}

void ModuleWalk::visit_function(js::Function& function) {
  bool method = &function == method_function_;
  method_function_ = nullptr;
  function_scope(function, function.body_or_null, function.scope_id, function.async, method,
                 [&] { walk_function(function); });
}

void ModuleWalk::visit_ArrowFunctionExpression(js::ArrowFunctionExpression& arrow) {
  function_scope(arrow, arrow.body, arrow.scope_id, arrow.async, false, [&] { walk_ArrowFunctionExpression(arrow); });
}

void ModuleWalk::visit_MethodDefinition(js::MethodDefinition& method) {
  for (js::Decorator* decorator : method.decorators) visit_Decorator(*decorator);
  visit_node(method.key);
  method_function_ = method.value;
  dispatch(*method.value);
}

void ModuleWalk::visit_ObjectProperty(js::ObjectProperty& property) {
  visit_node(property.key);
  if (property.method || property.property_kind != js::PropertyKind::Init) method_function_ = property.value;
  visit_expression(property.value);
}

void ModuleWalk::visit_BlockStatement(js::BlockStatement& node) {
  in_list(node.span.start + 1, false, [&] { in_scope(node.scope_id, [&] { walk_BlockStatement(node); }); });
}

// A function body's statements start after its directives; an arrow's
// expression body is no list.
void ModuleWalk::visit_FunctionBody(js::FunctionBody& body) {
  if (!open_inline_.empty() && functions[open_inline_.back().index].body == &body) {
    open_inline_.back().in_parameters = false;
  }
  uint32_t start = kNoList;
  if (source_[body.span.start] == '{') {
    start = body.directives.empty() ? body.span.start + 1 : body.directives.back()->span.end;
  }
  in_list(start, true, [&] { walk_FunctionBody(body); });
}
void ModuleWalk::visit_ForStatement(js::ForStatement& node) {
  in_scope(node.scope_id, [&] { walk_ForStatement(node); });
}
void ModuleWalk::visit_ForInStatement(js::ForInStatement& node) {
  in_scope(node.scope_id, [&] { walk_ForInStatement(node); });
}
void ModuleWalk::visit_ForOfStatement(js::ForOfStatement& node) {
  in_scope(node.scope_id, [&] { walk_ForOfStatement(node); });
}
void ModuleWalk::visit_SwitchStatement(js::SwitchStatement& node) {
  in_list(kNoList, false, [&] { in_scope(node.scope_id, [&] { walk_SwitchStatement(node); }); });
}
void ModuleWalk::visit_CatchClause(js::CatchClause& node) {
  in_scope(node.scope_id, [&] { walk_CatchClause(node); });
}
// A static block's declarations are var-scoped, as a function body's are.
void ModuleWalk::visit_StaticBlock(js::StaticBlock& node) {
  uint32_t start = find_punctuator(source_, node.span.start, '{') + 1;
  in_list(start, true, [&] { in_scope(node.scope_id, [&] { walk_StaticBlock(node); }); });
}
// A class body has a `this` of its own (fields, static blocks), as a function
// does, and the private names that only code inside it may use.
void ModuleWalk::visit_ClassDeclaration(js::ClassDeclaration& node) {
  ++non_arrow_depth_;
  ++class_depth_;
  in_scope(node.scope_id, [&] { walk_ClassDeclaration(node); });
  --class_depth_;
  --non_arrow_depth_;
}
void ModuleWalk::visit_ClassExpression(js::ClassExpression& node) {
  ++non_arrow_depth_;
  ++class_depth_;
  in_scope(node.scope_id, [&] { walk_ClassExpression(node); });
  --class_depth_;
  --non_arrow_depth_;
}

void ModuleWalk::visit_PrivateFieldExpression(js::PrivateFieldExpression& node) {
  private_name_use(node.field->span);
  walk_PrivateFieldExpression(node);
}
void ModuleWalk::visit_PrivateInExpression(js::PrivateInExpression& node) {
  private_name_use(node.left->span);
  walk_PrivateInExpression(node);
}

void ModuleWalk::private_name_use(js::Span span) {
  if (open_inline_.empty()) return;
  const OpenInline& open = open_inline_.back();
  InlineServerFunction& function = functions[open.index];
  if (open.class_depth == class_depth_ && function.outer_this_use.end == 0) function.outer_this_use = span;
}
void ModuleWalk::visit_TSModuleDeclaration(js::TSModuleDeclaration& node) {
  in_list(kNoList, false, [&] { in_scope(node.scope_id, [&] { walk_TSModuleDeclaration(node); }); });
}
// A namespace's body runs as a function body does: its declarations are
// var-scoped, and its statements start after its directives.
void ModuleWalk::visit_TSModuleBlock(js::TSModuleBlock& node) {
  uint32_t start = node.directives.empty() ? node.span.start + 1 : node.directives.back()->span.end;
  in_list(start, true, [&] { walk_TSModuleBlock(node); });
}
void ModuleWalk::visit_TSEnumDeclaration(js::TSEnumDeclaration& node) {
  in_scope(node.scope_id, [&] { walk_TSEnumDeclaration(node); });
}

}  // namespace rsc::compiler
