/*
 * Parses small programs and checks how `Visitor` walks and rewrites the tree. Each visitor here
 * derives from `Visitor` with itself as the template argument and replaces some hooks; a hook goes
 * deeper by calling the matching `walk_` function or the base version, and stops the descent by
 * returning without it. Hooks that receive a slot, a reference to the parent's pointer, can swap
 * the node by assigning to it. The later tests run walks on a small stack, to show that long
 * chains stay flat and that excessive nesting sets `stack_exhausted()`.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <string_view>

#include "js/parser/parser.h"
#include "js/walk/visitor.h"

namespace rsc::js {
namespace {

// Keeps the arena and the source text alive together with the tree built from them. `program`
// points into the arena, so it must not be used after this struct is gone.
struct Parsed {
  Arena arena;
  std::string text;
  Program* program = nullptr;
};

// Fills an out parameter because ASSERT needs a function that returns void. On a diagnostic it
// returns early and `program` stays null.
void parse_into(Parsed& parsed, std::string_view source, SourceType type = SourceType{}) {
  // The parser is given this copy, not the caller's view, so text the tree may refer to lives as
  // long as the tree.
  parsed.text = source;
  ParseResult result = parse(parsed.arena, parsed.text, type);
  ASSERT_TRUE(result.diagnostics.empty()) << source << ": " << result.diagnostics[0].message;
  parsed.program = result.program;
}

// Records the names of references and bindings in the order they are met.
struct NameRecorder : Visitor<NameRecorder> {
  std::string names;
  void add(std::string_view name) {
    if (!names.empty()) names += ' ';
    names += name;
  }
  void visit_IdentifierReference(IdentifierReference& node) { add(node.name); }
  void visit_BindingIdentifier(BindingIdentifier& node) {
    // The name is added before the walk, so whatever lies below the binding comes after it: `let
    // x: A` records `x A`.
    add(node.name);
    walk_BindingIdentifier(node);
  }
};

std::string names_in_visit_order(std::string_view source, SourceType type = SourceType{}) {
  Parsed parsed;
  parse_into(parsed, source, type);
  NameRecorder recorder;
  recorder.visit_Program(*parsed.program);
  return recorder.names;
}

TEST(Walker, VisitsChildrenInSourceOrderWithCallArgumentsFirst) {
  struct Case {
    const char* source;
    const char* names;
  };
  // In `f(a)(b)` the outer call comes first: its argument `b`, then its callee `f(a)`, which gives
  // `a` and then `f`. `new` takes its callee first, so `new C(f(a))` gives `C a f`. Property names
  // such as `m` in `o.m` are not references and do not show up, and a JSX element's name is met at
  // both its opening and closing tag.
  const Case cases[] = {
      {"a + b * c;", "a b c"},
      {"f(a, b);", "a b f"},
      {"f(a)(b);", "b a f"},
      {"o.m(a).n(b);", "b a o"},
      {"new C(a)(b);", "b C a"},
      {"new C(f(a));", "C a f"},
      {"t`x${a}y${b}`;", "t a b"},
      {"a ? b : c;", "a b c"},
      {"let [x = a, ...y] = b;", "x a y b"},
      {"({ [k]: v, w } = o);", "k v w o"},
      {"for (let i = a; b; c) d;", "i a b c d"},
      {"for (const x of xs) y;", "x xs y"},
      {"do a; while (b);", "a b"},
      {"function f(p = a) { b; }", "f p a b"},
      {"class C extends B { m(p) { q; } static { r; } x = s; }", "C B p q r s"},
      {"try { a; } catch (e) { b; } finally { c; }", "a e b c"},
      {"switch (a) { case b: c; default: d; }", "a b c d"},
      {"<A b={c}>{d}</A>;", "A c d A"},
  };
  for (const Case& c : cases) EXPECT_EQ(names_in_visit_order(c.source), c.names) << c.source;
}

TEST(Walker, VisitsTypeParametersAndReturnTypesAfterTheFunctionBody) {
  SourceType typescript;
  typescript.language = Language::TypeScript;
  typescript.jsx = false;
  // The `T` after `b` is the type parameter itself; the one after `a` is the parameter's
  // annotation. A visitor that needs type parameters before their uses cannot rely on this order.
  EXPECT_EQ(names_in_visit_order("function f<T>(a: T): R { b; }", typescript), "f a T b T R");
  EXPECT_EQ(names_in_visit_order("let g = <T,>(a: T): R => b;", typescript), "g a T b T R");
  EXPECT_EQ(names_in_visit_order("let x: A = y as B;", typescript), "x A y B");
}

// The hooks the rewriter overrides see what it expects.
struct HookRecorder : Visitor<HookRecorder> {
  // Both strings put a space after every entry, which is why the expected texts end in one.
  std::string declarations;
  std::string functions;
  void visit_declaration(Statement*& slot) {
    declarations += kind_name(slot->kind);
    declarations += ' ';
    // Without the base call the walk would stop at the declaration, and functions nested inside it
    // would not be recorded.
    Visitor::visit_declaration(slot);
  }
  void visit_function(Function& function) {
    functions += function.id_or_null ? std::string(function.id_or_null->name) : "anonymous";
    functions += ' ';
    walk_function(function);
  }
};

TEST(Walker, HandsDeclarationsAndFunctionsToTheirHooks) {
  Parsed parsed;
  parse_into(parsed,
             "export function f() {} export const a = 1; { class C { m() {} } }\n"
             "export default function () {} for (var i; ;); x = function g() {}; () => 1; ({ get p() {} });");
  HookRecorder recorder;
  recorder.visit_Program(*parsed.program);
  // The `var i` in the `for` head does not reach the declaration hook. In the functions below, the
  // method, the default export and the getter count as anonymous, while the arrow function does
  // not reach `visit_function` at all.
  EXPECT_EQ(recorder.declarations, "FunctionDeclaration VariableDeclaration ClassDeclaration FunctionDeclaration ");
  EXPECT_EQ(recorder.functions, "f anonymous anonymous g anonymous ");
}

// Replaces every reference to `x` by the number 1, through the slot.
struct ReplaceX : Visitor<ReplaceX> {
  // Must be set before the walk. Using the tree's own arena gives new nodes the same lifetime as
  // the nodes that point to them.
  Arena* arena = nullptr;
  void visit_expression(Expression*& slot) {
    if (auto* reference = slot->try_as<IdentifierReference>(); reference && reference->name == "x") {
      auto* one = new_node<NumericLiteral>(*arena, {});
      one->value = 1;
      one->raw = "1";
      slot = one;
      // Returning here leaves the new literal unvisited; other expressions go on to the base call,
      // which reaches the references inside them.
      return;
    }
    Visitor::visit_expression(slot);
  }
};

TEST(Walker, ReplacesNodesInTheirSlots) {
  Parsed parsed;
  parse_into(parsed, "x; f(x, y); x + x + x; x.p; a[x]; (x); `${x}`; let z = x; if (x) {}");
  ReplaceX replace;
  replace.arena = &parsed.arena;
  replace.visit_Program(*parsed.program);
  // This parses the text afresh, so it shows the names before replacement and is not affected by
  // the changes to `parsed`.
  EXPECT_EQ(names_in_visit_order("x; f(x, y); x + x + x; x.p; a[x]; (x); `${x}`; let z = x; if (x) {}"),
            "x x y f x x x x a x x x z x x");
  NameRecorder after;
  after.visit_Program(*parsed.program);
  EXPECT_EQ(after.names, "y f a z");
}

// Replaces `debugger;` statements, and function declarations (also exported
// ones), through their slots.
struct ReplaceStatements : Visitor<ReplaceStatements> {
  Arena* arena = nullptr;
  void visit_statement(Statement*& slot) {
    if (slot->kind == Kind::DebuggerStatement) {
      slot = new_node<EmptyStatement>(*arena, {});
      return;
    }
    // The base call carries the walk into blocks and `if` branches, and hands function
    // declarations on to `visit_declaration`.
    Visitor::visit_statement(slot);
  }
  // Covers a declaration in a statement list as well as the one held by an `export`, so the
  // replacement need not be written twice.
  void visit_declaration(Statement*& slot) {
    if (slot->kind == Kind::FunctionDeclaration) {
      auto* declaration = new_node<VariableDeclaration>(*arena, {});
      declaration->declaration_kind = VariableDeclarationKind::Let;
      slot = declaration;
      return;
    }
    Visitor::visit_declaration(slot);
  }
};

TEST(Walker, ReplacesStatementsAndDeclarationsInTheirSlots) {
  Parsed parsed;
  parse_into(parsed, "debugger; function f() {} export function g() {} if (a) debugger; { function h() {} }");
  ReplaceStatements replace;
  replace.arena = &parsed.arena;
  replace.visit_Program(*parsed.program);
  ArenaVector<Statement*>& body = parsed.program->body;
  // Guards the fixed indexes below: replacement happens in place, so the five statements keep
  // their number and order.
  ASSERT_EQ(body.size(), 5u);
  EXPECT_EQ(body[0]->kind, Kind::EmptyStatement);
  EXPECT_EQ(body[1]->kind, Kind::VariableDeclaration);
  EXPECT_EQ(body[2]->as<ExportNamedDeclaration>()->declaration_or_null->kind, Kind::VariableDeclaration);
  EXPECT_EQ(body[3]->as<IfStatement>()->consequent->kind, Kind::EmptyStatement);
  EXPECT_EQ(body[4]->as<BlockStatement>()->body[0]->kind, Kind::VariableDeclaration);
}

// Counts the links of chains through the per-kind visits.
struct LinkCounter : Visitor<LinkCounter> {
  // The overrides for links count first and then walk on. Leaving out a walk would end the count
  // at the outermost link, since the rest of a chain hangs below it.
  size_t binaries = 0;
  size_t members = 0;
  size_t calls = 0;
  size_t references = 0;
  void visit_BinaryExpression(BinaryExpression& node) {
    ++binaries;
    walk_BinaryExpression(node);
  }
  void visit_StaticMemberExpression(StaticMemberExpression& node) {
    ++members;
    walk_StaticMemberExpression(node);
  }
  void visit_CallExpression(CallExpression& node) {
    ++calls;
    walk_CallExpression(node);
  }
  void visit_IdentifierReference(IdentifierReference&) { ++references; }
  size_t array_types = 0;
  void visit_TSArrayType(TSArrayType& node) {
    ++array_types;
    walk_TSArrayType(node);
  }
};

// Runs `body` on a thread with a 1 MB stack, like a small worker thread.
void run_on_small_stack(const std::function<void()>& body) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1024 * 1024);
  pthread_t thread;
  // A lambda without captures converts to the plain function pointer that `pthread_create` takes;
  // the callable itself travels through the `void*`.
  auto trampoline = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, trampoline, const_cast<std::function<void()>*>(&body)), 0);
  // The thread borrows `body` and the caller's locals by address, so it must finish before this
  // returns. Joining also makes its results visible to the caller.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(Walker, WalksLongChainsWithoutDeepRecursion) {
  constexpr size_t kLinks = 100000;
  // Builds three left-nested chains, each with 100000 links. The last operator is the root, so one
  // stack frame per link would have to fit 100000 frames into 1 MB.
  std::string source = "x = a";
  for (size_t i = 0; i < kLinks; ++i) source += " + a";
  source += ";\ny = o";
  for (size_t i = 0; i < kLinks; ++i) source += ".p";
  source += ";\nz = f";
  for (size_t i = 0; i < kLinks; ++i) source += "(a)";
  source += ";\n";
  Parsed parsed;
  parse_into(parsed, source);

  LinkCounter counter;
  run_on_small_stack([&] { counter.visit_Program(*parsed.program); });
  EXPECT_FALSE(counter.stack_exhausted());
  EXPECT_EQ(counter.binaries, kLinks);
  EXPECT_EQ(counter.members, kLinks);
  EXPECT_EQ(counter.calls, kLinks);
  // x, y, z, o, f, and one `a` per term and per call.
  EXPECT_EQ(counter.references, 5 + (kLinks + 1) + kLinks);

  // A slot hook on every expression keeps the walk flat as well.
  ReplaceX replace;
  replace.arena = &parsed.arena;
  run_on_small_stack([&] { replace.visit_Program(*parsed.program); });
  EXPECT_FALSE(replace.stack_exhausted());

  // Right-nested `**` and `T[][]...`, which the parser reads by a loop too;
  // every link still gets its visit.
  std::string typed_source = "w = a";
  for (size_t i = 0; i < kLinks; ++i) typed_source += " ** a";
  typed_source += ";\nlet v: T";
  for (size_t i = 0; i < kLinks; ++i) typed_source += "[]";
  typed_source += ";\n";
  Parsed typed;
  // The annotation on `v` needs TypeScript, which the `.ts` name selects.
  parse_into(typed, typed_source, std::get<SourceType>(source_type_from_file_name("a.ts")));
  LinkCounter typed_counter;
  run_on_small_stack([&] { typed_counter.visit_Program(*typed.program); });
  EXPECT_FALSE(typed_counter.stack_exhausted());
  EXPECT_EQ(typed_counter.binaries, kLinks);
  EXPECT_EQ(typed_counter.array_types, kLinks);
}

TEST(Walker, SkipsWhatIsTooDeepForTheStackInsteadOfCrashing) {
  // Deeper than any parse would accept: built by hand. Arrays, as a walk of
  // a list cannot end in a tail call that the compiler could turn into a loop.
  Arena arena;
  // The single reference ends up beneath 200000 nested arrays, as each round wraps the previous
  // expression in a new one.
  Expression* expression = new_node<IdentifierReference>(arena, {});
  for (int i = 0; i < 200000; ++i) {
    auto* array = new_node<ArrayExpression>(arena, {});
    array->elements.push_back(arena, expression);
    expression = array;
  }
  auto* statement = new_node<ExpressionStatement>(arena, {});
  statement->expression = expression;
  auto* program = new_node<Program>(arena, {});
  program->body.push_back(arena, statement);
  LinkCounter counter;
  run_on_small_stack([&] { counter.visit_Program(*program); });
  // The walk gives up quietly, so the flag is what tells a caller that its results are incomplete.
  // A count of zero confirms that the bottom was not reached.
  EXPECT_TRUE(counter.stack_exhausted());
  EXPECT_EQ(counter.references, 0u);
}

TEST(Walker, ChainLinksThatAreReplacedAreNotWalked) {
  // The hook replaces the inner `a + b` of `a + b + c` by `x`, which is not walked.
  struct ReplaceInnerSum : Visitor<ReplaceInnerSum> {
    Arena* arena = nullptr;
    std::string names;
    void visit_IdentifierReference(IdentifierReference& node) { names += node.name; }
    void visit_expression(Expression*& slot) {
      // The tree is `((a + b) + c) + d`. The two outer sums have a sum on their left and go to the
      // base call; the innermost has the reference `a` there and is replaced.
      if (auto* sum = slot->try_as<BinaryExpression>(); sum && sum->left->kind == Kind::IdentifierReference) {
        auto* x = new_node<IdentifierReference>(*arena, {});
        x->name = "x";
        slot = x;
        return;
      }
      Visitor::visit_expression(slot);
    }
  };
  Parsed parsed;
  parse_into(parsed, "a + b + c + d;");
  ReplaceInnerSum replace;
  replace.arena = &parsed.arena;
  replace.visit_Program(*parsed.program);
  // No `a` or `b`, as their sum was cut out before its operands were visited, and no `x`, as the
  // new node is not walked. The second walk below finds `x` in the tree.
  EXPECT_EQ(replace.names, "cd");
  NameRecorder after;
  after.visit_Program(*parsed.program);
  EXPECT_EQ(after.names, "x c d");
}

}  // namespace
}  // namespace rsc::js
