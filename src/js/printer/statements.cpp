// Program, statements and module items.

#include "js/printer/printer.h"
#include "js/printer/printer_impl.h"
#include "js/printer/quote.h"
#include "js/stack_guard.h"

namespace rsc::js {

// Literals chosen by a condition stay views, whose lengths are known here.
using namespace std::string_view_literals;

// Prints a whole program: hashbang, directives, then statements, with the free print_program
// building a Printer, running it and taking its text. print_statements writes the indentation
// before a statement and the line end after it, while print_statement_inner writes the statement
// itself and calls back for nested bodies. They share the buffer, the indentation depth and
// recorded output positions that tell expression printing where certain first tokens are
// forbidden. The constructor reserves the size hint plus an eighth plus 64 bytes, and takes the
// stack limit of the current thread, so printing has to happen on that same thread.
Printer::Printer(const Program& program, size_t size_hint)
    : out_(size_hint + size_hint / 8 + 64),
      stack_limit_(StackGuard::limit()),
      jsx_(program.source_type.jsx),
      typescript_(program.source_type.is_typescript()) {}

void Printer::print_program(const Program& program) {
  // A hashbang is valid only at the very start of a file, so it goes out before anything else. The
  // stored value is the text after `#!`.
  if (program.hashbang_or_null != nullptr) {
    write("#!");
    write(program.hashbang_or_null->value);
    newline();
  }
  print_directives(program.directives);
  print_statements(program.body, true);
}

void Printer::print_directives(const ArenaVector<Directive*>& directives) {
  for (const Directive* directive : directives) {
    write_indent();
    const StringLiteral& literal = *directive->expression;
    // directive->directive is the text between the quotes, used when the literal has raw text;
    // without it the directive is quoted from its value.
    append_directive(out_, literal.value, directive->directive, !literal.raw.empty());
    write(';');
    newline();
  }
}

// Goes by the value and ignores the raw text, so the source's quotes and escapes are not kept: the
// value `it's` prints as `"it's"`, having one single quote and no double quotes.
void Printer::print_string(const StringLiteral& literal) { append_quoted(out_, literal.value); }

namespace {

// `declare global` (exported or not) without a body.
bool is_bodiless_global(const Node* statement) {
  // Looks through `export` to the declaration it carries, as the ambiguity with the next statement
  // is the same in both forms.
  if (const auto* exported = statement->try_as<ExportNamedDeclaration>();
      exported != nullptr && exported->declaration_or_null != nullptr)
    statement = exported->declaration_or_null;
  const auto* module = statement->try_as<TSModuleDeclaration>();
  return module != nullptr && module->module_kind == TSModuleDeclarationKind::Global && module->body_or_null == nullptr;
}

}  // namespace

// `follows_prologue`: the list opens a program or function body, so a string
// statement before any other statement would read back as a directive.
void Printer::print_statements(const ArenaVector<Statement*>& statements, bool follows_prologue) {
  bool in_prologue = follows_prologue;
  bool after_bodiless_global = false;
  for (const Node* statement : statements) {
    // Parentheses keep `('use strict');` a plain expression statement. This branch can run only
    // for the first statement of a list, because both paths through the loop body clear
    // in_prologue.
    if (in_prologue && statement->kind == Kind::ExpressionStatement &&
        statement->as<ExpressionStatement>()->expression->kind == Kind::StringLiteral) {
      write_indent();
      write('(');
      print_string(*statement->as<ExpressionStatement>()->expression->as<StringLiteral>());
      write(");");
      newline();
      in_prologue = false;  // the parenthesised string ended it
      continue;
    }
    in_prologue = false;
    write_indent();
    // Taken after the indentation, so it is the exact offset of the statement's first byte.
    if (after_bodiless_global) name_start_ = out_.size();
    print_statement(statement);
    newline();
    after_bodiless_global = is_bodiless_global(statement);
  }
}

// Leaves the cursor right after the closing brace; the line end is up to the caller, which may go
// on with ` else`, ` catch ` or ` while (`.
void Printer::print_block(const ArenaVector<Statement*>& body) {
  if (body.empty()) {
    write("{}");
    return;
  }
  write("{\n");
  ++indent_;
  // A block has no directives, so a string statement at its start needs no parentheses.
  print_statements(body, false);
  --indent_;
  write_indent();
  write('}');
}

// Unlike a plain block, the body must have neither directives nor statements to be printed as
// `{}`.
void Printer::print_function_body(const FunctionBody* body) {
  if (body->directives.empty() && body->statements.empty()) {
    write("{}");
    return;
  }
  write("{\n");
  ++indent_;
  print_directives(body->directives);
  // True even when directives were printed just above: a string statement right after them would
  // read back as one more directive.
  print_statements(body->statements, true);
  --indent_;
  write_indent();
  write('}');
}

// Called with the cursor right after the head, such as `while (x)`, or after `do` or `else`. It
// writes the separator itself, a space or a line break, so callers must not add one, and it ends
// without a line break.
void Printer::print_nested_statement(const Node* statement) {
  if (statement->kind == Kind::BlockStatement) {
    write(' ');
    print_block(statement->as<BlockStatement>()->body);
    return;
  }
  newline();
  ++indent_;
  write_indent();
  print_statement(statement);
  --indent_;
}

// Recursion into statements passes through this check. When the stack is nearly used up it prints
// nothing and too_deep_ stays set, so later calls return at once and the recursion unwinds; the
// text is then incomplete and print_program drops it.
void Printer::print_statement(const Node* statement) {
  if (!enter_recursion()) return;
  print_statement_inner(statement);
}

namespace {

// Whether `statement` ends in an `if` without `else`, which would take an
// `else` printed after it.
bool ends_in_open_if(const Node* statement) {
  // Follows the last nested statement in a loop, not by recursion. `while (x) if (a) b();` reaches
  // an `if` without `else` and gives true; `if (a) b(); else c();` goes on to `c();` and gives
  // false.
  while (true) {
    switch (statement->kind) {
      case Kind::IfStatement: {
        const auto* node = statement->as<IfStatement>();
        if (node->alternate_or_null == nullptr) return true;
        statement = node->alternate_or_null;
        break;
      }
      case Kind::ForStatement: statement = statement->as<ForStatement>()->body; break;
      case Kind::ForInStatement: statement = statement->as<ForInStatement>()->body; break;
      case Kind::ForOfStatement: statement = statement->as<ForOfStatement>()->body; break;
      case Kind::WhileStatement: statement = statement->as<WhileStatement>()->body; break;
      case Kind::WithStatement: statement = statement->as<WithStatement>()->body; break;
      case Kind::LabeledStatement: statement = statement->as<LabeledStatement>()->body; break;
      // Blocks stop the search because their brace closes what is inside, and `do` because its own
      // `while (...)` comes last.
      default: return false;
    }
  }
}

}  // namespace

// Writes no semicolon, since the declaration may stand in a `for` head; the statement case adds
// it. `flags` is passed on to the initializers so that kForbidIn reaches them.
void Printer::print_variable_declaration(const VariableDeclaration& declaration, uint8_t flags) {
  write_declare(declaration.declare);
  write(keyword_text(declaration.declaration_kind));
  write(' ');
  bool first = true;
  for (const VariableDeclarator* declarator : declaration.declarations) {
    if (!first) write(", ");
    first = false;
    // With a name as its target, the `!` has to go between two parts that print_pattern would
    // write together, so the name and its annotation are printed by hand.
    if (declarator->definite && declarator->id->kind == Kind::BindingIdentifier) {
      // `let x!: T`: the `!` stands between the name and its annotation.
      const auto* id = declarator->id->as<BindingIdentifier>();
      write_name(id->name);
      write('!');
      print_type_annotation(id->type_annotation_or_null);
    } else {
      print_pattern(declarator->id);
    }
    if (declarator->init_or_null != nullptr) {
      write(" = ");
      // At Level::Comma a sequence is wrapped: `let a = (b, c)`. Bare, the comma would start
      // another declarator.
      print_expression(declarator->init_or_null, Level::Comma, flags);
    }
  }
}

// Prints the first part of a `for` head, which may be a declaration, an assignment target or an
// expression. Patterns are tested before the fallback so that a destructuring target goes to
// print_pattern.
void Printer::print_for_head_part(const Node* node, uint8_t flags) {
  if (node->kind == Kind::VariableDeclaration)
    print_variable_declaration(*node->as<VariableDeclaration>(), flags);
  else if (is_pattern(node->kind))
    print_pattern(node);
  else
    print_expression(node, Level::Lowest, flags);
}

void Printer::print_statement_inner(const Node* statement) {
  switch (statement->kind) {
    case Kind::BlockStatement: print_block(statement->as<BlockStatement>()->body); return;
    case Kind::EmptyStatement: write(';'); return;
    case Kind::ExpressionStatement: {
      const Node* expression = statement->as<ExpressionStatement>()->expression;
      // A lone name needs no guard: no token follows it on which TypeScript
      // could read it as a modifier, and none of the guarded tokens starts it.
      statement_start_ = expression->kind == Kind::IdentifierReference ? kNowhere : out_.size();
      // The position set above must be that of the expression's first byte. An object literal
      // printed there would otherwise be read as a block, hence `({}).a;`.
      print_expression(expression, Level::Lowest, kNoFlags);
      write(';');
      return;
    }
    case Kind::IfStatement: {
      const auto& node = *statement->as<IfStatement>();
      write("if (");
      print_expression(node.test, Level::Lowest, kNoFlags);
      write(')');
      // Printed bare, `if (a) if (b) c(); else d();` would give the `else` to the inner `if`. A
      // consequent that is already a block is not caught here, as ends_in_open_if returns false
      // for it.
      if (node.alternate_or_null != nullptr && ends_in_open_if(node.consequent)) {
        // Braces keep the `else` with this `if`.
        write(" {\n");
        ++indent_;
        // print_statement writes neither indentation nor a line end, so both are supplied here, as
        // print_statements does for a list.
        write_indent();
        print_statement(node.consequent);
        newline();
        --indent_;
        write_indent();
        write('}');
      } else {
        print_nested_statement(node.consequent);
      }
      if (node.alternate_or_null != nullptr) {
        // Both cases have just written a `}`, either the block's own or the one added above, so
        // `else` follows on the same line. Otherwise it starts a new line at the depth of the
        // `if`. This test has to agree with the one that chose the braces.
        if (node.consequent->kind == Kind::BlockStatement || ends_in_open_if(node.consequent)) {
          write(" else");
        } else {
          newline();
          write_indent();
          write("else");
        }
        // An `if` here stays on the line of the `else`, so a long `else if` chain does not indent
        // further with each link.
        if (node.alternate_or_null->kind == Kind::IfStatement) {
          write(' ');
          print_statement(node.alternate_or_null);
        } else {
          print_nested_statement(node.alternate_or_null);
        }
      }
      return;
    }
    case Kind::ForStatement: {
      const auto& node = *statement->as<ForStatement>();
      write("for (");
      // Only the first part carries kForbidIn: once its semicolon is written, a bare `in` can no
      // longer turn the loop into a for-in.
      if (node.init_or_null != nullptr) print_for_head_part(node.init_or_null, kForbidIn);
      // Both semicolons are written even when the parts are absent, which gives `for (;;)`.
      write(';');
      if (node.test_or_null != nullptr) {
        write(' ');
        print_expression(node.test_or_null, Level::Lowest, kNoFlags);
      }
      write(';');
      if (node.update_or_null != nullptr) {
        write(' ');
        print_expression(node.update_or_null, Level::Lowest, kNoFlags);
      }
      write(')');
      print_nested_statement(node.body);
      return;
    }
    case Kind::ForInStatement: {
      const auto& node = *statement->as<ForInStatement>();
      write("for (");
      // A bare `in` inside the left side would be taken for the loop's own.
      print_for_head_part(node.left, kForbidIn);
      write(" in ");
      print_expression(node.right, Level::Lowest, kNoFlags);
      write(')');
      print_nested_statement(node.body);
      return;
    }
    case Kind::ForOfStatement: {
      const auto& node = *statement->as<ForOfStatement>();
      write(node.await ? "for await ("sv : "for ("sv);
      // `for (async of x)` is not a for-of loop; with an escape in the name
      // it is, and the tree stays the same.
      if (!node.await && node.left->kind == Kind::IdentifierReference &&
          node.left->as<IdentifierReference>()->name == "async")
        write("\\u0061sync");
      else
        print_for_head_part(node.left, kForbidIn);
      write(" of ");
      // The grammar allows a single assignment expression after `of`, so a sequence is wrapped:
      // `for (x of (a, b))`. After `in` a full expression is allowed, hence Level::Lowest there.
      print_expression(node.right, Level::Comma, kNoFlags);
      write(')');
      print_nested_statement(node.body);
      return;
    }
    case Kind::WhileStatement: {
      const auto& node = *statement->as<WhileStatement>();
      write("while (");
      print_expression(node.test, Level::Lowest, kNoFlags);
      write(')');
      print_nested_statement(node.body);
      return;
    }
    case Kind::DoWhileStatement: {
      const auto& node = *statement->as<DoWhileStatement>();
      write("do");
      print_nested_statement(node.body);
      // A block gives `} while (x);` on one line; for another body, `while` starts a new line at
      // the depth of `do`.
      if (node.body->kind == Kind::BlockStatement) {
        write(' ');
      } else {
        newline();
        write_indent();
      }
      write("while (");
      print_expression(node.test, Level::Lowest, kNoFlags);
      write(");");
      return;
    }
    case Kind::ContinueStatement:
    case Kind::BreakStatement: {
      const LabelIdentifier* label = statement->kind == Kind::BreakStatement
                                         ? statement->as<BreakStatement>()->label_or_null
                                         : statement->as<ContinueStatement>()->label_or_null;
      write(statement->kind == Kind::BreakStatement ? "break"sv : "continue"sv);
      if (label != nullptr) {
        write(' ');
        write_name(label->name);
      }
      write(';');
      return;
    }
    case Kind::ReturnStatement: {
      const auto& node = *statement->as<ReturnStatement>();
      write("return");
      // The argument must start on the line of `return`, because a line break there would end the
      // statement and return undefined.
      if (node.argument_or_null != nullptr) {
        write(' ');
        print_expression(node.argument_or_null, Level::Lowest, kNoFlags);
      }
      write(';');
      return;
    }
    case Kind::ThrowStatement:
      // As with `return`, no line break may come between the keyword and its argument; here it
      // would be a syntax error.
      write("throw ");
      print_expression(statement->as<ThrowStatement>()->argument, Level::Lowest, kNoFlags);
      write(';');
      return;
    case Kind::WithStatement: {
      const auto& node = *statement->as<WithStatement>();
      write("with (");
      print_expression(node.object, Level::Lowest, kNoFlags);
      write(')');
      print_nested_statement(node.body);
      return;
    }
    case Kind::SwitchStatement: {
      const auto& node = *statement->as<SwitchStatement>();
      write("switch (");
      print_expression(node.discriminant, Level::Lowest, kNoFlags);
      write(") {");
      if (node.cases.empty()) {
        write('}');
        return;
      }
      newline();
      ++indent_;
      // Cases stand one level inside the switch and their statements two: with indent_ at 0,
      // `case` gets two spaces and its statements four.
      for (const SwitchCase* switch_case : node.cases) {
        write_indent();
        if (switch_case->test_or_null != nullptr) {
          write("case ");
          print_expression(switch_case->test_or_null, Level::Lowest, kNoFlags);
          write(':');
        } else {
          write("default:");
        }
        newline();
        ++indent_;
        // A case opens no function or program body, so its strings cannot become directives.
        print_statements(switch_case->consequent, false);
        --indent_;
      }
      --indent_;
      write_indent();
      write('}');
      return;
    }
    case Kind::LabeledStatement: {
      const auto& node = *statement->as<LabeledStatement>();
      write_name(node.label->name);
      write(": ");
      // The body stays on the label's line, as in `a: while (x)`, and nested labels line up the
      // same way: `a: b: while (x)`.
      print_statement(node.body);
      return;
    }
    case Kind::TryStatement: {
      const auto& node = *statement->as<TryStatement>();
      write("try ");
      print_block(node.block->body);
      if (node.handler_or_null != nullptr) {
        // The trailing space serves both forms, `catch {` without a parameter and `catch (e) {`
        // with one.
        write(" catch ");
        if (node.handler_or_null->param_or_null != nullptr) {
          write('(');
          print_pattern(node.handler_or_null->param_or_null);
          write(") ");
        }
        print_block(node.handler_or_null->body->body);
      }
      if (node.finalizer_or_null != nullptr) {
        write(" finally ");
        print_block(node.finalizer_or_null->body);
      }
      return;
    }
    case Kind::DebuggerStatement: write("debugger;"); return;
    case Kind::VariableDeclaration:
      print_variable_declaration(*statement->as<VariableDeclaration>(), kNoFlags);
      // The semicolon is added here and not in print_variable_declaration, which `for` heads use
      // too.
      write(';');
      return;
    case Kind::FunctionDeclaration:
    case Kind::TSDeclareFunction: print_function(*statement->as<Function>(), false); return;
    case Kind::ClassDeclaration: print_class(*statement->as<Class>()); return;
    case Kind::ImportDeclaration: print_import(*statement->as<ImportDeclaration>()); return;
    case Kind::ExportNamedDeclaration: print_export_named(*statement->as<ExportNamedDeclaration>()); return;
    case Kind::ExportDefaultDeclaration: {
      const Node* declaration = statement->as<ExportDefaultDeclaration>()->declaration;
      // Decorators of an exported class come before `export` when the
      // source put them there; the class prints them after.
      write("export default ");
      // These declarations print in their statement form, with no `;` added after them. Other
      // values are expressions and get one.
      if (declaration->kind == Kind::FunctionDeclaration || declaration->kind == Kind::ClassDeclaration ||
          declaration->kind == Kind::TSDeclareFunction || declaration->kind == Kind::TSInterfaceDeclaration) {
        print_statement(declaration);
        return;
      }
      // Recorded after `export default ` so that an expression starting with `function` or `class`
      // at this offset can be told from a declaration and wrapped. Level::Comma also wraps a
      // sequence: `export default (a, b);`.
      export_default_start_ = out_.size();
      print_expression(declaration, Level::Comma, kNoFlags);
      write(';');
      return;
    }
    case Kind::ExportAllDeclaration: {
      const auto& node = *statement->as<ExportAllDeclaration>();
      write(node.export_kind == ImportOrExportKind::Type ? "export type *"sv : "export *"sv);
      if (node.exported_or_null != nullptr) {
        write(" as ");
        // The name may be a string, as in `export * as 'a b' from 'x';`.
        print_module_export_name(node.exported_or_null);
      }
      write(" from ");
      print_string(*node.source);
      print_attributes(node.attributes, node.has_with_clause);
      write(';');
      return;
    }
    // Kinds without a case above go to the TypeScript printer, so a new statement kind needs a
    // case here or there.
    default: print_ts_declaration(statement); return;
  }
}

// Serves import and export specifiers as well as attribute keys, which may be names or strings.
// Strings are quoted again by the quote rule; a kind not listed writes nothing.
void Printer::print_module_export_name(const Node* name) {
  if (name->kind == Kind::StringLiteral)
    print_string(*name->as<StringLiteral>());
  else if (name->kind == Kind::IdentifierName)
    write_name(name->as<IdentifierName>()->name);
  else if (name->kind == Kind::IdentifierReference)
    write_name(name->as<IdentifierReference>()->name);
  else if (name->kind == Kind::BindingIdentifier)
    write_name(name->as<BindingIdentifier>()->name);
}

void Printer::print_attributes(const ArenaVector<ImportAttribute*>& attributes, bool has_with_clause) {
  // An empty clause that was present is kept as ` with {}`. Attributes are printed even when the
  // flag is false.
  if (!has_with_clause && attributes.empty()) return;
  if (attributes.empty()) {
    write(" with {}");
    return;
  }
  write(" with { ");
  bool first = true;
  for (const ImportAttribute* attribute : attributes) {
    if (!first) write(", ");
    first = false;
    print_module_export_name(attribute->key);
    write(": ");
    print_string(*attribute->value);
  }
  write(" }");
}

void Printer::print_import(const ImportDeclaration& node) {
  write("import ");
  if (node.import_kind == ImportOrExportKind::Type) write("type ");
  if (node.phase == ImportPhase::Source) write("source ");
  if (node.phase == ImportPhase::Defer) write("defer ");
  // Separates `import 'x';`, which has no clause, from `import {} from 'x';`, whose clause is
  // empty. Without the flag the specifiers are not looked at.
  if (node.has_bindings_clause) {
    bool wrote_any = false;
    bool in_braces = false;
    // For `import a, { b, c as d } from 'x';` the default writes `a`, `b` opens the braces with `,
    // { `, `c` needs just `, `, and the brace is closed after the loop. The default writes no
    // comma before itself, so the list must hold it first.
    for (const Node* specifier : node.specifiers) {
      if (specifier->kind == Kind::ImportDefaultSpecifier) {
        write_name(specifier->as<ImportDefaultSpecifier>()->local->name);
      } else if (specifier->kind == Kind::ImportNamespaceSpecifier) {
        if (wrote_any) write(", ");
        write("* as ");
        write_name(specifier->as<ImportNamespaceSpecifier>()->local->name);
      } else {
        const auto* named = specifier->as<ImportSpecifier>();
        if (!in_braces) {
          write(wrote_any ? ", { "sv : "{ "sv);
          in_braces = true;
        } else {
          write(", ");
        }
        if (named->import_kind == ImportOrExportKind::Type) write("type ");
        // A string name counts as renamed even when its text equals the local name, since `{ 's'
        // as s }` has no shorter form.
        bool renamed = named->imported->kind != Kind::IdentifierName ||
                       named->imported->as<IdentifierName>()->name != named->local->name;
        if (renamed) {
          print_module_export_name(named->imported);
          write(" as ");
        }
        write_name(named->local->name);
      }
      wrote_any = true;
    }
    if (in_braces)
      write(" }");
    else if (!wrote_any)
      write("{}");
    write(" from ");
  }
  print_string(*node.source);
  print_attributes(node.attributes, node.has_with_clause);
  write(';');
}

namespace {

// The name an export specifier part stands for, or empty for a string name.
std::string_view export_part_name(const Node* part) {
  switch (part->kind) {
    case Kind::IdentifierName: return part->as<IdentifierName>()->name;
    case Kind::IdentifierReference: return part->as<IdentifierReference>()->name;
    default: return {};
  }
}

// Whether a specifier exports under the name it exports (`a`, or `'s'` from
// another module), which is then printed once: `export { 's' as 's' }` would
// read back with a name of its own to rename from.
bool exported_as_itself(const ExportSpecifier& specifier) {
  const Node* local = specifier.local;
  const Node* exported = specifier.exported;
  // Strings must be settled before the comparison by name: export_part_name is empty for a string,
  // so `'a' as 'b'` would pass as equal and lose its new name. A string beside an identifier gives
  // false, and `a as 'a'` is printed in full.
  if (local->kind == Kind::StringLiteral || exported->kind == Kind::StringLiteral) {
    return local->kind == Kind::StringLiteral && exported->kind == Kind::StringLiteral &&
           local->as<StringLiteral>()->value == exported->as<StringLiteral>()->value;
  }
  return export_part_name(local) == export_part_name(exported);
}

}  // namespace

void Printer::print_export_named(const ExportNamedDeclaration& node) {
  if (node.declaration_or_null != nullptr) {
    // A decorated class prints its decorators after `export`.
    write("export ");
    // The declaration writes its own semicolon where it needs one, so this path returns without
    // adding any.
    print_statement(node.declaration_or_null);
    return;
  }
  write(node.export_kind == ImportOrExportKind::Type ? "export type {"sv : "export {"sv);
  bool first = true;
  for (const ExportSpecifier* specifier : node.specifiers) {
    // The opening space comes with the first specifier and the closing one depends on the list,
    // giving `export { a, b };` but `export {};`.
    write(first ? " "sv : ", "sv);
    first = false;
    if (specifier->export_kind == ImportOrExportKind::Type) write("type ");
    print_module_export_name(specifier->local);
    if (!exported_as_itself(*specifier)) {
      write(" as ");
      print_module_export_name(specifier->exported);
    }
  }
  write(node.specifiers.empty() ? "}"sv : " }"sv);
  // Attributes belong to the module being exported from, so without a source they are not printed.
  if (node.source_or_null != nullptr) {
    write(" from ");
    print_string(*node.source_or_null);
    print_attributes(node.attributes, node.has_with_clause);
  }
  write(';');
}

std::optional<std::string> print_program(const Program& program, const PrintOptions& options) {
  Printer printer(program, options.size_hint);
  printer.print_program(program);
  // Checked before the text is taken, because output cut short by the stack limit would be missing
  // statements.
  if (printer.too_deep()) return std::nullopt;
  return printer.take_output();
}

}  // namespace rsc::js
