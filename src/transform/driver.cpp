#include "transform/driver.h"

#include <optional>
#include <variant>

#include "js/arena.h"
#include "js/parser/parser.h"
#include "js/printer/printer.h"
#include "js/semantic/analyze.h"
#include "transform/rewriter.h"
#include "transform/validate.h"
#include "util/abnormal_failure.h"
#include "util/result.h"

namespace rsc::transform {

std::string transform_module(std::string source, std::string_view file_path, std::string_view file_name, bool is_server,
                             LineWriter write_dump_line) {
  js::SourceTypeOrError type_or_error = js::source_type_from_file_name(file_name);
  if (auto* message = std::get_if<std::string>(&type_or_error)) util::raise_abnormal_failure(std::move(*message));
  js::SourceType type = std::get<js::SourceType>(type_or_error);

  // The validation's tree is freed before the second parse, which then
  // reuses its memory.
  js::ArenaChunkReuse chunk_reuse;

  // Prints the syntax-error reports, if any. The rewrite goes on whatever
  // rule the module breaks.
  Result<ValidationResult> validation = validate_module(source, type, is_server);
  if (!validation) {
    util::raise_abnormal_failure(std::string(status_name(validation.error().status)) + ": " +
                                 validation.error().reason);
  }

  // The text parsed cleanly above, so this parse and the scope analysis have
  // nothing to report that would change the rewrite.
  js::Arena arena;
  js::Program& program = *js::parse(arena, source, type).program;
  js::SemanticResult semantic = js::analyze(program, source, type);

  ServerActionRewriter rewriter(std::move(semantic.model), std::move(validation).value(), file_name, file_path, arena,
                                is_server, type.is_definition(), write_dump_line);
  // Only the statements present before the walk; appended ones are never visited.
  uint32_t statement_count = program.body.size();
  for (uint32_t i = 0; i < statement_count; ++i) rewriter.visit_statement(program.body[i]);
  rewriter.append_pending_statements(program);

  std::optional<std::string> printed = js::print_program(program, {.size_hint = source.size()});
  if (!printed) util::raise_abnormal_failure("The module is nested too deeply to be printed");
  return std::move(*printed);
}

}  // namespace rsc::transform
