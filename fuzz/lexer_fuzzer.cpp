// The lexer alone on arbitrary bytes, driven the way the parser drives it:
// the control byte's free bits say which rescans and JSX entry points to ask
// for, so every scanning path is reachable without a grammar around it.
// Besides the sanitizers' checks, every token must lie inside the source, in
// order, and the lexer must reach the end.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "js/arena.h"
#include "js/lexer/lexer.h"

namespace rsc::fuzz {
namespace {

enum Choice : uint8_t {
  kRegExpAfterSlash = 1,
  kTemplateAfterBrace = 2,
  kRescanGreater = 4,
  kJsxChildAfterGreater = 8,
  kJsxTagAfterLess = 16,
};

js::Token follow_up(js::Lexer& lexer, const js::Token& token, uint8_t choices) {
  using js::TokenKind;
  switch (token.kind) {
    case TokenKind::Slash:
    case TokenKind::SlashEqual: return (choices & kRegExpAfterSlash) ? lexer.rescan_as_regexp(token) : token;
    case TokenKind::RightBrace:
      return (choices & kTemplateAfterBrace) ? lexer.rescan_template_continuation(token) : token;
    case TokenKind::Greater: return (choices & kRescanGreater) ? lexer.rescan_greater(token) : token;
    default: return token;
  }
}

}  // namespace
}  // namespace rsc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rsc;
  fuzz::FuzzInput input;
  if (!fuzz::read_fuzz_input(data, size, input)) return 0;
  uint8_t choices = input.target_bits;

  js::Arena arena;
  std::vector<js::Diagnostic> diagnostics;
  std::vector<js::Comment> comments;
  js::Lexer lexer(input.source, arena, diagnostics, comments);

  // Every token but the last consumes at least one byte, except an empty JSX
  // text, which cannot follow another one; so twice the size bounds the count.
  const size_t token_limit = 2 * input.source.size() + 2;
  uint32_t previous_end = 0;
  js::TokenKind previous_kind = js::TokenKind::EndOfFile;
  for (size_t count = 0;; ++count) {
    if (count > token_limit) fuzz::report_finding("the lexer does not reach the end of the input");
    js::Token token;
    if ((choices & fuzz::kJsxChildAfterGreater) && previous_kind == js::TokenKind::Greater)
      token = lexer.next_jsx_child();
    else if ((choices & fuzz::kJsxTagAfterLess) && previous_kind == js::TokenKind::Less)
      token = lexer.next_jsx_tag();
    else
      token = fuzz::follow_up(lexer, lexer.next(), choices);
    if (token.start > token.end || token.end > input.source.size())
      fuzz::report_finding("a token lies outside the source");
    if (token.start < previous_end) fuzz::report_finding("a token starts before the end of the previous one");
    previous_end = token.end;
    previous_kind = token.kind;
    if (token.kind == js::TokenKind::EndOfFile) break;
  }
  return 0;
}
