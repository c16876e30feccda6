// What a "use server" module may export: async functions only. An export
// the text cannot tell (a call's result, an import) is registered anyway and
// checked by the runtime when the module loads; one that plainly is no async
// function is an error here, with its location.

#include <string>

#include "compiler/directives.h"
#include "compiler/plan.h"

namespace rsc::compiler {
namespace {

// How many names `export { a }` -> `const a = b` -> ... are followed.
constexpr int kMaxAliasSteps = 8;

// Declared ahead because judge_value and judge_local call each other: a name leads to its value,
// and that value may be another name.
ExportVerdict judge_value(const ModuleFacts& facts, js::Node* value, int steps);

// `what` finishes the sentence `"x" is ...` in check_server_exports, so pass a noun phrase with
// its article, such as "a class". The callers here pass string literals, which outlive any verdict
// that refers to them.
ExportVerdict not_action(std::string_view what) { return {ExportVerdict::Value::NotAction, what, nullptr}; }

// Only the async case hands the function node back in the verdict; a rejected function carries
// just its description.
ExportVerdict judge_function(js::Node* function, bool async) {
  if (async) return {ExportVerdict::Value::AsyncFunction, {}, function};
  return not_action("a function that is not async");
}

// Looks a module-level name up and judges what it was declared as. `steps` counts the variables
// followed so far and goes up only here, once per variable whose value is another expression to
// judge.
ExportVerdict judge_local(const ModuleFacts& facts, std::string_view name, int steps) {
  // Ends cycles as well as long chains: with `const a = b, b = a`, the lookups run at steps 0 to 8
  // and the call with 9 gives up undecided, so no error is reported.
  if (steps > kMaxAliasSteps) return {};
  LocalDeclaration declaration = facts.index->find(name);
  switch (declaration.form) {
    case LocalDeclaration::Form::Function:
      return judge_function(declaration.value_or_null, declaration.value_or_null->as<js::Function>()->async);
    case LocalDeclaration::Form::Variable:
      // A variable with no recorded value gives nothing to judge, so it stays undecided rather
      // than becoming an error.
      if (!declaration.value_or_null) return {};
      return judge_value(facts, declaration.value_or_null, steps + 1);
    case LocalDeclaration::Form::Class: return not_action("a class");
    case LocalDeclaration::Form::Other: return not_action("an enum");
    // An import's value lives in another module and an unknown name has no declaration here, so
    // neither can be called wrong from this text.
    case LocalDeclaration::Form::Import:
    case LocalDeclaration::Form::None: return {};
  }
  return {};
}

// Judges an expression by its syntax alone. It is unwrapped first, so the switch sees the inner
// expression and not what surrounds it. NotAction is returned only for kinds that can never
// evaluate to an async function.
ExportVerdict judge_value(const ModuleFacts& facts, js::Node* value, int steps) {
  value = unwrap_expression(value);
  switch (value->kind) {
    case js::Kind::FunctionExpression:
    case js::Kind::FunctionDeclaration: return judge_function(value, value->as<js::Function>()->async);
    case js::Kind::ArrowFunctionExpression:
      return judge_function(value, value->as<js::ArrowFunctionExpression>()->async);
    case js::Kind::ClassExpression:
    case js::Kind::ClassDeclaration: return not_action("a class");
    case js::Kind::StringLiteral:
    case js::Kind::TemplateLiteral: return not_action("a string");
    case js::Kind::NumericLiteral: return not_action("a number");
    case js::Kind::BigIntLiteral: return not_action("a bigint");
    case js::Kind::BooleanLiteral: return not_action("a boolean");
    case js::Kind::NullLiteral: return not_action("null");
    case js::Kind::RegExpLiteral: return not_action("a regular expression");
    case js::Kind::ObjectExpression: return not_action("an object");
    case js::Kind::ArrayExpression: return not_action("an array");
    case js::Kind::JSXElement:
    case js::Kind::JSXFragment: return not_action("a JSX element");
    // These operators yield primitives whatever their operands are, as in `-x`, `i++`, `a + b` or
    // `#p in o`, so the operands need no look.
    case js::Kind::UnaryExpression:
    case js::Kind::UpdateExpression:
    case js::Kind::BinaryExpression:
    case js::Kind::PrivateInExpression: return not_action("a value that is not a function");
    // `steps` is passed on unchanged, since judge_local raises it when it follows the variable.
    case js::Kind::IdentifierReference: return judge_local(facts, value->as<js::IdentifierReference>()->name, steps);
    // A kind not listed, such as the call in `export const a = wrap(f)`, may still produce an
    // async function. A new case belongs above only if its result can never be one.
    default: return {};
  }
}

}  // namespace

// Picks the starting point for each export form: a value at hand goes to judge_value, a local name
// to judge_local, both with a fresh step count.
ExportVerdict judge_export(const ModuleFacts& facts, const ModuleExport& entry) {
  switch (entry.form) {
    case ModuleExport::Form::FunctionDeclaration:
    case ModuleExport::Form::DefaultFunction:
    case ModuleExport::Form::Class:
    case ModuleExport::Form::DefaultExpression: return judge_value(facts, entry.value_or_null, 0);
    case ModuleExport::Form::Variable:
      if (!entry.value_or_null) return {};
      return judge_value(facts, entry.value_or_null, 0);
    case ModuleExport::Form::Local: return judge_local(facts, entry.local, 0);
    // The exported value is defined in another module, so only the runtime can check it.
    case ModuleExport::Form::ReExport: return {};
    case ModuleExport::Form::OtherValue: return not_action("an enum or namespace");
  }
  return {};
}

// Reports every offending export instead of stopping at the first, so one compile shows them all.
void check_server_exports(const ModuleFacts& facts, Plan& plan) {
  for (js::Statement* star : facts.exports.export_stars) {
    plan.error("export-star-in-server",
               "`export *` is not allowed in a \"use server\" module: the names it exports are only known at run "
               "time, so no server reference can be made for them. Export each action by name.",
               star->span, "re-exports unknown names");
  }
  if (facts.exports.export_assignment_or_null) {
    plan.error("export-not-action", "A \"use server\" module can only export async functions by name, not `export =`.",
               facts.exports.export_assignment_or_null->span);
  }
  for (const ModuleExport& entry : facts.exports.exports) {
    // Types are gone at run time, so there is no value to register or check.
    if (entry.type_only) continue;
    ExportVerdict verdict = judge_export(facts, entry);
    // Undecided verdicts pass here along with async functions; only a definite mismatch is an
    // error.
    if (verdict.value != ExportVerdict::Value::NotAction) continue;
    plan.error("export-not-action",
               "Only async functions can be exported from a \"use server\" module, but \"" + std::string(entry.name) +
                   "\" is " + std::string(verdict.what) + ".",
               entry.span, "not an async function");
  }
}

// The checks form one else-if chain, so each function gets at most one error, and their order
// decides which. An entry must have a body with at least one directive, because the first is read
// unconditionally.
void check_inline_functions(const ModuleFacts& facts, Plan& plan) {
  for (const InlineServerFunction& function : facts.walk.functions) {
    // The first directive is only a starting value: with "use strict" before "use server", the
    // loop moves the span to the latter.
    js::Span span = function.body->directives[0]->span;
    for (const js::Directive* directive : function.body->directives) {
      if (directive->directive == kUseServer) span = directive->span;
    }
    if (facts.use_client) {
      plan.error("server-function-in-client",
                 "A \"use server\" function cannot be defined in a \"use client\" module. Move it to a \"use server\" "
                 "module and import it from there.",
                 span, "server function in a client module");
    } else if (!function.async) {
      // The span runs from the function's start to its body's start, marking the header where
      // `async` belongs and not the whole body.
      plan.error("action-not-async", "A function with a \"use server\" directive must be async.",
                 js::Span{function.node->span.start, function.body->span.start}, "not async");
    } else if (function.outer_this_use.end != 0) {
      // An end of 0 means no such use was found, since a real use has text and so ends past offset
      // 0. The two checks below rely on the same convention.
      plan.error("server-function-this",
                 "A \"use server\" function inside another function or class cannot use `this`, `super` or "
                 "`arguments` of what encloses it, nor a private `#name` of an enclosing class: it moves to module "
                 "level, where they would mean something else. Use a value in a variable instead.",
                 function.outer_this_use, "of what encloses it");
    } else if (function.captured_in_parameters.end != 0) {
      plan.error("server-function-parameter",
                 "A default value of a \"use server\" function's parameter cannot read a variable of the function "
                 "around it: the captured values reach it only inside its body. Read the variable in the body.",
                 function.captured_in_parameters, "captured from the enclosing function");
    } else if (function.own_arguments_use.end != 0 && !function.captured.empty()) {
      // Needs both conditions: without captures no sealed values are put in front, so `arguments`
      // holds just what the caller passed.
      plan.error("server-function-arguments",
                 "A \"use server\" function that captures variables of the function around it cannot use "
                 "`arguments`: the sealed captured values come first. Use a rest parameter instead.",
                 function.own_arguments_use, "would include the sealed values");
    } else if (function.method) {
      // Being last, this is reached only by an async method that passed every check above; one
      // that is not async gets the async error alone.
      plan.error("server-function-method",
                 "A \"use server\" directive is not supported in a method, getter or setter; use an async function "
                 "or arrow function.",
                 span, "in a method");
    }
  }
}

}  // namespace rsc::compiler
