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

struct Rendered {
  std::string code;
  std::string mappings;  // the map's "mappings"; source_map_json writes the whole map
};

// `input_map`: a previous step's map of `source` to compose with, or null.
Rendered render_with_map(std::string_view source, const EditList& edits, const InputMap* input_map);

// The "mappings" of a module that no edit changes, whose output is `source`
// itself: no copy of the text is made.
std::string render_unchanged_mappings(std::string_view source, const InputMap* input_map);

}  // namespace rsc::compiler
