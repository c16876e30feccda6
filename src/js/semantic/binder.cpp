// The scope analysis: one walk over the tree that creates the scopes and
// symbols, writes scope ids into the tree and reports the early errors that
// need scopes.
//
// Order of creation (observable: symbol ids are printed by the rewriter's
// binding dump). Everything is created when the walk meets it, in source
// order, with nothing hoisted ahead:
//   - scopes when their node is entered, the module scope first (id 0);
//   - a declaration's name when the declaration is met, before anything
//     inside it: `function f(a) {}` creates f, then f's scope, then a;
//   - a function's own scope holds, in this order: a function expression's
//     own name, its type parameters, its parameters (names in pattern order,
//     default values walked where they stand), then the declarations of its
//     body; a `var` (anywhere in the body, also in nested blocks) is bound in
//     the function scope at the place it is met;
//   - a class scope holds a class expression's name, then the type
//     parameters; the class body's methods open their own function scopes;
//   - a declaration met again (`var a; var a;`, an interface declared twice,
//     function overloads) adds to the first symbol instead of creating one;
//     a name that merely shadows a function or class expression's own name
//     gets a symbol of its own.
// Parameters of functions without a body (TypeScript overloads, bodiless
// methods) and of type signatures are not bound: they name no variable.

#include <string>
#include <unordered_map>

#include "js/semantic/analyze.h"
#include "js/semantic/name_table.h"
#include "js/semantic/namespace_values.h"
#include "js/semantic/open_scope_names.h"
#include "js/semantic/scope_markers.h"
#include "js/walk/visitor.h"

