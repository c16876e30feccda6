// transform_module on every input that reaches it through a call (valid
// UTF-8), for each source type and both values of isServer. A module that
// does not validate ends in an abnormal failure, which is the contained
// outcome; any other exception is a finding, and so is generated code that
// does not parse again as the same source type.

#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "js/arena.h"
#include "js/parser/parser.h"
#include "transform/driver.h"
#include "util/abnormal_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rsc;
  fuzz::FuzzInput input;
  if (!fuzz::read_fuzz_input(data, size, input) || !fuzz::is_utf8(input.source)) return 0;

  std::string output;
  try {
    output = transform::transform_module(std::string(input.source), "app/module", input.file_name, input.is_server);
  } catch (const util::AbnormalFailure&) {
    return 0;
  }
  js::Arena arena;
  js::ParseResult reparsed = js::parse(arena, output, input.type);
  if (!reparsed.diagnostics.empty())
    fuzz::report_finding("the generated code does not parse", output + "\n-- " + reparsed.diagnostics[0].message);
  return 0;
}
