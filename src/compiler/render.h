#pragma once
// Applies an edit list to the source in one pass: the output text and,
// when asked, its v3 source map from the same edits. Text copied from the
// source (unchanged or moved) gets a segment at every word and punctuation
// run, found by a byte scan; generated text maps to its piece's origin.

#include <string>
#include <string_view>

#include "compiler/edit_list.h"
#include "compiler/input_map.h"
#include "compiler/source_map.h"

namespace rsc::compiler {

// `edits` must be finished (EditList::finish returned true).
std::string render_code(std::string_view source, const EditList& edits);

struct MapRequest {
  SourceMapFields fields;              // file, source name; the source text is filled in
  const InputMap* input_map = nullptr;  // a previous step's map of `source`, to compose with
};

struct Rendered {
  std::string code;
  std::string map;  // JSON text
};

Rendered render_with_map(std::string_view source, const EditList& edits, const MapRequest& request);

}  // namespace rsc::compiler
