#include "js/parser/parser.h"

namespace rsc::js {

// Placeholder until the parser lands: an empty program.
ParseResult parse(Arena& arena, std::string_view source, SourceType type) {
  ParseResult result;
  result.program = new_node<Program>(arena, Span{0, static_cast<uint32_t>(source.size())});
  result.program->source_type = type;
  return result;
}

}  // namespace rsc::js
