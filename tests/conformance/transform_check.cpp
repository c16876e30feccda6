/*
 * Checks that the transform's output for a source is itself parseable, once for the server side
 * and once for the client side. The first side that fails decides the result, and the details go
 * to the caller's string if one is given.
 */
#include "transform_check.h"

#include "js/arena.h"
#include "js/diagnostics/render.h"
#include "js/parser/parser.h"
#include "transform/driver.h"
#include "util/abnormal_failure.h"

namespace rsc::conformance {
namespace {

// The rewriter's binding dump is of no interest here.
bool discard(std::string_view) { return true; }

}  // namespace

const char* transform_check_name(TransformCheck check) {
  switch (check) {
    case TransformCheck::NotRun: return "not run";
    case TransformCheck::Ok: return "ok";
    case TransformCheck::Failed: return "the transform failed";
    case TransformCheck::ReparseFailed: return "a transformed module does not parse";
  }
  return "?";
}

// `detail_or_null` is overwritten on failure and left untouched on Ok.
TransformCheck check_transform(std::string_view source, std::string_view unit_path, js::SourceType type,
                               std::string* detail_or_null) {
  // A path without a slash is its own file name, as npos + 1 wraps to 0.
  std::string_view file_name = unit_path.substr(unit_path.rfind('/') + 1);
  for (bool is_server : {true, false}) {
    std::string side = is_server ? "isServer true" : "isServer false";
    std::string output;
    try {
      output = transform::transform_module(std::string(source), unit_path, file_name, is_server, discard);
    } catch (const util::AbnormalFailure& failure) {
      if (detail_or_null != nullptr) *detail_or_null = side + ": " + failure.message() + "\n";
      return TransformCheck::Failed;
    }
    js::Arena arena;
    // The output is parsed with the original unit's source type, so any diagnostic at all counts
    // as a failure.
    js::ParseResult reparsed = js::parse(arena, output, type);
    if (!reparsed.diagnostics.empty()) {
      if (detail_or_null != nullptr) {
        *detail_or_null = side + ", transformed:\n" + output;
        // Reports are rendered against `output`, the text that was parsed, not against the
        // original source.
        for (const js::Diagnostic& diagnostic : reparsed.diagnostics) {
          *detail_or_null += js::render_report(diagnostic, output, false);
        }
      }
      return TransformCheck::ReparseFailed;
    }
  }
  return TransformCheck::Ok;
}

}  // namespace rsc::conformance