namespace rsc::js {
namespace {

// How a name is declared: gives the symbol flag and the redeclaration rules.
enum class Declaration : uint8_t {
  Var,
  Let,
  Const,
  Using,
  Function,
  FunctionOverload,
  Class,
  Import,
  TypeImport,
  Parameter,
  CatchParameter,
  FunctionExpressionName,
  ClassExpressionName,
  TypeParameter,
  Interface,
  TypeAlias,
  Enum,
  ConstEnum,
  EnumMember,
  Namespace,
  ValueNamespace,  // a namespace that holds a value (see namespace_values.h)
};

constexpr uint32_t flag_of(Declaration declaration) {
  switch (declaration) {
    case Declaration::Var: return kSymbolVar;
    case Declaration::Let: return kSymbolLet;
    case Declaration::Const: return kSymbolConst;
    case Declaration::Using: return kSymbolUsing;
    case Declaration::Function: return kSymbolFunction;
    case Declaration::FunctionOverload: return kSymbolFunctionOverload;
    case Declaration::Class: return kSymbolClass;
    case Declaration::Import: return kSymbolImport;
    case Declaration::TypeImport: return kSymbolTypeImport;
    case Declaration::Parameter: return kSymbolParameter;
    case Declaration::CatchParameter: return kSymbolCatchParameter;
    case Declaration::FunctionExpressionName: return kSymbolFunctionExpressionName;
    case Declaration::ClassExpressionName: return kSymbolClassExpressionName;
    case Declaration::TypeParameter: return kSymbolTypeParameter;
    case Declaration::Interface: return kSymbolInterface;
    case Declaration::TypeAlias: return kSymbolTypeAlias;
    case Declaration::Enum:
    case Declaration::ConstEnum: return kSymbolEnum;
    case Declaration::EnumMember: return kSymbolEnumMember;
    case Declaration::Namespace:
    case Declaration::ValueNamespace: return kSymbolNamespace;
  }
  return 0;
}

// What TypeScript's enum merging needs to know of a symbol's enums and
// namespaces beyond its flags: bits of the kinds among its declarations.
constexpr uint8_t kRegularEnum = 1;
constexpr uint8_t kConstEnum = 2;
constexpr uint8_t kValueNamespace = 4;

constexpr uint8_t enum_kind_of(Declaration declaration) {
  switch (declaration) {
    case Declaration::Enum: return kRegularEnum;
    case Declaration::ConstEnum: return kConstEnum;
    case Declaration::ValueNamespace: return kValueNamespace;
    default: return 0;
  }
}

// Whether the declarations of one name, one of them an enum, may merge, as
// TypeScript's binder decides it, ambient or not (TS2567): an enum merges
// only with enums of its kind (const or not) and with namespaces, a const
// enum only with namespaces that hold no value. An import of the name is no
// declaration of it there (TypeScript's checker compares the two).
constexpr bool enums_merge(uint32_t flags, uint8_t enum_kinds) {
  constexpr uint32_t kPartners = kSymbolEnum | kSymbolNamespace | kSymbolImport | kSymbolTypeImport | kSymbolAmbient;
  if (flags & ~kPartners) return false;
  if ((enum_kinds & kRegularEnum) && (enum_kinds & kConstEnum)) return false;
  return !((enum_kinds & kConstEnum) && (enum_kinds & kValueNamespace));
}

// Declarations that only name a type; TypeScript keeps them apart from values.
constexpr uint32_t kTypeOnlyFlags = kSymbolTypeImport | kSymbolTypeParameter | kSymbolInterface | kSymbolTypeAlias;

// Declarations that clash with any other declaration of the name in the same
// scope. Function declarations join them outside function-like scopes.
constexpr uint32_t kLexicalFlags = kSymbolLet | kSymbolConst | kSymbolUsing | kSymbolClass | kSymbolImport |
                                   kSymbolCatchParameter | kSymbolEnum | kSymbolEnumMember;

// Scopes where `var` lands.
constexpr bool is_var_scope(ScopeKind kind) {
  return kind == ScopeKind::Module || kind == ScopeKind::Function || kind == ScopeKind::ArrowFunction ||
         kind == ScopeKind::StaticBlock || kind == ScopeKind::TSModule;
}

// Scopes where function declarations act like `var`; in a module's top level
// and in blocks they are lexical.
constexpr bool hoists_functions(ScopeKind kind) { return kind != ScopeKind::Module && is_var_scope(kind); }

// Scopes that a `var` can leave on its way to its var scope.
constexpr bool is_block_like(ScopeKind kind) {
  return kind == ScopeKind::Block || kind == ScopeKind::For || kind == ScopeKind::Switch || kind == ScopeKind::Catch;
}

// The names table's value for (scope, name). The last two fields are used in
// var scopes only, where they tie the scope's `var`s to the lexical
// declarations of the blocks inside it.
struct NameEntry {
  uint32_t symbol = kNoSymbol;  // the binding of the name in this scope
  // The scope where the latest `var` of this name that lands here was met.
  // Scope ids grow in walk order, so a block still open encloses it exactly
  // when its id is not greater.
  uint32_t latest_var_scope = kNoScope;
  Span latest_var_span;
  // The innermost block-like scope still open that declares the name: its
  // symbol; the chain goes on outwards through outer_open_lexical_.
  uint32_t innermost_open_lexical = kNoSymbol;
  // The chain a plain `var` of this name was last checked against; the same
  // chain gives the same answer, so repeated `var`s skip the walk.
  bool var_checked = false;
  uint32_t var_checked_chain = kNoSymbol;
};

std::string quoted(std::string_view name) {
  std::string text = "`";
  text += name;
  text += '`';
  return text;
}

Diagnostic error(std::string message, Span span, std::string label) {
  Diagnostic diagnostic;
  diagnostic.message = std::move(message);
  diagnostic.labels.push_back({span, std::move(label)});
  return diagnostic;
}

// The text of an export name or enum member name: an IdentifierName, an
// IdentifierReference or a StringLiteral.
std::string_view name_text(const Node& node) {
  switch (node.kind) {
    case Kind::IdentifierName: return static_cast<const IdentifierName&>(node).name;
    case Kind::IdentifierReference: return static_cast<const IdentifierReference&>(node).name;
    case Kind::StringLiteral: return static_cast<const StringLiteral&>(node).value;
    default: return {};
  }
}

class Binder : public Visitor<Binder> {
 public:
  Binder(std::string_view source, SourceType type, SemanticResult& result)
      : markers_(source, type.is_typescript()),
        typescript_(type.is_typescript()),
        model_(result.model),
        diagnostics_(result.diagnostics),
        name_ids_(result.model.symbols.capacity() / kSymbolsPerName) {
    // The per-scope and per-symbol tables get the room the caller reserved
    // for the model.
    size_t scopes = result.model.scopes.capacity();
    size_t symbols = result.model.symbols.capacity();
    names_.reserve(scopes, symbols / kSymbolsPerName);
    simple_catch_parameter_.reserve(scopes);
    var_scope_of_.reserve(scopes);
    outer_open_lexical_.reserve(symbols);
    name_of_symbol_.reserve(symbols);
    value_namespace_met_.reserve(symbols);
    enum_kinds_.reserve(symbols);
  }

  void run(Program& program) {
    namespace_values_ = NamespaceValues(program);
    visit_Program(program);
    if (stack_exhausted() || patterns_too_deep_) {
      diagnostics_.push_back(error("nesting is too deep", program.span, ""));
    }
  }

  // ---- what binds nothing ---------------------------------------------------

  // Names, literals and keyword types, and whole expressions and types whose
  // text shows they hold no scope (see scope_markers.h), are left unwalked:
  // most of a module's nodes are in them.
  void visit_expression(Expression*& slot) {
    if (!is_leaf_expression(slot->kind) && markers_.may_hold_scopes(slot->span)) Visitor::visit_expression(slot);
  }

  void visit_ts_type(TSType*& slot) {
    if (!is_leaf_type(slot->kind) && markers_.may_hold_scopes(slot->span)) Visitor::visit_ts_type(slot);
  }

  // ---- scopes ---------------------------------------------------------------

  void visit_Program(Program& program) {
    program.scope_id = enter_scope(ScopeKind::Module);
    walk_Program(program);
    check_local_exports();
    leave_scope();
  }

  void visit_BlockStatement(BlockStatement& block) {
    block.scope_id = enter_scope(ScopeKind::Block);
    walk_BlockStatement(block);
    leave_scope();
  }

