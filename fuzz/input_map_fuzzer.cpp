// An input source map read from arbitrary bytes (the text after the control
// byte), then composed with our map of a fixed module under one of four edit
// lists (bits 3-4 of the control byte). Findings:
// - a refusal whose reason does not name inputSourceMap;
// - a composed map whose "mappings" our own decoder refuses, or whose
//   segments are out of order, or whose JSON is refused;
// - a segment that names a source or a name the input map does not have.
// Memory faults and undefined behaviour are findings through the sanitizers.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "compiler/edit_list.h"
#include "compiler/input_map.h"
#include "compiler/render.h"
#include "compiler/source_map.h"
#include "compiler/vlq.h"
#include "util/result.h"

namespace rsc::fuzz {
namespace {

using compiler::EditList;
using compiler::read_vlq;
using compiler::VlqRead;

// Lines of every kind of terminator and characters of every UTF-8 length.
constexpr std::string_view kModule = "import x from 'y';\r\nconst é = \"€\";\n  f(😀, é)\u2028g()\rh(x);\n";

[[noreturn]] void finding(const char* what, std::string_view detail) {
  std::fprintf(stderr, "fuzz finding: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

void plan(EditList& edits, unsigned choice) {
  switch (choice) {
    case 0: break;
    case 1: edits.insert(0, "/*a*/\n"); break;
    case 2: edits.replace(20, 37, "let e = 1;"); break;
    default:
      edits.begin_edit(0, 0);
      edits.add_copy(41, 50);
      edits.add_text(";\n");
      edits.remove(41, 50);
      break;
  }
}

// Columns increase within a line, and every value stays in range.
void check_mappings(std::string_view mappings) {
  size_t i = 0;
  int64_t column = -1;
  int64_t fields_total[5] = {0, 0, 0, 0, 0};
  while (i < mappings.size()) {
    if (mappings[i] == ';') {
      column = -1;
      fields_total[0] = 0;
      ++i;
      continue;
    }
    if (mappings[i] == ',') {
      ++i;
      continue;
    }
    int count = 0;
    while (i < mappings.size() && mappings[i] != ',' && mappings[i] != ';') {
      int32_t value = 0;
      if (count == 5 || read_vlq(mappings, &i, &value) != VlqRead::Value) finding("a malformed segment", mappings);
      fields_total[count++] += value;
    }
    if (count != 1 && count != 4 && count != 5) finding("a segment of two or three fields", mappings);
    if (fields_total[0] <= column) finding("segments out of order", mappings);
    column = fields_total[0];
    for (int k = 1; k < count; ++k)
      if (fields_total[k] < 0) finding("a negative value", mappings);
  }
}

}  // namespace
}  // namespace rsc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace rsc;
  using namespace rsc::compiler;
  if (size == 0) return 0;
  std::string_view json(reinterpret_cast<const char*>(data + 1), size - 1);
  Result<InputMap> input = InputMap::decode(json);
  if (!input) {
    if (input.error().reason.rfind("inputSourceMap ", 0) != 0)
      fuzz::finding("a refusal without its subject", input.error().reason);
    return 0;
  }
  EditList edits;
  fuzz::plan(edits, (data[0] >> 3) & 3);
  if (!edits.finish()) fuzz::finding("the fixed edits overlap", "");
  Rendered rendered = render_with_map(fuzz::kModule, edits, &input.value());
  fuzz::check_mappings(rendered.mappings);
  std::string map = source_map_json(rendered.mappings, {"out.js", "in.js", fuzz::kModule, true}, &input.value());
  // The composed map is itself a map the decoder takes: its sources and
  // names are the input map's, and every index stays inside them.
  Result<InputMap> again = InputMap::decode(map);
  if (!again) fuzz::finding("the composed map is refused", again.error().reason + "\n" + map);
  return 0;
}
