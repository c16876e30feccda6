// validate_module on arbitrary bytes, for each source type and both values of
// isServer: it yields a result or "Failed to parse file", nothing else.
// Reports of syntax errors go to standard output; fuzz/run.sh closes it.

#include <cstdint>

#include "fuzz_input.h"
#include "transform/validate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rsc;
  fuzz::FuzzInput input;
  if (!fuzz::read_fuzz_input(data, size, input)) return 0;

  Result<transform::ValidationResult> result = transform::validate_module(input.source, input.type, input.is_server);
  if (!result && result.error().reason != "Failed to parse file")
    fuzz::report_finding("validation failed with an unexpected error", result.error().reason);
  return 0;
}
