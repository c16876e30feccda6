// The parser on arbitrary bytes, for each source type, followed by what
// validation does with its result: every diagnostic is rendered against the
// source, and the scope analysis runs over whatever tree came back (after a
// fatal error too). Besides the sanitizers' checks: a parse that stops early
// says why, and every label lies inside the source.

#include <cstdint>

#include "fuzz_input.h"
#include "js/arena.h"
#include "js/diagnostics/render.h"
#include "js/parser/parser.h"
#include "js/semantic/analyze.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rsc;
  fuzz::FuzzInput input;
  if (!fuzz::read_fuzz_input(data, size, input)) return 0;

  js::Arena arena;
  js::ParseResult parsed = js::parse(arena, input.source, input.type);
  if (parsed.stopped_early && parsed.diagnostics.empty())
    fuzz::report_finding("the parse stopped without a diagnostic");
  for (const js::Diagnostic& diagnostic : parsed.diagnostics) {
    for (const js::Label& label : diagnostic.labels) {
      if (label.span.start > label.span.end || label.span.end > input.source.size())
        fuzz::report_finding("a label lies outside the source", diagnostic.message);
    }
    if (js::render_report(diagnostic, input.source, false).empty())
      fuzz::report_finding("a diagnostic renders as nothing", diagnostic.message);
  }
  js::SemanticResult analysis = js::analyze(*parsed.program, input.source, input.type);
  for (const js::Diagnostic& diagnostic : analysis.diagnostics) js::render_report(diagnostic, input.source, false);
  return 0;
}