  void visit_ForStatement(ForStatement& node) {
    node.scope_id = enter_scope(ScopeKind::For);
    walk_ForStatement(node);
    leave_scope();
  }

  void visit_ForInStatement(ForInStatement& node) {
    node.scope_id = enter_scope(ScopeKind::For);
    walk_ForInStatement(node);
    leave_scope();
  }

  void visit_ForOfStatement(ForOfStatement& node) {
    node.scope_id = enter_scope(ScopeKind::For);
    bool outer = in_for_of_head_;
    in_for_of_head_ = true;
    visit_for_head(node.left);
    in_for_of_head_ = outer;
    visit_expression(node.right);
    visit_statement(node.body);
    leave_scope();
  }

  void visit_SwitchStatement(SwitchStatement& node) {
    visit_expression(node.discriminant);  // outside the case block
    node.scope_id = enter_scope(ScopeKind::Switch);
    for (SwitchCase* switch_case : node.cases) visit_SwitchCase(*switch_case);
    leave_scope();
  }

  void visit_CatchClause(CatchClause& clause) {
    clause.scope_id = enter_scope(ScopeKind::Catch);
    if (clause.param_or_null) {
      simple_catch_parameter_[clause.scope_id] = clause.param_or_null->kind == Kind::BindingIdentifier;
      bind_pattern(clause.param_or_null, Declaration::CatchParameter);
    }
    visit_BlockStatement(*clause.body);
    leave_scope();
  }

  void visit_StaticBlock(StaticBlock& block) {
    block.scope_id = enter_scope(ScopeKind::StaticBlock);
    walk_StaticBlock(block);
    leave_scope();
  }

  // ---- functions ------------------------------------------------------------

  void visit_function(Function& function) {
    bool is_expression = function.kind == Kind::FunctionExpression;
    if (!is_expression && function.kind != Kind::TSEmptyBodyFunctionExpression && function.id_or_null) {
      declare(*function.id_or_null,
              function.kind == Kind::TSDeclareFunction ? Declaration::FunctionOverload : Declaration::Function,
              function.declare);
    }
    function.scope_id = enter_scope(ScopeKind::Function);
    if (is_expression && function.id_or_null) declare(*function.id_or_null, Declaration::FunctionExpressionName);
    if (function.type_parameters_or_null) visit_TSTypeParameterDeclaration(*function.type_parameters_or_null);
    if (function.this_param_or_null) visit_TSThisParameter(*function.this_param_or_null);
    bind_parameters(function.params, function.body_or_null != nullptr);
    if (function.body_or_null) visit_FunctionBody(*function.body_or_null);
    if (function.return_type_or_null) visit_TSTypeAnnotation(*function.return_type_or_null);
    leave_scope();
  }

  void visit_ArrowFunctionExpression(ArrowFunctionExpression& arrow) {
    arrow.scope_id = enter_scope(ScopeKind::ArrowFunction);
    if (arrow.type_parameters_or_null) visit_TSTypeParameterDeclaration(*arrow.type_parameters_or_null);
    bind_parameters(arrow.params, true);
    visit_FunctionBody(*arrow.body);
    if (arrow.return_type_or_null) visit_TSTypeAnnotation(*arrow.return_type_or_null);
    leave_scope();
  }

  // ---- classes --------------------------------------------------------------------

  void visit_ClassDeclaration(ClassDeclaration& node) { bind_class(node, false); }
  void visit_ClassExpression(ClassExpression& node) { bind_class(node, true); }

  // ---- declarations -----------------------------------------------------------

  void visit_VariableDeclaration(VariableDeclaration& node) {
    Declaration declaration = Declaration::Var;
    switch (node.declaration_kind) {
      case VariableDeclarationKind::Var: declaration = Declaration::Var; break;
      case VariableDeclarationKind::Let: declaration = Declaration::Let; break;
      case VariableDeclarationKind::Const: declaration = Declaration::Const; break;
      case VariableDeclarationKind::Using:
      case VariableDeclarationKind::AwaitUsing: declaration = Declaration::Using; break;
    }
    if (node.declare) ++ambient_depth_;
    for (VariableDeclarator* declarator : node.declarations) {
      bind_pattern(declarator->id, declaration);
      if (declarator->init_or_null) visit_expression(declarator->init_or_null);
    }
    if (node.declare) --ambient_depth_;
  }

  void visit_ImportDeclaration(ImportDeclaration& node) {
    for (Node* specifier : node.specifiers) {
      BindingIdentifier* local = nullptr;
      bool type_only = node.import_kind == ImportOrExportKind::Type;
      if (auto* named = specifier->try_as<ImportSpecifier>()) {
        local = named->local;
        type_only = type_only || named->import_kind == ImportOrExportKind::Type;
      } else if (auto* default_specifier = specifier->try_as<ImportDefaultSpecifier>()) {
        local = default_specifier->local;
      } else {
        local = specifier->as<ImportNamespaceSpecifier>()->local;
      }
      declare(*local, type_only ? Declaration::TypeImport : Declaration::Import);
    }
  }

