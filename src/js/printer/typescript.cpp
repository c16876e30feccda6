// TypeScript: types, signatures and declarations, printed as they stand.
// Types keep their TSParenthesizedType nodes, so they need no precedence of
// their own here.

#include "js/printer/printer_impl.h"

namespace rsc::js {

// Literals chosen by a condition stay views, whose lengths are known here.
using namespace std::string_view_literals;

namespace {

// Maps the kinds whose whole text is one fixed word to that word, and gives nullptr for the rest.
// print_type relies on the nullptr to tell that a type has parts of its own and must go through
// its switch, so a kind added here no longer reaches that switch.
const char* keyword_type_text(Kind kind) {
  switch (kind) {
    case Kind::TSAnyKeyword: return "any";
    case Kind::TSUnknownKeyword: return "unknown";
    case Kind::TSNumberKeyword: return "number";
    case Kind::TSObjectKeyword: return "object";
    case Kind::TSBooleanKeyword: return "boolean";
    case Kind::TSBigIntKeyword: return "bigint";
    case Kind::TSStringKeyword: return "string";
    case Kind::TSSymbolKeyword: return "symbol";
    case Kind::TSVoidKeyword: return "void";
    case Kind::TSUndefinedKeyword: return "undefined";
    case Kind::TSNullKeyword: return "null";
    case Kind::TSNeverKeyword: return "never";
    case Kind::TSIntrinsicKeyword: return "intrinsic";
    case Kind::TSThisType: return "this";
    default: return nullptr;
  }
}

// Gives the sign in front of `readonly` or `?` in a mapped type. None and True both give an empty
// text, so the result can't tell a missing modifier from a plain one; print_compound_type tests
// for None before it calls this.
const char* mapped_modifier_text(TSMappedTypeModifier modifier) {
  switch (modifier) {
    case TSMappedTypeModifier::None: return "";
    case TSMappedTypeModifier::True: return "";
    case TSMappedTypeModifier::Plus: return "+";
    case TSMappedTypeModifier::Minus: return "-";
  }
  return "";
}

}  // namespace

// Whether `type` prints starting with `<` (a generic function type), which
// right after another `<` would read as `<<`.
bool type_starts_with_angle(const Node* type) {
  // Each step moves to the child that prints first, so the loop reaches the leftmost type without
  // recursion. For `<T>() => void` it answers true at once; for `(<T>() => void)[]` it goes from
  // the array to the parenthesized type, whose `(` comes first, and answers false.
  while (true) {
    switch (type->kind) {
      case Kind::TSFunctionType: return type->as<TSFunctionType>()->type_parameters_or_null != nullptr;
      case Kind::TSUnionType: type = type->as<TSUnionType>()->types[0]; break;
      case Kind::TSIntersectionType: type = type->as<TSIntersectionType>()->types[0]; break;
      case Kind::TSArrayType: type = type->as<TSArrayType>()->element_type; break;
      case Kind::TSIndexedAccessType: type = type->as<TSIndexedAccessType>()->object_type; break;
      case Kind::TSConditionalType: type = type->as<TSConditionalType>()->check_type; break;
      case Kind::TSOptionalType: type = type->as<TSOptionalType>()->type_annotation; break;
      default: return false;
    }
  }
}

// Writes the colon together with the type, so a missing annotation leaves no trace and callers can
// pass a null pointer without testing it. Places that need the type after another separator take
// the inner `type_annotation` and call print_type instead.
void Printer::print_type_annotation(const TSTypeAnnotation* annotation_or_null) {
  if (annotation_or_null == nullptr) return;
  write(": ");
  print_type(annotation_or_null->type_annotation);
}

// Prints the list in angle brackets or, for null, nothing. With `trailing_comma` the list closes
// as `<T,>`, the form that keeps the type parameters of an arrow function in a .tsx file from
// reading as a JSX tag.
void Printer::print_type_parameters(const TSTypeParameterDeclaration* parameters_or_null, bool trailing_comma) {
  if (parameters_or_null == nullptr) return;
  write('<');
  bool first = true;
  for (const TSTypeParameter* parameter : parameters_or_null->params) {
    if (!first) write(", ");
    first = false;
    if (parameter->const_) write("const ");
    if (parameter->in) write("in ");
    if (parameter->out) write("out ");
    write_name(parameter->name->name);
    if (parameter->constraint_or_null != nullptr) {
      write(" extends ");
      print_type(parameter->constraint_or_null);
    }
    if (parameter->default_or_null != nullptr) {
      write(" = ");
      print_type(parameter->default_or_null);
    }
  }
  write(trailing_comma ? ",>"sv : ">"sv);
}

void Printer::print_type_arguments(const TSTypeParameterInstantiation* arguments_or_null) {
  if (arguments_or_null == nullptr) return;
  write('<');
  // Without the space, `Foo< <T>(x: T) => T>` would print with a `<<`, which reads as a shift
  // operator. Just the first argument can touch the opening bracket, since the later ones follow a
  // comma and a space. The emptiness test guards the access to params[0].
  if (!arguments_or_null->params.empty() && type_starts_with_angle(arguments_or_null->params[0])) write(' ');
  bool first = true;
  for (const Node* type : arguments_or_null->params) {
    if (!first) write(", ");
    first = false;
    print_type(type);
  }
  write('>');
}

// Prints a dotted name by recursing into the left side first: for `A.B.C` the outer node holds `C`
// on the right and `A.B` on the left, so the names come out in source order. The leftmost part may
// be an identifier or `this`.
void Printer::print_entity_name(const Node* name) {
  switch (name->kind) {
    case Kind::TSQualifiedName: {
      const auto& qualified = *name->as<TSQualifiedName>();
      print_entity_name(qualified.left);
      write('.');
      write_name(qualified.right->name);
      return;
    }
    case Kind::IdentifierReference: write_name(name->as<IdentifierReference>()->name); return;
    case Kind::IdentifierName: write_name(name->as<IdentifierName>()->name); return;
    case Kind::ThisExpression:
    case Kind::TSThisType: write("this"); return;
    default: print_type(name); return;
  }
}

// Prints the part that methods, call and construct signatures, function types and constructor
// types share. The caller picks the separator, `: ` for members and ` => ` for types, and it is
// written just when there is a return type, so a signature without one ends at its parameters.
void Printer::print_signature_tail(const TSTypeParameterDeclaration* type_parameters_or_null,
                                   const TSThisParameter* this_param_or_null,
                                   const ArenaVector<FormalParameter*>& params,
                                   const TSTypeAnnotation* return_type_or_null, std::string_view return_separator) {
  print_type_parameters(type_parameters_or_null);
  print_params(params, this_param_or_null);
  if (return_type_or_null != nullptr) {
    write(return_separator);
    print_type(return_type_or_null->type_annotation);
  }
}

// Writes one member of an interface or type literal without its terminator. The callers add it,
// `;` and a line break in an interface and `; ` in a type literal, so a separator written here
// would come out twice.
void Printer::print_type_member(const Node* member) {
  if (!enter_recursion()) return;
  switch (member->kind) {
    case Kind::TSPropertySignature: {
      const auto& property = *member->as<TSPropertySignature>();
      if (property.readonly) write("readonly ");
      print_property_key(property.key, property.computed);
      if (property.optional) write('?');
      print_type_annotation(property.type_annotation_or_null);
      return;
    }
    case Kind::TSMethodSignature: {
      const auto& method = *member->as<TSMethodSignature>();
      if (method.method_kind == TSMethodSignatureKind::Get) write("get ");
      if (method.method_kind == TSMethodSignatureKind::Set) write("set ");
      print_property_key(method.key, method.computed);
      if (method.optional) write('?');
      print_signature_tail(method.type_parameters_or_null, method.this_param_or_null, method.params,
                           method.return_type_or_null, ": ");
      return;
    }
    case Kind::TSCallSignatureDeclaration: {
      const auto& call = *member->as<TSCallSignatureDeclaration>();
      print_signature_tail(call.type_parameters_or_null, call.this_param_or_null, call.params, call.return_type_or_null,
                           ": ");
      return;
    }
    case Kind::TSConstructSignatureDeclaration: {
      const auto& construct = *member->as<TSConstructSignatureDeclaration>();
      write("new ");
      print_signature_tail(construct.type_parameters_or_null, nullptr, construct.params, construct.return_type_or_null,
                           ": ");
      return;
    }
    case Kind::TSIndexSignature: {
      const auto& index = *member->as<TSIndexSignature>();
      if (index.static_) write("static ");
      if (index.readonly) write("readonly ");
      write('[');
      bool first = true;
      for (const BindingIdentifier* parameter : index.parameters) {
        if (!first) write(", ");
        first = false;
        print_pattern(parameter);
      }
      write(']');
      print_type_annotation(index.type_annotation);
      return;
    }
    default: return;
  }
}

// `T[][]` and `T[K][L]` nest to the left, as long as the source makes them:
// walk down to the element type, print it, then each suffix.
void Printer::print_element_access_chain(const Node* type) {
  // chain_links_ is a stack shared by nested calls: an index type printed below may hold a chain
  // of its own, which pushes above `base`. Each call reads and removes just the entries from its
  // own `base` up, so the links of the outer chain survive.
  size_t base = chain_links_.size();
  const Node* element = type;
  while (element->kind == Kind::TSArrayType || element->kind == Kind::TSIndexedAccessType) {
    chain_links_.push_back(element);
    element = element->kind == Kind::TSArrayType ? element->as<TSArrayType>()->element_type
                                                 : element->as<TSIndexedAccessType>()->object_type;
  }
  print_type(element);
  // The walk pushed the outermost link first, so the suffixes are written from the top of the
  // stack down. For `T[K][]` the array node is pushed, then the indexed access; after `T` comes
  // `[K]`, then `[]`.
  for (size_t i = chain_links_.size(); i-- > base;) {
    // The pointer is copied out and the loop counts by index because the print_type call below can
    // grow chain_links_ and move its storage, which would leave a reference or iterator dangling.
    const Node* link = chain_links_[i];
    if (link->kind == Kind::TSArrayType) {
      write("[]");
    } else {
      write('[');
      print_type(link->as<TSIndexedAccessType>()->index_type);
      write(']');
    }
  }
  chain_links_.resize(base);
}

// The entry point for a type node, which must not be null. The one-word kinds are settled first by
// the table, then the switch takes the common kinds, and what is left goes to print_compound_type,
// whose own default passes the node to print_expression. A kind missing from both switches
// therefore ends up printed as an expression.
void Printer::print_type(const Node* type) {
  if (!enter_recursion()) return;
  if (const char* keyword = keyword_type_text(type->kind)) {
    write(keyword);
    return;
  }
  switch (type->kind) {
    case Kind::TSTypeReference: {
      const auto& reference = *type->as<TSTypeReference>();
      print_entity_name(reference.type_name);
      print_type_arguments(reference.type_arguments_or_null);
      return;
    }
    case Kind::TSArrayType:
    case Kind::TSIndexedAccessType: print_element_access_chain(type); return;
    case Kind::TSOptionalType:
      print_type(type->as<TSOptionalType>()->type_annotation);
      write('?');
      return;
    case Kind::TSRestType:
      write("...");
      print_type(type->as<TSRestType>()->type_annotation);
      return;
    case Kind::TSJSDocNullabilityType: {
      const auto& jsdoc = *type->as<TSJSDocNullabilityType>();
      // The mark can stand on either side: `?T` and `!T` when `postfix` is false, `T?` and `T!`
      // when it is true. Exactly one of the two tests below holds, so the mark is written once.
      char mark = jsdoc.non_null ? '!' : '?';
      if (!jsdoc.postfix) write(mark);
      print_type(jsdoc.type_annotation);
      if (jsdoc.postfix) write(mark);
      return;
    }
    case Kind::TSFunctionType: {
      const auto& function = *type->as<TSFunctionType>();
      print_signature_tail(function.type_parameters_or_null, function.this_param_or_null, function.params,
                           function.return_type, " => ");
      return;
    }
    case Kind::TSConstructorType: {
      const auto& constructor = *type->as<TSConstructorType>();
      write(constructor.abstract ? "abstract new "sv : "new "sv);
      print_signature_tail(constructor.type_parameters_or_null, nullptr, constructor.params, constructor.return_type,
                           " => ");
      return;
    }
    case Kind::TSConditionalType: {
      const auto& conditional = *type->as<TSConditionalType>();
      print_type(conditional.check_type);
      write(" extends ");
      print_type(conditional.extends_type);
      write(" ? ");
      print_type(conditional.true_type);
      write(" : ");
      print_type(conditional.false_type);
      return;
    }
    case Kind::TSTypeOperator: {
      const auto& operator_type = *type->as<TSTypeOperator>();
      write(operator_type.operator_ == TSTypeOperatorKind::Keyof    ? "keyof "sv
            : operator_type.operator_ == TSTypeOperatorKind::Unique ? "unique "sv
                                                                    : "readonly "sv);
      print_type(operator_type.type_annotation);
      return;
    }
    case Kind::TSLiteralType: print_expression(type->as<TSLiteralType>()->literal, Level::Lowest, kNoFlags); return;
    case Kind::TSParenthesizedType:
      write('(');
      print_type(type->as<TSParenthesizedType>()->type_annotation);
      write(')');
      return;
    default: print_compound_type(type); return;
  }
}

// The rest of print_type, out of line so that the frame of the recursion
// through the common types stays small.
void Printer::print_compound_type(const Node* type) {
  switch (type->kind) {
    case Kind::TSUnionType:
    case Kind::TSIntersectionType: {
      bool is_union = type->kind == Kind::TSUnionType;
      const auto& types = is_union ? type->as<TSUnionType>()->types : type->as<TSIntersectionType>()->types;
      bool first = true;
      for (const Node* member : types) {
        if (!first) write(is_union ? " | "sv : " & "sv);
        first = false;
        print_type(member);
      }
      return;
    }
    case Kind::TSTupleType: {
      write('[');
      bool first = true;
      for (const Node* element : type->as<TSTupleType>()->element_types) {
        if (!first) write(", ");
        first = false;
        print_type(element);
      }
      write(']');
      return;
    }
    case Kind::TSNamedTupleMember: {
      const auto& member = *type->as<TSNamedTupleMember>();
      write_name(member.label->name);
      write(member.optional ? "?: "sv : ": "sv);
      print_type(member.element_type);
      return;
    }
    case Kind::TSTypeLiteral: {
      const auto& members = type->as<TSTypeLiteral>()->members;
      if (members.empty()) {
        write("{}");
        return;
      }
      // Each member is followed by `; `, the last one too, so the closing brace needs no space of
      // its own: two members give `{ a: string; b: number; }`.
      write("{ ");
      for (const Node* member : members) {
        print_type_member(member);
        write("; ");
      }
      write('}');
      return;
    }
    case Kind::TSMappedType: {
      const auto& mapped = *type->as<TSMappedType>();
      write("{ ");
      // A removed `readonly` arrives as Minus and prints as `-readonly `, an added one as
      // `+readonly ` or, for True, as plain `readonly `; None skips the block. The optional mark
      // after the bracket works the same way, so `{ -readonly [K in keyof T]-?: T[K] }` uses both.
      if (mapped.readonly != TSMappedTypeModifier::None) {
        write(mapped_modifier_text(mapped.readonly));
        write("readonly ");
      }
      write('[');
      // The type parameter's parts are written by hand, since a mapped type joins the name to its
      // constraint with `in` where print_type_parameters would write `extends`.
      write_name(mapped.type_parameter->name->name);
      write(" in ");
      if (mapped.type_parameter->constraint_or_null != nullptr) print_type(mapped.type_parameter->constraint_or_null);
      if (mapped.name_type_or_null != nullptr) {
        write(" as ");
        print_type(mapped.name_type_or_null);
      }
      write(']');
      if (mapped.optional != TSMappedTypeModifier::None) {
        write(mapped_modifier_text(mapped.optional));
        write('?');
      }
      if (mapped.type_annotation_or_null != nullptr) {
        write(": ");
        print_type(mapped.type_annotation_or_null);
      }
      write(" }");
      return;
    }
    case Kind::TSInferType: {
      const TSTypeParameter& parameter = *type->as<TSInferType>()->type_parameter;
      write("infer ");
      write_name(parameter.name->name);
      if (parameter.constraint_or_null != nullptr) {
        write(" extends ");
        print_type(parameter.constraint_or_null);
      }
      return;
    }
    case Kind::TSTypeQuery: {
      const auto& query = *type->as<TSTypeQuery>();
      write("typeof ");
      print_entity_name(query.expr_name);
      print_type_arguments(query.type_arguments_or_null);
      return;
    }
    case Kind::TSImportType: {
      const auto& import = *type->as<TSImportType>();
      write("import(");
      print_type(import.argument);
      if (import.options_or_null != nullptr) {
        write(", ");
        print_expression(import.options_or_null, Level::Comma, kNoFlags);
      }
      write(')');
      if (import.qualifier_or_null != nullptr) {
        write('.');
        print_entity_name(import.qualifier_or_null);
      }
      print_type_arguments(import.type_arguments_or_null);
      return;
    }
    case Kind::TSTemplateLiteralType: {
      const auto& literal = *type->as<TSTemplateLiteralType>();
      write('`');
      // The text pieces and the types alternate, starting with a piece: for `a${T}b` the pieces
      // are `a` and `b` and the one type is `T`. The size test lets the last piece stand without a
      // type after it. The raw text still holds its escapes, so it is written unchanged.
      for (uint32_t i = 0; i < literal.quasis.size(); ++i) {
        write(literal.quasis[i]->raw);
        if (i < literal.types.size()) {
          write("${");
          print_type(literal.types[i]);
          write('}');
        }
      }
      write('`');
      return;
    }
    case Kind::TSTypePredicate: {
      const auto& predicate = *type->as<TSTypePredicate>();
      if (predicate.asserts) write("asserts ");
      print_entity_name(predicate.parameter_name);
      if (predicate.type_annotation_or_null != nullptr) {
        write(" is ");
        // print_type gets the inner type because print_type_annotation would add `: ` after ` is
        // `. Without an annotation the text ends at the name, as in `asserts x`.
        print_type(predicate.type_annotation_or_null->type_annotation);
      }
      return;
    }
    default:
      // A value in a type position (`typeof` targets are entity names).
      print_expression(type, Level::Lowest, kNoFlags);
      return;
  }
}

namespace {

// Whether a type's text starts with the name `intrinsic`, neither qualified
// nor with type arguments: as the whole body of a type alias, `type T =
// intrinsic` declares a type the compiler provides, so the name must not
// come first there.
bool starts_with_bare_intrinsic_name(const Node* type) {
  // Follows the first printed child as type_starts_with_angle does, and stops at a node that isn't
  // one of the left-nested kinds. A parenthesized type ends the walk with false, since its `(`
  // already comes before the name.
  while (true) {
    switch (type->kind) {
      case Kind::TSUnionType: type = type->as<TSUnionType>()->types[0]; break;
      case Kind::TSIntersectionType: type = type->as<TSIntersectionType>()->types[0]; break;
      case Kind::TSArrayType: type = type->as<TSArrayType>()->element_type; break;
      case Kind::TSIndexedAccessType: type = type->as<TSIndexedAccessType>()->object_type; break;
      case Kind::TSConditionalType: type = type->as<TSConditionalType>()->check_type; break;
      case Kind::TSTypeReference: {
        const auto& reference = *type->as<TSTypeReference>();
        // `intrinsic<T>` has type arguments and `intrinsic.A` has a TSQualifiedName as its name,
        // so both answer false, while the first member of `intrinsic | string` answers true. The
        // keyword itself is a TSIntrinsicKeyword, which falls to the default, so a real `type T =
        // intrinsic` gets no leading bar.
        return reference.type_arguments_or_null == nullptr && reference.type_name->kind == Kind::IdentifierReference &&
               reference.type_name->as<IdentifierReference>()->name == "intrinsic";
      }
      default: return false;
    }
  }
}

}  // namespace

// Prints one TypeScript declaration with no line break after it. The block forms print an empty
// body as ` {}` and return before `indent_` is raised, so each `++indent_` is matched by the
// `--indent_` further down the same path. A kind not listed writes nothing.
void Printer::print_ts_declaration(const Node* declaration) {
  switch (declaration->kind) {
    case Kind::TSInterfaceDeclaration: {
      const auto& interface = *declaration->as<TSInterfaceDeclaration>();
      write_declare(interface.declare);
      write("interface ");
      write_name(interface.id->name);
      print_type_parameters(interface.type_parameters_or_null);
      if (!interface.extends.empty()) {
        write(" extends ");
        bool first = true;
        for (const TSInterfaceHeritage* heritage : interface.extends) {
          if (!first) write(", ");
          first = false;
          print_entity_name(heritage->expression);
          print_type_arguments(heritage->type_arguments_or_null);
        }
      }
      const ArenaVector<Node*>& members = interface.body->body;
      if (members.empty()) {
        write(" {}");
        return;
      }
      write(" {\n");
      ++indent_;
      for (const Node* member : members) {
        write_indent();
        print_type_member(member);
        write(";\n");
      }
      --indent_;
      write_indent();
      write('}');
      return;
    }
    case Kind::TSTypeAliasDeclaration: {
      const auto& alias = *declaration->as<TSTypeAliasDeclaration>();
      write_declare(alias.declare);
      write("type ");
      write_name(alias.id->name);
      print_type_parameters(alias.type_parameters_or_null);
      write(" = ");
      // A leading `|`, which the reading of a union skips, keeps a reference
      // to a type named `intrinsic` from reading back as the keyword.
      if (starts_with_bare_intrinsic_name(alias.type_annotation)) write("| ");
      print_type(alias.type_annotation);
      write(';');
      return;
    }
    case Kind::TSEnumDeclaration: {
      const auto& enumeration = *declaration->as<TSEnumDeclaration>();
      write_declare(enumeration.declare);
      if (enumeration.const_) write("const ");
      write("enum ");
      write_name(enumeration.id->name);
      if (enumeration.members.empty()) {
        write(" {}");
        return;
      }
      write(" {\n");
      ++indent_;
      for (const TSEnumMember* member : enumeration.members) {
        write_indent();
        if (member->id->kind == Kind::StringLiteral)
          print_string(*member->id->as<StringLiteral>());
        else
          print_property_key(member->id, false);
        if (member->initializer_or_null != nullptr) {
          write(" = ");
          print_expression(member->initializer_or_null, Level::Comma, kNoFlags);
        }
        write(",\n");
      }
      --indent_;
      write_indent();
      write('}');
      return;
    }
    case Kind::TSModuleDeclaration: {
      // A pointer rather than a reference, because the loop below moves it inward through nested
      // declarations. `declare` and the leading keyword are taken from the outermost one, before
      // it moves.
      const auto* module = declaration->as<TSModuleDeclaration>();
      write_declare(module->declare);
      switch (module->module_kind) {
        // `global` gets no space since no name follows: the test below skips its id, and the body
        // brings its own leading space.
        case TSModuleDeclarationKind::Global: write("global"); break;
        case TSModuleDeclarationKind::Module: write("module "); break;
        case TSModuleDeclarationKind::Namespace: write("namespace "); break;
      }
      if (module->module_kind != TSModuleDeclarationKind::Global) print_module_export_name(module->id);
      // `namespace a.b.c {}` is nested declarations; the inner ones print
      // only their names.
      while (module->body_or_null != nullptr && module->body_or_null->kind == Kind::TSModuleDeclaration) {
        // For `namespace a.b.c {}` the loop runs twice, adding `.b` and `.c`, and leaves `module`
        // at `c`. What follows then looks at the innermost declaration, whose body is a block or
        // missing.
        module = module->body_or_null->as<TSModuleDeclaration>();
        write('.');
        print_module_export_name(module->id);
      }
      if (module->body_or_null == nullptr) {
        // A `global` without a body is one only before a name or `export`
        // (as the parser reads it): a `;` would make `global` a name.
        if (module->module_kind != TSModuleDeclarationKind::Global) write(';');
        return;
      }
      const auto& block = *module->body_or_null->as<TSModuleBlock>();
      if (block.directives.empty() && block.body.empty()) {
        write(" {}");
        return;
      }
      write(" {\n");
      ++indent_;
      // The parser reads no prologue in a namespace body: a string
      // statement there is an ordinary statement.
      print_directives(block.directives);
      print_statements(block.body, false);
      --indent_;
      write_indent();
      write('}');
      return;
    }
    case Kind::TSImportEqualsDeclaration: {
      const auto& import = *declaration->as<TSImportEqualsDeclaration>();
      if (import.is_export) write("export ");
      write(import.import_kind == ImportOrExportKind::Type ? "import type "sv : "import "sv);
      write_name(import.id->name);
      write(" = ");
      // Two forms share the declaration: `import A = require("x")` refers to a module by its
      // string, and `import A = B.C` is an alias of a dotted name, which prints as an entity name.
      if (import.module_reference->kind == Kind::TSExternalModuleReference) {
        write("require(");
        print_string(*import.module_reference->as<TSExternalModuleReference>()->expression);
        write(')');
      } else {
        print_entity_name(import.module_reference);
      }
      write(';');
      return;
    }
    case Kind::TSExportAssignment:
      write("export = ");
      print_expression(declaration->as<TSExportAssignment>()->expression, Level::Comma, kNoFlags);
      write(';');
      return;
    case Kind::TSNamespaceExportDeclaration:
      write("export as namespace ");
      write_name(declaration->as<TSNamespaceExportDeclaration>()->id->name);
      write(';');
      return;
    default: return;
  }
}

}  // namespace rsc::js
