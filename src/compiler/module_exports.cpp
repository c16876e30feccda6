/*
 * Turns a parsed program into a flat list of its exports, then into lookup maps. list_exports goes
 * over the top-level statements once; it handles export lists and stars itself and leaves
 * declarations to list_declaration and defaults to list_default. ModuleIndex needs that finished
 * list besides the program: it maps declared names to their declarations, and local names to the
 * first export name that stands for them. Names are held as views and nodes as plain pointers, so
 * the program and the text behind its names must outlive both results.
 */
#include "compiler/module_exports.h"

namespace rsc::compiler {
namespace {

// An export name can be a string, as in `export { f as "a-b" }`. The last line takes that for
// granted, so only these three kinds of node may be passed.
std::string_view module_export_name(const js::Node* name) {
  if (const auto* identifier = name->try_as<js::IdentifierName>()) return identifier->name;
  if (const auto* reference = name->try_as<js::IdentifierReference>()) return reference->name;
  return name->as<js::StringLiteral>()->value;
}

// Calls `found(identifier)` for every name a binding pattern declares.
template <class Found>
void for_each_bound_name(js::Node* pattern, Found&& found) {
  // Recurses as deep as the pattern nests, in source order: `{ a, b: [c, ...d] }` yields a, c and
  // d. The key b is not visited, as it declares nothing.
  switch (pattern->kind) {
    case js::Kind::BindingIdentifier: found(*pattern->as<js::BindingIdentifier>()); break;
    case js::Kind::ObjectPattern:
      for (js::Node* property : pattern->as<js::ObjectPattern>()->properties) {
        if (auto* binding = property->try_as<js::BindingProperty>()) {
          for_each_bound_name(binding->value, found);
        } else {
          for_each_bound_name(property->as<js::RestElement>()->argument, found);
        }
      }
      break;
    case js::Kind::ArrayPattern:
      for (js::Node* element : pattern->as<js::ArrayPattern>()->elements) {
        // The hole in `[, a]` declares no name.
        if (element->kind == js::Kind::Elision) continue;
        if (auto* rest = element->try_as<js::RestElement>()) {
          for_each_bound_name(rest->argument, found);
        } else {
          for_each_bound_name(element, found);
        }
      }
      break;
    // In `{ a = 1 }` only the left side declares a name; the default value is not searched.
    case js::Kind::AssignmentPattern: for_each_bound_name(pattern->as<js::AssignmentPattern>()->left, found); break;
    case js::Kind::RestElement: for_each_bound_name(pattern->as<js::RestElement>()->argument, found); break;
    default: break;
  }
}

// A namespace that holds nothing but types and other such namespaces.
bool is_type_only_namespace(const js::TSModuleDeclaration& declaration) {
  // An ambient namespace produces no code, whatever its body lists.
  if (declaration.declare) return true;
  const js::Node* body = declaration.body_or_null;
  // `namespace a.b.c {}` nests one declaration per name: a loop, however long.
  while (body && body->kind == js::Kind::TSModuleDeclaration) body = body->as<js::TSModuleDeclaration>()->body_or_null;
  if (!body) return true;
  for (const js::Statement* statement : body->as<js::TSModuleBlock>()->body) {
    const js::Statement* declared = statement;
    if (const auto* exported = statement->try_as<js::ExportNamedDeclaration>()) {
      // An export list such as `export { x }` has no declaration to judge, so the namespace counts
      // as holding values.
      if (!exported->declaration_or_null) return false;
      declared = exported->declaration_or_null;
    }
    switch (declared->kind) {
      case js::Kind::TSInterfaceDeclaration:
      case js::Kind::TSTypeAliasDeclaration:
      case js::Kind::TSDeclareFunction: continue;
      case js::Kind::TSModuleDeclaration:
        if (is_type_only_namespace(*declared->as<js::TSModuleDeclaration>())) continue;
        return false;
      // Any kind not named above counts as a value, so an unfamiliar statement keeps the namespace
      // in the running code.
      default: return false;
    }
  }
  // An empty block ends here too and counts as type-only.
  return true;
}

// `statement` is what the entry records as the export, `declaration` the node that gives the
// names; for `export import A = B` both are the same node. One call may add several entries, as
// for `export const a = 1, b = 2`, or none, as for an overload signature.
void list_declaration(ModuleExports& list, js::Statement* statement, js::Node* declaration) {
  auto add = [&](ModuleExport::Form form, std::string_view name, js::Node* value, js::Span span, bool type_only) {
    // A declaration is exported under its own name, so name and local are equal.
    list.exports.push_back(ModuleExport{form, type_only, name, name, value, statement, span});
  };
  switch (declaration->kind) {
    case js::Kind::FunctionDeclaration: {
      auto* function = declaration->as<js::FunctionDeclaration>();
      // The name is read without a test because only a default export may leave it out, and those
      // go through list_default.
      add(ModuleExport::Form::FunctionDeclaration, function->id_or_null->name, function, function->span, false);
      break;
    }
    case js::Kind::ClassDeclaration: {
      auto* declared = declaration->as<js::ClassDeclaration>();
      add(ModuleExport::Form::Class, declared->id_or_null->name, declared, declared->span, declared->declare);
      break;
    }
    case js::Kind::VariableDeclaration: {
      auto* variables = declaration->as<js::VariableDeclaration>();
      for (js::VariableDeclarator* declarator : variables->declarations) {
        // In `export const { a } = f()` the initializer belongs to the whole pattern and not to a,
        // so names from a pattern get a null value.
        bool plain = declarator->id->kind == js::Kind::BindingIdentifier;
        for_each_bound_name(declarator->id, [&](js::BindingIdentifier& name) {
          add(ModuleExport::Form::Variable, name.name, plain ? declarator->init_or_null : nullptr, declarator->span,
              variables->declare);
        });
      }
      break;
    }
    case js::Kind::TSEnumDeclaration: {
      auto* declared = declaration->as<js::TSEnumDeclaration>();
      add(ModuleExport::Form::OtherValue, declared->id->name, nullptr, declared->span, declared->declare);
      break;
    }
    case js::Kind::TSModuleDeclaration: {
      auto* declared = declaration->as<js::TSModuleDeclaration>();
      // A module declared with a string for its name binds no identifier and adds no entry. For
      // `namespace a.b.c` the outermost name, a, is the one exported.
      if (auto* id = declared->id->try_as<js::BindingIdentifier>()) {
        add(ModuleExport::Form::OtherValue, id->name, nullptr, declared->span, is_type_only_namespace(*declared));
      }
      break;
    }
    case js::Kind::TSImportEqualsDeclaration: {
      auto* declared = declaration->as<js::TSImportEqualsDeclaration>();
      add(ModuleExport::Form::OtherValue, declared->id->name, nullptr, declared->span,
          declared->import_kind == js::ImportOrExportKind::Type);
      break;
    }
    case js::Kind::TSDeclareFunction: {
      // An overload or ambient function: the implementation, if any, is listed itself.
      auto* function = declaration->as<js::TSDeclareFunction>();
      // Listing a signature without `declare` would give the name a second entry beside its
      // implementation. An ambient function has no body in this module, hence type_only.
      if (function->declare)
        add(ModuleExport::Form::FunctionDeclaration, function->id_or_null->name, function, function->span, true);
      break;
    }
    case js::Kind::TSInterfaceDeclaration: {
      auto* declared = declaration->as<js::TSInterfaceDeclaration>();
      add(ModuleExport::Form::OtherValue, declared->id->name, nullptr, declared->span, true);
      break;
    }
    case js::Kind::TSTypeAliasDeclaration: {
      auto* declared = declaration->as<js::TSTypeAliasDeclaration>();
      add(ModuleExport::Form::OtherValue, declared->id->name, nullptr, declared->span, true);
      break;
    }
    default: break;
  }
}

// The entry starts as a plain expression without a local name, and the switch narrows it. `export
// default function f() {}` becomes FunctionDeclaration with local f, while `export default () =>
// 1` stays as it began. Name is "default" in each case.
void list_default(ModuleExports& list, js::ExportDefaultDeclaration& statement) {
  js::Node* declaration = statement.declaration;
  ModuleExport entry{
      ModuleExport::Form::DefaultExpression, false, "default", {}, declaration, &statement, declaration->span};
  switch (declaration->kind) {
    case js::Kind::FunctionDeclaration: {
      auto* function = declaration->as<js::FunctionDeclaration>();
      if (function->id_or_null) {
        entry.form = ModuleExport::Form::FunctionDeclaration;
        entry.local = function->id_or_null->name;
      } else {
        entry.form = ModuleExport::Form::DefaultFunction;
      }
      break;
    }
    case js::Kind::ClassDeclaration: {
      auto* declared = declaration->as<js::ClassDeclaration>();
      entry.form = ModuleExport::Form::Class;
      // A class without a name keeps the form Class with an empty local.
      if (declared->id_or_null) entry.local = declared->id_or_null->name;
      break;
    }
    // The form stays DefaultExpression, so readers of an entry have to look at type_only before
    // they trust the form.
    case js::Kind::TSInterfaceDeclaration: entry.type_only = true; break;
    case js::Kind::TSDeclareFunction: return;  // an overload; the implementation follows
    default:
      // `export default (f as T)` counts as an export of the local f. Only the test looks through
      // the wrappers: value_or_null keeps the expression as written.
      if (auto* name = unwrap_expression(declaration)->try_as<js::IdentifierReference>()) {
        entry.form = ModuleExport::Form::Local;
        entry.local = name->name;
      }
      break;
  }
  list.exports.push_back(entry);
}

}  // namespace

// Returns the first node that is not a wrapper, so `(f as T)!` gives f. Being a loop, it uses no
// more stack for deeply nested wrappers.
js::Node* unwrap_expression(js::Node* expression) {
  for (;;) {
    switch (expression->kind) {
      case js::Kind::ParenthesizedExpression:
        expression = expression->as<js::ParenthesizedExpression>()->expression;
        break;
      case js::Kind::TSAsExpression: expression = expression->as<js::TSAsExpression>()->expression; break;
      case js::Kind::TSSatisfiesExpression: expression = expression->as<js::TSSatisfiesExpression>()->expression; break;
      case js::Kind::TSNonNullExpression: expression = expression->as<js::TSNonNullExpression>()->expression; break;
      case js::Kind::TSTypeAssertion: expression = expression->as<js::TSTypeAssertion>()->expression; break;
      default: return expression;
    }
  }
}

ModuleExports list_exports(js::Program& program) {
  ModuleExports list;
  for (js::Statement* statement : program.body) {
    switch (statement->kind) {
      case js::Kind::ImportDeclaration: list.has_module_syntax = true; break;
      case js::Kind::ExportNamedDeclaration: {
        // Set for `export {}` too, which adds no entry but still makes the file a module.
        list.has_module_syntax = true;
        auto* named = statement->as<js::ExportNamedDeclaration>();
        if (named->declaration_or_null) {
          list_declaration(list, statement, named->declaration_or_null);
          if (named->export_kind == js::ImportOrExportKind::Type) list.exports.back().type_only = true;
          break;
        }
        // `export type { T }` marks the whole list and `export { type T }` a single name; either
        // makes the entry type-only.
        bool type_only = named->export_kind == js::ImportOrExportKind::Type;
        for (js::ExportSpecifier* specifier : named->specifiers) {
          // `export { f as g }` gives Local with name g and local f. With `from "x"`, f is a name
          // of the other module, so local stays empty and f can be found only through the
          // statement.
          ModuleExport entry{named->source_or_null ? ModuleExport::Form::ReExport : ModuleExport::Form::Local,
                             type_only || specifier->export_kind == js::ImportOrExportKind::Type,
                             module_export_name(specifier->exported),
                             named->source_or_null ? std::string_view{} : module_export_name(specifier->local),
                             nullptr,
                             statement,
                             specifier->span};
          list.exports.push_back(entry);
        }
        break;
      }
      case js::Kind::ExportDefaultDeclaration:
        list.has_module_syntax = true;
        list_default(list, *statement->as<js::ExportDefaultDeclaration>());
        break;
      case js::Kind::ExportAllDeclaration: {
        list.has_module_syntax = true;
        auto* all = statement->as<js::ExportAllDeclaration>();
        // `export * as ns` exports one known name and becomes an entry. A bare `export *` names
        // nothing that can be listed from this module alone, so its statement is kept instead;
        // `export type *` leaves no trace but the module flag.
        if (all->exported_or_null) {
          list.exports.push_back(ModuleExport{ModuleExport::Form::ReExport,
                                              all->export_kind == js::ImportOrExportKind::Type,
                                              module_export_name(all->exported_or_null),
                                              {},
                                              nullptr,
                                              statement,
                                              all->span});
        } else if (all->export_kind != js::ImportOrExportKind::Type) {
          list.export_stars.push_back(statement);
        }
        break;
      }
      case js::Kind::TSImportEqualsDeclaration:
        // `import A = B` without `export` adds nothing and does not set has_module_syntax.
        if (statement->as<js::TSImportEqualsDeclaration>()->is_export) {
          list.has_module_syntax = true;
          list_declaration(list, statement, statement);
        }
        break;
      case js::Kind::TSExportAssignment:
        list.has_module_syntax = true;
        list.export_assignment_or_null = statement;
        break;
      default: break;
    }
  }
  return list;
}

ModuleIndex::ModuleIndex(js::Program& program, const ModuleExports& exports) {
  // The first declaration of a name is the one kept, as a reader meets it.
  auto add = [&](std::string_view name, LocalDeclaration::Form form, js::Node* value, js::Statement* statement,
                 bool initialized = true) {
    locals_.emplace(name, LocalDeclaration{form, value, statement, initialized});
  };
  for (js::Statement* statement : program.body) {
    js::Node* declaration = statement;
    if (auto* named = statement->try_as<js::ExportNamedDeclaration>()) {
      // `export { f }` declares nothing; f is indexed at its own declaration.
      if (!named->declaration_or_null) continue;
      declaration = named->declaration_or_null;
    } else if (auto* default_export = statement->try_as<js::ExportDefaultDeclaration>()) {
      // A function or class exported as default can still be found by its own name, if it has one.
      // Other expressions match no case below.
      declaration = default_export->declaration;
    }
    switch (declaration->kind) {
      case js::Kind::FunctionDeclaration: {
        auto* function = declaration->as<js::FunctionDeclaration>();
        if (function->id_or_null)
          add(function->id_or_null->name, LocalDeclaration::Form::Function, function, statement);
        break;
      }
      case js::Kind::ClassDeclaration: {
        auto* declared = declaration->as<js::ClassDeclaration>();
        if (declared->id_or_null) add(declared->id_or_null->name, LocalDeclaration::Form::Class, declared, statement);
        break;
      }
      case js::Kind::VariableDeclaration:
        for (js::VariableDeclarator* declarator : declaration->as<js::VariableDeclaration>()->declarations) {
          bool plain = declarator->id->kind == js::Kind::BindingIdentifier;
          for_each_bound_name(declarator->id, [&](js::BindingIdentifier& bound) {
            // A null value has two meanings that `initialized` tells apart: `let x;` has no
            // initializer at all, whereas a name from `const { a } = f()` has one that cannot be
            // given to it alone.
            add(bound.name, LocalDeclaration::Form::Variable, plain ? declarator->init_or_null : nullptr, statement,
                declarator->init_or_null != nullptr);
          });
        }
        break;
      case js::Kind::ImportDeclaration:
        for (js::Node* specifier : declaration->as<js::ImportDeclaration>()->specifiers) {
          // Each specifier is of one of the three kinds, so at most one test sets local. Type-only
          // imports are indexed like the others.
          js::BindingIdentifier* local = nullptr;
          if (auto* named = specifier->try_as<js::ImportSpecifier>()) local = named->local;
          if (auto* fallback = specifier->try_as<js::ImportDefaultSpecifier>()) local = fallback->local;
          if (auto* whole = specifier->try_as<js::ImportNamespaceSpecifier>()) local = whole->local;
          if (local) add(local->name, LocalDeclaration::Form::Import, nullptr, statement);
        }
        break;
      case js::Kind::TSEnumDeclaration:
        add(declaration->as<js::TSEnumDeclaration>()->id->name, LocalDeclaration::Form::Other, nullptr, statement);
        break;
      // Interfaces, type aliases, namespaces, `import A = B` and functions without a body are not
      // indexed, so find knows nothing of them.
      default: break;
    }
  }
  // emplace keeps the first entry, so the source order of the list decides: after `export default
  // f; export { f as g }` the name for f is "default", and both exports are registered under it.
  for (const ModuleExport& entry : exports.exports) {
    if (registers_local(entry)) first_export_.emplace(entry.local, entry.name);
  }
}

// An unknown name gives Form::None. Test the form first, because `initialized` is true in that
// result as well.
LocalDeclaration ModuleIndex::find(std::string_view name) const {
  auto found = locals_.find(name);
  return found == locals_.end() ? LocalDeclaration{} : found->second;
}

// The entry must come from the list given to the constructor. The same predicate filled
// first_export_, so at() finds each such local; for a foreign entry it may throw.
std::string_view ModuleIndex::registered_name(const ModuleExport& entry) const {
  if (!registers_local(entry)) return entry.name;
  return first_export_.at(entry.local);
}

// Type-only entries are left out so that they cannot take the first place: with `export type { f
// as T }` before `export { f as g }`, f is registered as g. Classes and exports without a local
// name go by their own export name.
bool ModuleIndex::registers_local(const ModuleExport& entry) {
  return !entry.type_only && !entry.local.empty() &&
         (entry.form == ModuleExport::Form::FunctionDeclaration || entry.form == ModuleExport::Form::Variable ||
          entry.form == ModuleExport::Form::Local);
}

}  // namespace rsc::compiler