  void visit_TSImportEqualsDeclaration(TSImportEqualsDeclaration& node) {
    declare(*node.id, node.import_kind == ImportOrExportKind::Type ? Declaration::TypeImport : Declaration::Import);
    visit_node(node.module_reference);
  }

  // ---- exports ----------------------------------------------------------------

  void visit_ExportNamedDeclaration(ExportNamedDeclaration& node) {
    if (node.declaration_or_null) {
      visit_declaration(node.declaration_or_null);
      if (checks_exports()) export_declared_names(*node.declaration_or_null);
    }
    if (!checks_exports()) return;
    for (ExportSpecifier* specifier : node.specifiers) {
      add_export(name_text(*specifier->exported), specifier->exported->span);
      if (!node.source_or_null && specifier->local->kind == Kind::IdentifierReference) {
        local_exports_.push_back(specifier->local->as<IdentifierReference>());
      }
    }
  }

  void visit_ExportDefaultDeclaration(ExportDefaultDeclaration& node) {
    if (checks_exports()) add_export("default", node.span);
    walk_ExportDefaultDeclaration(node);
  }

  void visit_ExportAllDeclaration(ExportAllDeclaration& node) {
    if (node.exported_or_null && checks_exports()) {
      add_export(name_text(*node.exported_or_null), node.exported_or_null->span);
    }
  }

  // ---- TypeScript declarations and types --------------------------------------

  void visit_TSInterfaceDeclaration(TSInterfaceDeclaration& node) {
    declare(*node.id, Declaration::Interface);
    node.scope_id = enter_scope(ScopeKind::TSInterface);
    if (node.type_parameters_or_null) visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    for (TSInterfaceHeritage* heritage : node.extends) visit_TSInterfaceHeritage(*heritage);
    visit_TSInterfaceBody(*node.body);
    leave_scope();
  }

  void visit_TSTypeAliasDeclaration(TSTypeAliasDeclaration& node) {
    declare(*node.id, Declaration::TypeAlias);
    node.scope_id = enter_scope(ScopeKind::TSTypeAlias);
    if (node.type_parameters_or_null) visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    visit_ts_type(node.type_annotation);
    leave_scope();
  }

  void visit_TSEnumDeclaration(TSEnumDeclaration& node) {
    declare(*node.id, node.const_ ? Declaration::ConstEnum : Declaration::Enum, node.declare);
    node.scope_id = enter_scope(ScopeKind::TSEnum);
    for (TSEnumMember* member : node.members) {
      declare(name_text(*member->id), member->id->span, Declaration::EnumMember);
      if (member->initializer_or_null) visit_expression(member->initializer_or_null);
    }
    leave_scope();
  }

  void visit_TSModuleDeclaration(TSModuleDeclaration& node) {
    bool holds_value = namespace_values_.holds_value(node);  // asked before the inner ones
    auto* name = node.id->try_as<BindingIdentifier>();
    if (name) declare(*name, holds_value ? Declaration::ValueNamespace : Declaration::Namespace, node.declare);
    node.scope_id = enter_scope(ScopeKind::TSModule);
    if (node.declare) ++ambient_depth_;
    if (node.body_or_null) dispatch(*node.body_or_null);
    if (node.declare) --ambient_depth_;
    leave_scope();
    if (name && holds_value) check_value_namespace(*name);
  }

  // `let a; namespace a { var b; }`: a let, const or using declaration, ambient
  // or not, does not merge with a later namespace that holds a value. (The
  // other order, and `var`, clash in TypeScript too, as duplicate
  // identifiers; they are not reported here.)
  void check_value_namespace(const BindingIdentifier& name) {
    NameEntry* entry = names_.find(current_scope_, name_ids_.intern(name.name));
    if (!entry || entry->symbol == kNoSymbol || value_namespace_met_[entry->symbol]) return;
    value_namespace_met_[entry->symbol] = true;
    const Symbol& symbol = model_.symbols[entry->symbol];
    if (symbol.flags & (kSymbolLet | kSymbolConst | kSymbolUsing))
      report_redeclaration(name.name, symbol.span, name.span);
  }

  void visit_TSTypeParameter(TSTypeParameter& node) {
    declare(*node.name, Declaration::TypeParameter);
    if (node.constraint_or_null) visit_ts_type(node.constraint_or_null);
    if (node.default_or_null) visit_ts_type(node.default_or_null);
  }

  // `infer U` declares U for the whole conditional type it stands in.
  void visit_TSInferType(TSInferType& node) {
    uint32_t outer = current_scope_;
    if (!conditional_scopes_.empty()) current_scope_ = conditional_scopes_.back();
    declare(*node.type_parameter->name, Declaration::TypeParameter);
    current_scope_ = outer;
    if (node.type_parameter->constraint_or_null) visit_ts_type(node.type_parameter->constraint_or_null);
  }

  void visit_TSFunctionType(TSFunctionType& node) {
    node.scope_id = enter_scope(ScopeKind::TSSignature);
    walk_TSFunctionType(node);
    leave_scope();
  }

