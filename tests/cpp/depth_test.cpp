// Pathological nesting through every pass a module meets, on thread stacks of
// the sizes the product runs on. Any nesting of any form must end in a clean
// result or the "nesting is too deep" report, never in a crash; a tree the
// parser accepted must get through the scope analysis, the printer, the
// tree comparison and the transform on the same stack; long flat chains must
// be accepted however long they are.

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "js/arena.h"
#include "js/compare/strip_parentheses.h"
#include "js/compare/tree_compare.h"
#include "js/parser/parser.h"
#include "js/printer/printer.h"
#include "js/semantic/analyze.h"
#include "transform/driver.h"
#include "transform/validate.h"
#include "util/abnormal_failure.h"

namespace rsc {
namespace {

// One nesting form: `head`, then `open` depth times, `atom`, `close` depth
// times, `tail`. A flat form (a left-nested chain) has an empty `open`.
struct NestingForm {
  const char* name;
  const char* file_name;
  const char* head;
  const char* open;
  const char* atom;
  const char* close;
  const char* tail;

  bool flat() const { return *open == '\0'; }

  std::string source(size_t depth) const {
    std::string text = head;
    std::string_view opening = open, closing = close;
    text.reserve(text.size() + depth * (opening.size() + closing.size()) + 64);
    for (size_t i = 0; i < depth; ++i) text += opening;
    text += atom;
    for (size_t i = 0; i < depth; ++i) text += closing;
    text += tail;
    return text;
  }
};

constexpr NestingForm kForms[] = {
    {"parentheses", "m.js", "x = ", "(", "1", ")", ";"},
    {"arrays", "m.js", "x = ", "[", "1", "]", ";"},
    {"objects", "m.js", "x = ", "{a: ", "1", "}", ";"},
    {"call arguments", "m.js", "", "f(", "1", ")", ";"},
    {"computed members", "m.js", "", "a[", "0", "]", ";"},
    {"new", "m.js", "x = ", "new ", "a", "", ";"},
    {"logical not", "m.js", "x = ", "!", "a", "", ";"},
    {"negation", "m.js", "x = ", "- ", "a", "", ";"},
    {"typeof", "m.js", "x = ", "typeof ", "a", "", ";"},
    {"await", "m.js", "x = ", "await ", "a", "", ";"},
    {"exponent (right-nested)", "m.js", "x = ", "a ** ", "a", "", ";"},
    {"parenthesised right operands", "m.js", "x = ", "a + (", "a", ")", ";"},
    {"assignments", "m.js", "", "a = ", "1", "", ";"},
    {"ternary alternates", "m.js", "x = ", "a ? b : ", "c", "", ";"},
    {"ternary consequents", "m.js", "x = ", "a ? ", "b", " : c", ";"},
    {"arrow bodies", "m.js", "x = ", "() => ", "1", "", ";"},
    {"arrow parameter defaults", "m.js", "x = ", "(a = ", "1", ") => 0", ";"},
    {"blocks", "m.js", "", "{", "", "}", ""},
    {"if/else chains", "m.js", "", "if (a) {} else ", "{}", "", ""},
    {"nested ifs", "m.js", "", "if (a) ", ";", "", ""},
    {"functions", "m.js", "", "function f() {", "", "}", ""},
    {"namespace names", "m.ts", "namespace ", "a.", "a", "", " {}"},
    {"classes in heritage", "m.js", "x = ", "class extends (", "a", ") {}", ";"},
    {"spread", "m.js", "x = ", "[...", "a", "]", ";"},
    {"JSX elements", "m.jsx", "x = ", "<a>", "", "</a>", ";"},
    {"JSX containers", "m.jsx", "x = ", "<a>{", "1", "}</a>", ";"},
    {"template substitutions", "m.js", "x = ", "`${", "1", "}`", ";"},
    {"union of parenthesised types", "m.ts", "type T = ", "(", "A", " | B)", ";"},
    {"nested generics", "m.ts", "let x: ", "Array<", "T", ">", ";"},
    {"conditional types", "m.ts", "type T = ", "A extends B ? C : ", "D", "", ";"},
    {"function types", "m.ts", "let x: ", "() => ", "void", "", ";"},
    {"object types", "m.ts", "let x: ", "{a: ", "T", "}", ";"},
    {"type operators", "m.ts", "let x: ", "keyof ", "T", "", ";"},
    {"binary chain", "m.js", "x = a", "", "", " + a", ";"},
    {"logical chain", "m.js", "x = a", "", "", " || a && a", ";"},
    {"comma chain", "m.js", "x = (a", "", "", ", a", ");"},
    {"member chain", "m.js", "a", "", "", ".b", ";"},
    {"optional chain", "m.js", "a", "", "", "?.b", ";"},
    {"call chain", "m.js", "f", "", "", "()", ";"},
    {"statements", "m.js", "", "", "", "a;\n", ""},
    {"array type chain", "m.ts", "let x: T", "", "", "[]", ";"},
    {"union chain", "m.ts", "type T = A", "", "", " | A", ";"},
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

js::SourceType type_of(const NestingForm& form) {
  return std::get<js::SourceType>(js::source_type_from_file_name(form.file_name));
}

// Runs `body` on a new thread with a stack of `bytes`.
void run_with_stack(size_t bytes, const std::function<void()>& body) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
  pthread_t thread;
  auto trampoline = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, trampoline, const_cast<std::function<void()>*>(&body)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// Validation prints syntax-error reports, each with its source line (up to
// megabytes here), and the rewriter prints its binding dump: both go to
// /dev/null while a test runs the transform.
class SilencedStdout {
 public:
  SilencedStdout() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    std::FILE* null = std::fopen("/dev/null", "w");
    dup2(fileno(null), STDOUT_FILENO);
    std::fclose(null);
  }
  ~SilencedStdout() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

bool is_too_deep(const std::vector<js::Diagnostic>& diagnostics) {
  for (const js::Diagnostic& diagnostic : diagnostics) {
    if (diagnostic.message == "nesting is too deep") return true;
  }
  return false;
}

// Everything after a clean parse, on the calling thread: the scope analysis,
// the round trip (as parsed and without parentheses) and the transform for
// both sides. Returns what failed, or nothing.
std::optional<std::string> later_passes_fail(const NestingForm& form, const std::string& source) {
  js::SourceType type = type_of(form);
  js::Arena arena;
  js::ParseResult parsed = js::parse(arena, source, type);
  if (!parsed.diagnostics.empty()) return "the parse reports " + parsed.diagnostics[0].message;

  std::optional<std::string> printed = js::print_program(*parsed.program, {source.size()});
  if (!printed) return "the printer gives up";
  js::Arena reparse_arena;
  js::ParseResult reparsed = js::parse(reparse_arena, *printed, type);
  if (!reparsed.diagnostics.empty()) return "the printed text reports " + reparsed.diagnostics[0].message;
  if (!js::trees_equal(*parsed.program, *reparsed.program)) return "the printed text parses to another tree";

  js::SemanticResult analysis = js::analyze(*parsed.program, source, type);
  if (is_too_deep(analysis.diagnostics)) return "the scope analysis finds the tree too deep";

  if (!js::strip_parentheses(*parsed.program)) return "stripping the parentheses gives up";
  std::optional<std::string> bare = js::print_program(*parsed.program, {source.size()});
  if (!bare) return "the printer gives up on the tree without parentheses";
  js::Arena bare_arena;
  js::ParseResult bare_reparsed = js::parse(bare_arena, *bare, type);
  if (!bare_reparsed.diagnostics.empty())
    return "the tree without parentheses prints as text that reports " + bare_reparsed.diagnostics[0].message;

  for (bool is_server : {true, false}) {
    SilencedStdout silenced;
    try {
      std::string output = transform::transform_module(source, "app/m", form.file_name, is_server);
      js::Arena output_arena;
      if (!js::parse(output_arena, output, type).diagnostics.empty()) return "the transform's output does not parse";
    } catch (const util::AbnormalFailure& failure) {
      return std::string("the transform fails: ") + failure.message();
    }
  }
  return std::nullopt;
}

// A rejected module goes through validation and the transform as a report
// and a contained failure.
std::optional<std::string> rejection_is_contained(const NestingForm& form, const std::string& source) {
  SilencedStdout silenced;
  Result<transform::ValidationResult> validation = transform::validate_module(source, type_of(form), true);
  if (validation || validation.error().reason != "Failed to parse file") return "validation does not fail to parse";
  try {
    transform::transform_module(source, "app/m", form.file_name, true);
  } catch (const util::AbnormalFailure&) {
    return std::nullopt;
  }
  return "the transform of a rejected module returns text";
}

// At `depth`: a clean result through every pass, or the depth report. Flat
// chains must always give the clean result.
std::optional<std::string> nesting_fails(const NestingForm& form, size_t depth) {
  std::string source = form.source(depth);
  js::Arena arena;
  js::ParseResult parsed = js::parse(arena, source, type_of(form));
  if (parsed.diagnostics.empty()) return later_passes_fail(form, source);
  if (form.flat()) return "a flat chain is rejected: " + parsed.diagnostics[0].message;
  if (!is_too_deep(parsed.diagnostics)) return "rejected without the depth report: " + parsed.diagnostics[0].message;
  return rejection_is_contained(form, source);
}

// Flat chains take the whole trip at every length and need no stack, so they
// run once, at 10^5 (the addon's stress test takes them to 10^6); recursive
// forms stop at the parser's limit, so any depth is cheap.
void expect_every_form_contained(size_t stack_bytes, std::initializer_list<size_t> depths, bool with_flat_forms) {
  run_with_stack(stack_bytes, [&] {
    for (const NestingForm& form : kForms) {
      for (size_t depth : depths) {
        if (form.flat() && (!with_flat_forms || depth > 100000)) continue;
        std::optional<std::string> failure = nesting_fails(form, depth);
        EXPECT_FALSE(failure) << form.name << " nested " << depth << " deep on a " << stack_bytes / 1024
                              << " KB stack: " << *failure;
      }
    }
  });
}

TEST(Depth, EveryFormNestedDeeplyIsAResultOrAReportOnAWorkerSizedStack) {
  expect_every_form_contained(1024 * 1024, {100000, 1000000}, true);
}

TEST(Depth, EveryFormNestedDeeplyIsAResultOrAReportOnAMainThreadSizedStack) {
  expect_every_form_contained(8 * 1024 * 1024, {100000, 1000000}, false);
}

// The passes after the parser rely on the parser's limit: each must handle
// the deepest trees the parser accepts on the same stack. The limit is found
// by bisection, for every recursive form and two stack sizes; the passes run
// a tenth below it, because the limit moves with the frames of the caller
// (the transform parses from deeper down than this test does).
TEST(Depth, LaterPassesTakeTheDeepestTreeTheParserAccepts) {
  // The passes' frames grow by different factors under a sanitizer, so the
  // proportion between them holds only for the build that ships.
  if (kSanitizedBuild) GTEST_SKIP() << "frame sizes of a sanitizer build";
  for (size_t stack_bytes : {size_t{512} * 1024, size_t{1024} * 1024}) {
    run_with_stack(stack_bytes, [&] {
      for (const NestingForm& form : kForms) {
        if (form.flat()) continue;
        auto accepted = [&](size_t depth) {
          std::string source = form.source(depth);
          js::Arena arena;
          return js::parse(arena, source, type_of(form)).diagnostics.empty();
        };
        if (!accepted(1)) {
          ADD_FAILURE() << form.name << ": the form itself does not parse";
          continue;
        }
        // Forms the parser takes at any depth (built by a loop) are the
        // first test's.
        size_t low = 1, high = 2;  // accepted at low; at high, not yet known
        while (high <= 100000 && accepted(high)) low = high, high *= 2;
        if (high > 100000) continue;
        while (high - low > 1) {
          size_t middle = low + (high - low) / 2;
          (accepted(middle) ? low : high) = middle;
        }
        size_t depth = low - low / 10;
        std::optional<std::string> failure = later_passes_fail(form, form.source(depth));
        EXPECT_FALSE(failure) << form.name << " nested " << depth << " deep (the parser's limit is " << low << ") on a "
                              << stack_bytes / 1024 << " KB stack: " << *failure;
      }
    });
  }
}

}  // namespace
}  // namespace rsc
