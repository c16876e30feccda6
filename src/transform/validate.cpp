/*
 * Parses a module and sorts it into client, server or isomorphic. Parse diagnostics are printed
 * and end the call with an AddonError, while a clash of markers comes back inside a successful
 * result, in its error field. Prologue directives set the scanner's flags before the statement
 * walk, and the flags are turned into a file type only after it.
 */
#include "transform/validate.h"

#include <string>
#include <utility>

#include "js/arena.h"
#include "js/diagnostics/render.h"
#include "js/parser/parser.h"
#include "transform/directives.h"
#include "transform/module_scanner.h"
#include "transform/standard_output.h"

namespace rsc::transform {
namespace {

// Each report goes out in one write, so reports of concurrent calls never mix.
// A failed write is not the caller's concern: the parse failed either way.
void print_reports(const std::vector<js::Diagnostic>& diagnostics, std::string_view source) {
  bool color = js::stdout_is_terminal();
  for (const js::Diagnostic& diagnostic : diagnostics) {
    std::string report = js::render_report(diagnostic, source, color);
    report += '\n';
    write_to_stdout(report);
  }
}

ValidationResult classify(ModuleScanner& scan) {
  ValidationResult result;
  result.error = scan.error;
  // Both flags are set here only if the walk set at least one, since validate_module returns early
  // when the prologue has both.
  if (scan.use_client && scan.use_server) {
    result.file_type = FileType::Client;
    // Overwrites any error the scan recorded, so the clash wins.
    result.error = RSCError::CannotUseBothClientAndServer;
  } else if (scan.use_client) {
    result.file_type = FileType::Client;
  } else if (scan.use_server) {
    result.file_type = FileType::Server;
    result.is_server_action = scan.has_async_function;
  } else {
    result.file_type = FileType::Isomorphic;
    // With no marker the side decides: an async function counts when scan.is_server is true,
    // otherwise not.
    result.is_server_action = scan.has_async_function && scan.is_server;
  }
  // Moves the list out, so a scanner can be classified only once.
  result.imports = std::move(scan.imports);
  return result;
}

}  // namespace

Result<ValidationResult> validate_module(std::string_view source, js::SourceType type, bool is_server) {
  js::Arena arena;
  js::ParseResult parsed = js::parse(arena, source, type);
  // A single diagnostic is enough to fail, before parsed.program is touched.
  if (!parsed.diagnostics.empty()) {
    print_reports(parsed.diagnostics, source);
    return AddonError{Status::Unknown, "Failed to parse file"};
  }

  ModuleScanner scan(is_server);
  js::Program& program = *parsed.program;
  for (const js::Directive* directive : program.directives) {
    std::string_view value = directive->expression->value;
    if (value == kUseServer) {
      scan.use_server = true;
    } else if (value == kUseClient) {
      scan.use_client = true;
    }
  }
  // Both markers in the prologue settle it: the scan could add nothing.
  if (scan.use_client && scan.use_server) {
    ValidationResult result;
    result.file_type = FileType::Client;
    result.error = RSCError::CannotUseBothClientAndServer;
    return result;
  }

  for (js::Statement*& statement : program.body) scan.visit_statement(statement);
  return classify(scan);
}

}  // namespace rsc::transform