  void visit_TSConstructorType(TSConstructorType& node) {
    node.scope_id = enter_scope(ScopeKind::TSSignature);
    walk_TSConstructorType(node);
    leave_scope();
  }

  void visit_TSMethodSignature(TSMethodSignature& node) {
    visit_node(node.key);  // a computed key belongs to the enclosing scope
    node.scope_id = enter_scope(ScopeKind::TSSignature);
    if (node.type_parameters_or_null) visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    if (node.this_param_or_null) visit_TSThisParameter(*node.this_param_or_null);
    visit_parameters(node.params);
    if (node.return_type_or_null) visit_TSTypeAnnotation(*node.return_type_or_null);
    leave_scope();
  }

  void visit_TSCallSignatureDeclaration(TSCallSignatureDeclaration& node) {
    node.scope_id = enter_scope(ScopeKind::TSSignature);
    walk_TSCallSignatureDeclaration(node);
    leave_scope();
  }

  void visit_TSConstructSignatureDeclaration(TSConstructSignatureDeclaration& node) {
    node.scope_id = enter_scope(ScopeKind::TSSignature);
    walk_TSConstructSignatureDeclaration(node);
    leave_scope();
  }

  void visit_TSMappedType(TSMappedType& node) {
    node.scope_id = enter_scope(ScopeKind::TSMappedType);
    walk_TSMappedType(node);
    leave_scope();
  }

  void visit_TSConditionalType(TSConditionalType& node) {
    node.scope_id = enter_scope(ScopeKind::TSConditionalType);
    conditional_scopes_.push_back(node.scope_id);
    walk_TSConditionalType(node);
    conditional_scopes_.pop_back();
    leave_scope();
  }

 private:
  // ---- scope and symbol records -------------------------------------------------

  uint32_t enter_scope(ScopeKind kind) {
    uint32_t id = static_cast<uint32_t>(model_.scopes.size());
    model_.scopes.push_back({current_scope_, kind});
    simple_catch_parameter_.push_back(false);
    names_.open_scope();
    var_scope_of_.push_back(is_var_scope(kind) || current_scope_ == kNoScope ? id : var_scope_of_[current_scope_]);
    current_scope_ = id;
    return id;
  }

  void leave_scope() {
    const Scope& scope = model_.scopes[current_scope_];
    if (is_block_like(scope.kind)) {
      // Its names are no longer open for the `var`s met from now on.
      uint32_t var_scope = var_scope_of_[current_scope_];
      for (Binding binding : model_.bindings(current_scope_)) {
        names_.find(var_scope, name_of_symbol_[binding.symbol_id])->innermost_open_lexical =
            outer_open_lexical_[binding.symbol_id];
      }
    }
    names_.close_scope(current_scope_);
    current_scope_ = scope.parent_or_none;
  }

  ScopeKind kind_of(uint32_t scope) const { return model_.scopes[scope].kind; }

  uint32_t new_symbol(uint32_t scope_id, std::string_view name, uint32_t name_id, Span span, uint32_t flags,
                      uint8_t enum_kind) {
    uint32_t id = static_cast<uint32_t>(model_.symbols.size());
    model_.symbols.push_back({name, scope_id, flags, span, kNoSymbol});
    name_of_symbol_.push_back(name_id);
    outer_open_lexical_.push_back(kNoSymbol);
    value_namespace_met_.push_back(false);
    enum_kinds_.push_back(enum_kind);
    Scope& scope = model_.scopes[scope_id];
    if (scope.last_binding == kNoSymbol) {
      scope.first_binding = id;
    } else {
      model_.symbols[scope.last_binding].next_in_scope = id;
    }
    scope.last_binding = id;
    return id;
  }

  // ---- declaring names ------------------------------------------------------------

  void declare(BindingIdentifier& id, Declaration declaration, bool ambient = false) {
    declare(id.name, id.span, declaration, ambient);
  }

  void declare(std::string_view name, Span span, Declaration declaration, bool ambient = false) {
    uint32_t flags = flag_of(declaration) | (ambient || ambient_depth_ > 0 ? kSymbolAmbient : 0);
    uint32_t name_id = name_ids_.intern(name);
    uint32_t target = current_scope_;
    if (declaration == Declaration::Var) {
      target = hoist_var(name, name_id, span);
    } else if (is_block_like(kind_of(target)) && clashes_with_var(flags)) {
      check_vars_below(target, name, name_id, span);
      if (kind_of(target) == ScopeKind::Block) check_catch_parameter(target, name, name_id, span);
    }
    // No other insertion into names_ may happen while `entry` is held.
    NameEntry& entry = names_.at(target, name_id);
    uint8_t enum_kind = enum_kind_of(declaration);
    if (entry.symbol == kNoSymbol) {
      entry.symbol = new_symbol(target, name, name_id, span, flags, enum_kind);
      if (is_block_like(kind_of(target))) open_lexical(target, entry.symbol);
      return;
    }
    Symbol& existing = model_.symbols[entry.symbol];
    switch (redeclaration(existing.flags, enum_kinds_[entry.symbol], flags, enum_kind, kind_of(target))) {
      case Redeclaration::Merge:
        existing.flags |= flags;
        enum_kinds_[entry.symbol] |= enum_kind;
        break;
      case Redeclaration::Shadow: entry.symbol = new_symbol(target, name, name_id, span, flags, enum_kind); break;
      case Redeclaration::Clash: report_redeclaration(name, existing.span, span); break;
    }
  }

