#include "transform/driver.h"

#include <variant>

#include "transform/validate.h"
#include "util/abnormal_failure.h"

namespace rsc::transform {

// For now the module is validated and handed back unchanged; the second
// parse, the scope analysis, the rewrite and the printing come with the parser.
std::string transform_module(std::string source, std::string_view /*file_path*/, std::string_view file_name,
                             bool is_server) {
  js::SourceTypeOrError type = js::source_type_from_file_name(file_name);
  if (auto* message = std::get_if<std::string>(&type)) util::raise_abnormal_failure(std::move(*message));

  Result<ValidationResult> validation = validate_module(source, std::get<js::SourceType>(type), is_server);
  if (!validation) util::raise_abnormal_failure("validation failed: " + validation.error().reason);

  return source;
}

}  // namespace rsc::transform