  // A `var` lands in its function or module scope, and may not share its
  // name with a lexical declaration of a block it leaves on the way: checks
  // the blocks still open, records the `var` for the blocks' later
  // declarations (check_vars_below), and returns the var scope.
  uint32_t hoist_var(std::string_view name, uint32_t name_id, Span span) {
    uint32_t var_scope = var_scope_of_[current_scope_];
    NameEntry& entry = names_.at(var_scope, name_id);
    bool checked_before = entry.var_checked && entry.var_checked_chain == entry.innermost_open_lexical;
    if (!in_for_of_head_) {
      entry.var_checked = true;
      entry.var_checked_chain = entry.innermost_open_lexical;
    }
    uint32_t chain = checked_before && !in_for_of_head_ ? kNoSymbol : entry.innermost_open_lexical;
    for (uint32_t open = chain; open != kNoSymbol; open = outer_open_lexical_[open]) {
      const Symbol& lexical = model_.symbols[open];
      if (!clashes_with_var(lexical.flags)) continue;
      // `catch (e) { var e; }` is allowed for a plain catch parameter,
      // except in a for-of head.
      bool allowed_in_catch =
          (lexical.flags & kSymbolCatchParameter) && simple_catch_parameter_[lexical.scope_id] && !in_for_of_head_;
      if (allowed_in_catch) continue;
      report_redeclaration(name, lexical.span, span);
      break;
    }
    entry.latest_var_scope = current_scope_;
    entry.latest_var_span = span;
    return var_scope;
  }

  // A lexical declaration in a block may not share its name with a `var`
  // met earlier inside that block: `{ { var a; } let a; }`.
  void check_vars_below(uint32_t block, std::string_view name, uint32_t name_id, Span span) {
    NameEntry* entry = names_.find(var_scope_of_[block], name_id);
    if (entry && entry->latest_var_scope != kNoScope && entry->latest_var_scope >= block) {
      report_redeclaration(name, entry->latest_var_span, span);
    }
  }

  // Makes a new symbol of a block-like scope the innermost open declaration
  // of its name for the `var`s met inside the block.
  void open_lexical(uint32_t block, uint32_t symbol) {
    NameEntry& entry = names_.at(var_scope_of_[block], name_of_symbol_[symbol]);
    outer_open_lexical_[symbol] = entry.innermost_open_lexical;
    entry.innermost_open_lexical = symbol;
  }

  bool clashes_with_var(uint32_t flags) const {
    return !typescript_ || (flags & ~(kTypeOnlyFlags | kSymbolNamespace | kSymbolAmbient)) != 0;
  }

  // A lexical declaration at the top of a catch body may not repeat a catch
  // parameter: `catch (e) { let e; }`.
  void check_catch_parameter(uint32_t block, std::string_view name, uint32_t name_id, Span span) {
    uint32_t parent = model_.scopes[block].parent_or_none;
    if (kind_of(parent) != ScopeKind::Catch) return;
    NameEntry* entry = names_.find(parent, name_id);
    if (entry && entry->symbol != kNoSymbol) report_redeclaration(name, model_.symbols[entry->symbol].span, span);
  }

  enum class Redeclaration { Merge, Shadow, Clash };

  // `existing` and `added` are symbol flags, with their enum kinds: the
  // declarations met so far, and the one met now.
  Redeclaration redeclaration(uint32_t existing, uint8_t existing_enum_kinds, uint32_t added, uint8_t added_enum_kinds,
                              ScopeKind scope) const {
    if (existing == kSymbolFunctionExpressionName || existing == kSymbolClassExpressionName) {
      return Redeclaration::Shadow;
    }
    if (typescript_) {
      // Enums merge by rules of their own, ambient or not.
      bool enums = ((added | existing) & kSymbolEnum) != 0;
      if (enums && !enums_merge(added | existing, added_enum_kinds | existing_enum_kinds)) return Redeclaration::Clash;
      // Declaration merging: types live apart from values (an import may
      // name only a type), ambient declarations describe values declared
      // elsewhere, and namespaces, enums and function overloads merge with
      // their partners.
      if ((added | existing) & kSymbolAmbient) return Redeclaration::Merge;
      added &= ~kSymbolAmbient;
      existing &= ~kSymbolAmbient;
      // Two imports of a name, or two aliases of a type, never merge.
      constexpr uint32_t kImportFlags = kSymbolImport | kSymbolTypeImport;
      if (((added & kImportFlags) && (existing & kImportFlags)) ||
          ((added & kSymbolTypeAlias) && (existing & kSymbolTypeAlias)))
        return Redeclaration::Clash;
      if (enums) return Redeclaration::Merge;
      constexpr uint32_t kMayBeType = kTypeOnlyFlags | kSymbolImport;
      if ((added & kMayBeType) || (existing & ~kMayBeType) == 0) return Redeclaration::Merge;
      if ((added | existing) & (kSymbolNamespace | kSymbolFunctionOverload)) return Redeclaration::Merge;
      uint32_t existing_values = existing & ~kTypeOnlyFlags;
      if (added == kSymbolEnumMember) return Redeclaration::Merge;
      if (added == kSymbolFunction && existing_values == kSymbolFunction) return Redeclaration::Merge;
    }
    uint32_t lexical = kLexicalFlags;
    if (!hoists_functions(scope)) lexical |= kSymbolFunction | kSymbolFunctionOverload;
    if ((existing & lexical) || (added & lexical)) return Redeclaration::Clash;
    return Redeclaration::Merge;
  }

  void report_redeclaration(std::string_view name, Span first, Span again) {
    Diagnostic diagnostic;
    diagnostic.message = "Identifier " + quoted(name) + " has already been declared";
    diagnostic.labels.push_back({first, quoted(name) + " has already been declared here"});
    diagnostic.labels.push_back({again, "It can not be redeclared here"});
    diagnostics_.push_back(std::move(diagnostic));
  }

  // Binds every name of a binding pattern and walks the expressions in it
  // (default values, computed keys) where they stand.
  void bind_pattern(Node*& slot, Declaration declaration) {
    if (StackGuard::exceeded(stack_limit_)) {
      patterns_too_deep_ = true;
      return;
    }
    switch (slot->kind) {
      case Kind::BindingIdentifier: {
        auto& id = static_cast<BindingIdentifier&>(*slot);
        declare(id, declaration);
        if (id.type_annotation_or_null) visit_TSTypeAnnotation(*id.type_annotation_or_null);
        break;
      }
      case Kind::ObjectPattern: {
        auto& pattern = static_cast<ObjectPattern&>(*slot);
        for (Node*& property : pattern.properties) {
          if (auto* binding = property->try_as<BindingProperty>()) {
            if (binding->computed) visit_node(binding->key);
            bind_pattern(binding->value, declaration);
          } else {
            bind_pattern(property, declaration);
          }
        }
        if (pattern.type_annotation_or_null) visit_TSTypeAnnotation(*pattern.type_annotation_or_null);
        break;
      }
      case Kind::ArrayPattern: {
        auto& pattern = static_cast<ArrayPattern&>(*slot);
        for (Node*& element : pattern.elements) {
          if (element->kind != Kind::Elision) bind_pattern(element, declaration);
        }
        if (pattern.type_annotation_or_null) visit_TSTypeAnnotation(*pattern.type_annotation_or_null);
        break;
      }
      case Kind::AssignmentPattern: {
        auto& pattern = static_cast<AssignmentPattern&>(*slot);
        bind_pattern(pattern.left, declaration);
        visit_expression(pattern.right);
        break;
      }
      case Kind::RestElement: {
        auto& rest = static_cast<RestElement&>(*slot);
        bind_pattern(rest.argument, declaration);
        if (rest.type_annotation_or_null) visit_TSTypeAnnotation(*rest.type_annotation_or_null);
        break;
      }
      default:
        visit_pattern(slot);  // not a binding: nothing to declare
        break;
    }
  }

  void bind_parameters(ArenaVector<FormalParameter*>& params, bool bind) {
    for (FormalParameter* param : params) {
      for (Decorator* decorator : param->decorators) visit_Decorator(*decorator);
      if (bind) {
        bind_pattern(param->pattern, Declaration::Parameter);
      } else {
        visit_pattern(param->pattern);
      }
    }
  }

  // ---- classes ----------------------------------------------------------------------

  void bind_class(Class& node, bool is_expression) {
    for (Decorator* decorator : node.decorators) visit_Decorator(*decorator);
    if (!is_expression && node.id_or_null) declare(*node.id_or_null, Declaration::Class, node.declare);
    node.scope_id = enter_scope(ScopeKind::Class);
    if (is_expression && node.id_or_null) declare(*node.id_or_null, Declaration::ClassExpressionName);
    if (node.type_parameters_or_null) visit_TSTypeParameterDeclaration(*node.type_parameters_or_null);
    if (node.super_class_or_null) visit_expression(node.super_class_or_null);
    if (node.super_type_arguments_or_null) visit_TSTypeParameterInstantiation(*node.super_type_arguments_or_null);
    for (TSClassImplements* implements : node.implements) visit_TSClassImplements(*implements);
    visit_ClassBody(*node.body);
    leave_scope();
  }

  // ---- exports ----------------------------------------------------------------------

  void add_export(std::string_view name, Span span) {
    auto [existing, inserted] = exported_names_.try_emplace(name, span);
    if (inserted) return;
    Diagnostic diagnostic;
    diagnostic.message = "Duplicated export " + quoted(name);
    diagnostic.labels.push_back({existing->second, "exported here"});
    diagnostic.labels.push_back({span, "exported again here"});
    diagnostics_.push_back(std::move(diagnostic));
  }

  // The module's exports are checked in JavaScript only: in TypeScript,
  // declarations merge across exports and an export may name a global that
  // another file declares, which only the type checker can tell.
  bool checks_exports() const { return !typescript_ && current_scope_ == SemanticModel::kModuleScope; }

  // `export var ...`, `export function f`, `export class C`.
  void export_declared_names(Node& declaration) {
    switch (declaration.kind) {
      case Kind::VariableDeclaration:
        for (VariableDeclarator* declarator : declaration.as<VariableDeclaration>()->declarations) {
          export_bound_names(*declarator->id);
        }
        break;
      case Kind::FunctionDeclaration:
        if (auto* id = declaration.as<FunctionDeclaration>()->id_or_null) add_export(id->name, id->span);
        break;
      case Kind::ClassDeclaration:
        if (auto* id = declaration.as<ClassDeclaration>()->id_or_null) add_export(id->name, id->span);
        break;
      default: break;
    }
  }

  void export_bound_names(Node& pattern) {
    if (StackGuard::exceeded(stack_limit_)) {
      patterns_too_deep_ = true;
      return;
    }
    switch (pattern.kind) {
      case Kind::BindingIdentifier: {
        auto& id = static_cast<BindingIdentifier&>(pattern);
        add_export(id.name, id.span);
        break;
      }
      case Kind::ObjectPattern:
        for (Node* property : pattern.as<ObjectPattern>()->properties) {
          auto* binding = property->try_as<BindingProperty>();
          export_bound_names(binding ? *binding->value : *property);
        }
        break;
      case Kind::ArrayPattern:
        for (Node* element : pattern.as<ArrayPattern>()->elements) {
          if (element->kind != Kind::Elision) export_bound_names(*element);
        }
        break;
      case Kind::AssignmentPattern: export_bound_names(*pattern.as<AssignmentPattern>()->left); break;
      case Kind::RestElement: export_bound_names(*pattern.as<RestElement>()->argument); break;
      default: break;
    }
  }

  // `export { x }` without `from` needs x declared in the module scope; the
  // declaration may come after the export.
  void check_local_exports() {
    for (IdentifierReference* local : local_exports_) {
      uint32_t name_id = name_ids_.find(local->name);
      NameEntry* entry = name_id == NameTable::kNoName ? nullptr : names_.find(SemanticModel::kModuleScope, name_id);
      if (entry && entry->symbol != kNoSymbol) continue;
      diagnostics_.push_back(
          error("Export " + quoted(local->name) + " is not defined", local->span, "not declared in this module"));
    }
  }

  ScopeMarkers markers_;
  // Real code declares most names more than once: about 3 symbols per
  // distinct name in large modules, 2 in small ones.
  static constexpr size_t kSymbolsPerName = 3;

  bool typescript_;
  SemanticModel& model_;
  std::vector<Diagnostic>& diagnostics_;
  uint32_t current_scope_ = kNoScope;
  NameTable name_ids_;
  OpenScopeNames<NameEntry> names_;
  std::vector<uint32_t> name_of_symbol_;      // per symbol: its name's id in name_ids_
  std::vector<bool> simple_catch_parameter_;  // per scope: a catch scope whose parameter is a plain name
  std::vector<uint32_t> var_scope_of_;        // per scope: where its `var`s land
  std::vector<uint32_t> outer_open_lexical_;  // per symbol: see NameEntry::innermost_open_lexical
  NamespaceValues namespace_values_;          // which namespaces hold a value
  std::vector<bool> value_namespace_met_;     // per symbol: a namespace holding a value was met
  std::vector<uint8_t> enum_kinds_;           // per symbol: its enums' and namespaces' kinds (kRegularEnum, ...)
  std::vector<uint32_t> conditional_scopes_;  // the open conditional types, innermost last
  std::unordered_map<std::string_view, Span> exported_names_;
  std::vector<IdentifierReference*> local_exports_;
  bool in_for_of_head_ = false;
  bool patterns_too_deep_ = false;
  // The stack guard's bound on the analysing thread.
  uintptr_t stack_limit_ = StackGuard::limit();
  uint32_t ambient_depth_ = 0;  // inside `declare` declarations
};

}  // namespace

SemanticResult analyze(Program& program, std::string_view source, SourceType type) {
  SemanticResult result;
  if (type.is_definition()) {
    result.model.scopes.push_back({kNoScope, ScopeKind::Module});
    program.scope_id = SemanticModel::kModuleScope;
    return result;
  }
  // Real code has about one scope and one symbol per 100 to 200 bytes;
  // reserving for that spares most of the regrowth.
  result.model.scopes.reserve(source.size() / 128 + 1);
  result.model.symbols.reserve(source.size() / 128 + 1);
  Binder binder(source, type, result);
  binder.run(program);
  return result;
}

}  // namespace rsc::js
