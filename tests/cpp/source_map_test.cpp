/*
 * Tests source map generation from the bottom up: VLQ digits, UTF-16 positions, rendering of
 * edits, reading and composing input maps, and JSON and base64 output. Most rendering tests go
 * through check_render, which rebuilds the source offset of each output byte from the edit list,
 * decodes the produced mappings and compares the two at word starts. Its helpers count positions
 * and decode segments without LineIndex or InputMap, so a mistake there can't cancel itself out.
 * An EditList is planned first, then finished, then rendered.
 */
#include "compiler/source_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/base64.h"
#include "compiler/edit_list.h"
#include "compiler/input_map.h"
#include "compiler/json_reader.h"
#include "compiler/json_string.h"
#include "compiler/render.h"
#include "compiler/utf16.h"
#include "compiler/vlq.h"
#include "js/unicode/unicode.h"

namespace rsc::compiler {
namespace {

// ---- Helpers that know nothing of the renderer -------------------------------

struct Pos {
  uint32_t line;  // 0-based
  uint32_t column;
  bool operator==(const Pos&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pos& pos) { return out << pos.line << ":" << pos.column; }

// The position of every byte offset of `text` (and of its end), counted code
// point by code point: LF, lone CR, U+2028 and U+2029 end a line; the CR of
// CRLF takes no column; an astral character takes two columns.
std::vector<Pos> positions(std::string_view text) {
  // The extra entry is for the end of the text, so an offset equal to text.size() can be looked up
  // as well.
  std::vector<Pos> result(text.size() + 1);
  Pos pos{0, 0};
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte alone gives the length, so the text must be valid UTF-8 and i must stand on a
    // character start.
    size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // Every byte of a character gets the position of its first byte, so offsets inside a character
    // have an entry too.
    for (size_t k = 0; k < length && i + k < text.size(); ++k) result[i + k] = pos;
    std::string_view character = text.substr(i, length);
    if (c == '\n' || (c == '\r' && text.substr(i + 1, 1) != "\n") || character == "\u2028" || character == "\u2029") {
      ++pos.line;
      pos.column = 0;
    } else if (c != '\r') {
      pos.column += length == 4 ? 2 : 1;
    }
    i += length;
  }
  result[text.size()] = pos;
  return result;
}

// One decoded segment: line and column are in the output, original is in the source and has
// meaning only when mapped is true. A name of -1 means that the segment carried no name field.
struct Segment {
  uint32_t line;
  uint32_t column;
  bool mapped;
  Pos original;
  int32_t name;
};

// Decodes "mappings" on its own (no InputMap), and checks the order that
// consumers rely on: columns increase within a line.
std::vector<Segment> decode_mappings(std::string_view mappings) {
  std::vector<Segment> segments;
  uint32_t line = 0;
  // The fields are differences from the previous segment. Only the output column starts again at
  // each line; source, original line, original column and name run on across semicolons. 64 bits
  // keep the sums from overflowing.
  int64_t column = 0, source = 0, original_line = 0, original_column = 0, name = 0;
  size_t i = 0;
  while (i < mappings.size()) {
    if (mappings[i] == ';') {
      ++line;
      column = 0;
      ++i;
      continue;
    }
    if (mappings[i] == ',') {
      ++i;
      continue;
    }
    int32_t fields[5];
    int count = 0;
    while (i < mappings.size() && mappings[i] != ',' && mappings[i] != ';') {
      // EXPECT rather than ASSERT, because ASSERT may only be used in functions that return void.
      EXPECT_EQ(read_vlq(mappings, &i, &fields[count]), VlqRead::Value) << mappings;
      if (++count == 5) break;
    }
    column += fields[0];
    // One field gives an output column with nothing behind it, which ends the reach of the segment
    // before it. Four fields add source, line and column, and the fifth is the name.
    Segment segment{line, static_cast<uint32_t>(column), count >= 4, {}, -1};
    if (count >= 4) {
      source += fields[1];
      original_line += fields[2];
      original_column += fields[3];
      // check_render passes no input map, so there is a single source and its index has to stay 0.
      EXPECT_EQ(source, 0);
      segment.original = {static_cast<uint32_t>(original_line), static_cast<uint32_t>(original_column)};
    }
    if (count == 5) segment.name = static_cast<int32_t>(name += fields[4]);
    // The comparison is strict, so two segments at the same output column fail as well.
    if (!segments.empty() && segments.back().line == line) {
      EXPECT_LT(segments.back().column, segment.column) << mappings;
    }
    segments.push_back(segment);
  }
  return segments;
}

// What a consumer finds for an output position: the last segment at or before it on its line.
const Segment* lookup(const std::vector<Segment>& segments, Pos output) {
  // The scan keeps overwriting found, so the last match wins, which is the nearest one because
  // columns rise within a line. Null means that nothing on this line starts at or before the
  // column; segments of earlier lines don't carry over. The pointer refers into the caller's
  // vector.
  const Segment* found = nullptr;
  for (const Segment& segment : segments) {
    if (segment.line == output.line && segment.column <= output.column) found = &segment;
  }
  return found;
}

// Whether a name character starts at text[i]: ASCII letters, digits, _, $
// and #, and beyond ASCII what the lexer takes into names (ID_Continue).
bool is_name_at(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c < 0x80)
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '#';
  char32_t code_point = 0;
  if (js::unicode::decode_utf8(text.data() + i, text.data() + text.size(), code_point) == 0) return false;
  return js::unicode::is_id_continue(code_point);
}

// The start of the character that holds text[i].
size_t character_start(std::string_view text, size_t i) {
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  return i;
}

// Renders `edits` with a map and checks, for every word of the output that
// was copied from the source, that the map leads from its output position to
// its source position. Returns the output.
std::string check_render(std::string_view source, EditList& edits) {
  // Finishing happens here, so callers hand over a list that they have planned but not finished,
  // and may render it again afterwards.
  EXPECT_TRUE(edits.finish());
  Rendered rendered = render_with_map(source, edits, nullptr);
  // Rendering with and without a map has to give the same text.
  EXPECT_EQ(rendered.code, render_code(source, edits));

  // Where each output byte comes from: a source offset, or none for generated text.
  std::vector<int64_t> origin;
  uint32_t copied = 0;
  auto copy = [&](uint32_t begin, uint32_t end) {
    for (uint32_t i = begin; i < end; ++i) origin.push_back(i);
  };
  // Rebuilds the output from the edits in source order: the untouched stretch before an edit, then
  // its pieces, then on to edit.end, which drops the replaced text. For "one two" with 0-3
  // replaced by "1" and "+" and "-" inserted at 3, the origins are -1, -1, -1, 3, 4, 5, 6, one for
  // each byte of "1+- two".
  for (const Edit& edit : edits.edits()) {
    copy(copied, edit.start);
    for (const Piece& piece : edits.pieces_of(edit)) {
      if (piece.kind == Piece::Kind::Copy)
        copy(piece.begin, piece.end);
      else
        origin.insert(origin.end(), piece.end - piece.begin, -1);
    }
    copied = edit.end;
  }
  copy(copied, static_cast<uint32_t>(source.size()));
  // The loop below pairs code[i] with origin[i], which only makes sense if both have the same
  // length.
  EXPECT_EQ(origin.size(), rendered.code.size());

  std::vector<Pos> output_positions = positions(rendered.code);
  std::vector<Pos> source_positions = positions(source);
  std::vector<Segment> segments = decode_mappings(rendered.mappings);
  const std::string& code = rendered.code;
  for (size_t i = 0; i < code.size() && i < origin.size(); ++i) {
    // Generated text has no origin to compare with, and spaces and punctuation are left out
    // because they need not have a segment of their own.
    if (origin[i] < 0 || !is_name_at(code, i)) continue;
    // A word of the source starts here.
    if (origin[i] > 0 && is_name_at(source, character_start(source, origin[i] - 1))) continue;
    const Segment* segment = lookup(segments, output_positions[i]);
    Pos expected = source_positions[origin[i]];
    if (segment == nullptr || !segment->mapped || segment->original != expected) {
      ADD_FAILURE() << "the word at output " << output_positions[i] << " (byte " << i << ") should map to " << expected
                    << "\noutput:\n"
                    << code << "\nmappings: " << rendered.mappings;
      // Fields are differences, so one wrong step can shift the segments that follow it. The first
      // mismatch is enough.
      break;
    }
  }
  return rendered.code;
}

// ---- Base64 VLQ -------------------------------------------------------------

TEST(Vlq, EncodesAndDecodesTheTable) {
  struct Case {
    int64_t value;
    const char* digits;
  };
  // The sign is the lowest bit and each digit holds five bits, with 32 added when more follow. 16
  // becomes 32, so the low five bits are 0, giving 0 + 32 = "g", and the rest is 1 = "B".
  // INT32_MIN becomes 2^32 + 1, which no longer fits 32 bits, and takes seven digits.
  const Case cases[] = {{0, "A"},
                        {1, "C"},
                        {-1, "D"},
                        {2, "E"},
                        {15, "e"},
                        {-15, "f"},
                        {16, "gB"},
                        {-16, "hB"},
                        {31, "+B"},
                        {32, "gC"},
                        {1000, "w+B"},
                        {-1000, "x+B"},
                        {INT32_MAX, "+/////D"},
                        {INT32_MIN, "hgggggE"}};
  for (const Case& c : cases) {
    std::string out;
    append_vlq(out, c.value);
    EXPECT_EQ(out, c.digits) << c.value;
    size_t position = 0;
    int32_t decoded = 0;
    ASSERT_EQ(read_vlq(out, &position, &decoded), VlqRead::Value) << c.digits;
    EXPECT_EQ(decoded, c.value);
    // read_vlq moves the position past the digits it used, which is how decode_mappings walks from
    // field to field.
    EXPECT_EQ(position, out.size());
  }
}

// "ggggggE" is the nearest miss: six digits of zero bits, then 4 shifted by 30, which is 2^32, or
// +2^31 once the sign bit is taken off. That is one more than INT32_MAX.
TEST(Vlq, RefusesMalformedDigits) {
  // Empty, a continuation with nothing after it, a character outside the
  // alphabet, and values beyond 32 bits.
  for (std::string_view text : {"", "g", "!", "gggggggB", "ggggggE", "+/////H"}) {
    size_t position = 0;
    int32_t value = 0;
    EXPECT_EQ(read_vlq(text, &position, &value), VlqRead::Invalid) << text;
  }
}

// ---- UTF-16 positions ---------------------------------------------------------

// Checks every character start of `text` in source order and shuffled.
void expect_positions_in_any_order(const std::string& text) {
  std::vector<Pos> expected = positions(text);
  LineIndex index(text);
  std::vector<uint32_t> offsets;
  for (uint32_t i = 0; i <= text.size(); ++i) offsets.push_back(i);
  // A fixed seed lets a failing order be repeated.
  std::mt19937 random(7);
  auto shuffled = offsets;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  // Both orders question the same index, so an answer that depended on the query before it would
  // show up when the shuffled offsets jump backwards.
  for (const auto& order : {offsets, shuffled}) {
    for (uint32_t offset : order) {
      unsigned char c = offset < text.size() ? static_cast<unsigned char>(text[offset]) : 0;
      // Leaves out offsets inside a character and the LF of a CRLF, so these tests don't pin down
      // what the index answers there. The end of the text, where c is 0, is still checked.
      if ((c & 0xC0) == 0x80 || (offset > 0 && text[offset - 1] == '\r' && c == '\n')) continue;
      Utf16Position position = index.position_of(offset);
      // The index counts lines from 1, Pos from 0.
      ASSERT_EQ(Pos(position.line - 1, position.column), expected[offset]) << offset;
    }
  }
}

TEST(LineIndex, CountsLinesAndUtf16ColumnsInAnyOrder) {
  std::string text = "ab\r\ncd\ré😀x\u2028y\u2029z\n\nlast";
  LineIndex index(text);
  // Six terminators make seven lines: CRLF counts once, and the two LFs in a row enclose an empty
  // line.
  EXPECT_EQ(index.line_count(), 7u);
  expect_positions_in_any_order(text);
  // Long lines of mixed widths, whose characters and CRLF pairs straddle the
  // index's blocks, and a text that ends exactly at a block's end.
  std::string long_lines;
  // The mix of one-, two- and four-byte characters makes byte offsets and UTF-16 columns drift
  // apart along a line.
  for (int i = 0; i < 700; ++i) long_lines += i % 97 == 0 ? "\r\n" : i % 3 == 0 ? "é" : i % 5 == 0 ? "😀" : "a";
  expect_positions_in_any_order(long_lines);
  expect_positions_in_any_order(std::string(512, 'x'));
  expect_positions_in_any_order("");
  // The UTF-16 offset from the start: "😀" is two units, each terminator its length.
  EXPECT_EQ(index.position_of(static_cast<uint32_t>(text.find('x'))).offset, 10u);
  EXPECT_EQ(index.position_of(static_cast<uint32_t>(text.size())).offset, utf16_length(text));
}

// ---- Rendering and the map of our own edits -----------------------------------

TEST(Render, MapsWithoutEditsAreTheIdentity) {
  EditList edits;
  EXPECT_TRUE(edits.finish());
  std::string source = "a b;\n  cd(e)";
  Rendered rendered = render_with_map(source, edits, nullptr);
  EXPECT_EQ(rendered.code, source);
  // Words get a segment, and so does punctuation right after a word, but the space doesn't. The
  // second line opens with EACD: output column 2, same source, one line down, and original column
  // 3 - 1 = 2, because the last segment before it stood at original column 3.
  EXPECT_EQ(rendered.mappings, "AAAA,EAAE,CAAC;EACD,EAAE,CAAC,CAAC");
  // The direct route for unchanged text has to agree with the full renderer digit for digit.
  EXPECT_EQ(render_unchanged_mappings(source, nullptr), rendered.mappings);
  EXPECT_EQ(source_map_json(rendered.mappings, {"out.js", "in.js", source, true}, nullptr),
            R"j({"version":3,"file":"out.js","sources":["in.js"],"sourcesContent":["a b;\n  cd(e)"],"names":[],)j"
            R"j("mappings":"AAAA,EAAE,CAAC;EACD,EAAE,CAAC,CAAC"})j");
  // An empty file name leaves out "file", and false leaves out "sourcesContent".
  EXPECT_EQ(source_map_json(rendered.mappings, {"", "in.js", source, false}, nullptr),
            R"j({"version":3,"sources":["in.js"],"names":[],"mappings":"AAAA,EAAE,CAAC;EACD,EAAE,CAAC,CAAC"})j");
}

TEST(Render, EditsAtTheStartAtTheEndAndSideBySide) {
  struct Case {
    const char* name;
    std::string source;
    void (*plan)(EditList&);
    std::string output;
    std::string mappings;  // empty: not checked exactly
  };
  const Case cases[] = {
      {"insert at start", "foo()", [](EditList& e) { e.insert(0, "X;"); }, "X;foo()", "AAAA,EAAA,GAAG"},
      {"insert at end", "foo()", [](EditList& e) { e.insert(5, ";Y"); }, "foo();Y", "AAAA,GAAG,EAAE"},
      {"replace all", "foo()", [](EditList& e) { e.replace(0, 5, "bar"); }, "bar", "AAAA"},
      {"remove all", "a\nb", [](EditList& e) { e.remove(0, 3); }, "", ""},
      {"adjacent replace and insert", "one two",
       [](EditList& e) {
         // The replacement maps to column 0 and both insertions to column 3, the end of the
         // replaced word. The last segment moves on two output columns, past "-" and the space, to
         // "two" at source column 4.
         e.replace(0, 3, "1");
         e.insert(3, "+");
         e.insert(3, "-");
       },
       "1+- two", "AAAA,CAAG,CAAA,EAAC"},
      {"two insertions at one offset keep their order", "x",
       [](EditList& e) {
         // Each insertion gets its own segment, although "a", "b" and "x" all lead to 0:0.
         e.insert(0, "a");
         e.insert(0, "b");
       },
       "abx", "AAAA,CAAA,CAAA"},
      {"removal across lines", "keep;\ndrop\ndrop;\nkeep2", [](EditList& e) { e.remove(6, 17); }, "keep;\nkeep2",
       "AAAA,IAAI;AAGJ"},
      {"unmapped text", "a b",
       [](EditList& e) {
         // An empty range makes the edit an insertion. The text yields the single field C, an
         // unmapped segment at column 1. It leaves the original position alone, so the next
         // segment steps from original column 0 to 2, where "b" stands.
         e.begin_edit(1, 1);
         e.add_unmapped_text(" /*x*/");
       },
       "a /*x*/ b", "AAAA,C,OAAE"},
      {"generated lines each map to the origin", "f(a)", [](EditList& e) { e.insert(2, "\n  z,\n"); }, "f(\n  z,\na)",
       "AAAA,CAAC,CAAC;AAAA;AAAA,CAAC"},
      {"text mapped to another place", "let a = 1;",
       [](EditList& e) {
         // The second argument is the source offset to map to. The last segment, CAAL, steps back
         // five columns from 9 to 4, the "a" of the declaration.
         e.begin_edit(10, 10);
         e.add_text(" reg(a);", 4);
       },
       "let a = 1; reg(a);", "AAAA,IAAI,EAAE,EAAE,CAAC,CAAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditList edits;
    c.plan(edits);
    std::string output = check_render(c.source, edits);
    EXPECT_EQ(output, c.output);
    Rendered rendered = render_with_map(c.source, edits, nullptr);
    // This comparison runs for every case, the empty string included: removing everything leaves
    // no output and so no segments.
    EXPECT_EQ(rendered.mappings, c.mappings);
  }
}

TEST(Render, MovedTextMapsBackToWhereItStood) {
  // An inline function's text moves to the top of the module: backwards,
  // forwards, and out of the very edit that removes it.
  std::string source = "import x;\nfunction f() {\n  return async () => { \"use server\"; go(a) };\n}\n";
  uint32_t arrow = static_cast<uint32_t>(source.find("async"));
  // The 3 steps over " };", so the range takes in the closing brace and the semicolon after it.
  uint32_t arrow_end = static_cast<uint32_t>(source.find(" };") + 3);
  {
    EditList edits;
    // Offset 10 is the start of the second line. The copied text stands further down in the
    // source, so the map has to jump ahead for it and then back again for "function".
    edits.begin_edit(10, 10);
    edits.add_text("export const act = ");
    edits.add_copy(arrow, arrow_end);
    edits.add_text(";\n");
    edits.replace(arrow, arrow_end, "act");
    check_render(source, edits);
  }
  {
    EditList edits;
    edits.replace(arrow, arrow_end, "act");
    edits.begin_edit(static_cast<uint32_t>(source.size()), static_cast<uint32_t>(source.size()));
    edits.add_text("export const act = ");
    edits.add_copy(arrow, arrow_end);
    check_render(source, edits);
  }
  {
    EditList edits;
    edits.begin_edit(arrow, arrow_end);
    edits.add_text("wrap(");
    // Swaps the two halves of the text that this edit replaces: first everything from "()" on,
    // then "async ". Copies refer to source offsets, so removing the range doesn't affect them.
    edits.add_copy(arrow + 6, arrow_end);
    edits.add_copy(arrow, arrow + 6);
    edits.add_text(")");
    check_render(source, edits);
  }
}

TEST(Render, ColumnsCountUtf16UnitsAndLinesEveryTerminator) {
  struct Case {
    const char* name;
    std::string source;
  };
  const Case cases[] = {
      {"two-byte", "const é = \"é\"; next(é)"},
      {"three-byte", "/* € */ a€b = '€€'; c"},
      {"astral", "let s = \"😀😀\"; t(s); 𝒳 = 1; y"},
      {"white space that is not ASCII", "a\u00a0b\u3000c\ufeffd"},
      {"CRLF", "a;\r\nb;\r\n\r\nc"},
      {"lone CR", "a;\rb;\r\rc"},
      {"U+2028 and U+2029", "a;\u2028b;\u2029c // \u2028 d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      EditList edits;
      check_render(c.source, edits);
    }
    {
      // An edit on the first line shifts the columns after it.
      EditList edits;
      edits.replace(0, 1, "😀é\r\n//€\rAA");
      edits.insert(static_cast<uint32_t>(c.source.size()), "\u2028end");
      check_render(c.source, edits);
    }
  }
}

TEST(Render, AnEditInsideCrlfKeepsBothSidesRight) {
  // The output splits the CRLF: a lone CR, then an LF, so two line breaks there.
  std::string source = "a\r\nb c\r\nd";
  EditList edits;
  edits.insert(2, "X");
  edits.insert(static_cast<uint32_t>(source.size()), "\r");
  EXPECT_EQ(check_render(source, edits), "a\rX\nb c\r\nd\r");
  // A copy that ends with the CR of a CRLF, followed by generated text.
  EditList ends_with_cr;
  ends_with_cr.begin_edit(0, 0);
  // In the source this CR is half of a line break, but in the output "Y" follows it, so it ends a
  // line by itself.
  ends_with_cr.add_copy(0, 2);
  ends_with_cr.add_text("Y\n");
  check_render(source, ends_with_cr);
}

TEST(Render, RandomEditsKeepEveryCopiedWordMapped) {
  const std::string pieces[] = {"foo", " ",  "bar.baz", "(",      ")",      ";",    "\n",        "\r\n",     "\r",
                                "é",   "😀",  "€x",      "\u2028", "「一」", "𝒳",    "\"s t\"",   "/* c */",  "\t",
                                "$$x", "=>", "{",       "}",      "\u00a0", "12.5", "/\\d+\\s/", "\\u0061b", "this.#p"};
  // The fixed seed makes each run try the same 500 plans, so a reported round can be repeated.
  std::mt19937 random(20261225);
  for (int round = 0; round < 500; ++round) {
    std::string source;
    int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) source += pieces[random() % std::size(pieces)];
    // Cut points on character boundaries.
    std::vector<uint32_t> cuts;
    // A cut may still fall between the CR and LF of a pair, since each is a character of its own.
    for (uint32_t i = 0; i <= source.size(); ++i)
      if (i == source.size() || (static_cast<unsigned char>(source[i]) & 0xC0) != 0x80) cuts.push_back(i);
    std::vector<uint32_t> chosen;
    for (uint32_t cut : cuts)
      if (random() % 4 == 0) chosen.push_back(cut);
    EditList edits;
    // Taking the cuts in pairs keeps the edits in ascending order and free of overlap.
    for (size_t i = 0; i + 1 < chosen.size(); i += 2) {
      uint32_t start = chosen[i];
      // About a third of the edits are pure insertions. With a count of 0 below, an edit only
      // removes its range, or does nothing if that is empty.
      uint32_t end = random() % 3 == 0 ? start : chosen[i + 1];
      edits.begin_edit(start, end);
      int count = static_cast<int>(random() % 3);
      for (int k = 0; k < count; ++k) {
        if (random() % 2 == 0) {
          edits.add_text(pieces[random() % std::size(pieces)]);
        } else {
          // The copied range is chosen apart from the edit, so it may lie before, after or across
          // it, and is empty when both cuts are equal.
          uint32_t a = cuts[random() % cuts.size()];
          uint32_t b = cuts[random() % cuts.size()];
          edits.add_copy(std::min(a, b), std::max(a, b));
        }
      }
    }
    // Written out before check_render runs, so that the trace is in place when a check inside it
    // fails.
    std::string plan;
    for (const Edit& edit : edits.edits()) {
      plan += "[" + std::to_string(edit.start) + "," + std::to_string(edit.end) + ")";
      for (const Piece& piece : edits.pieces_of(edit))
        plan += piece.kind == Piece::Kind::Text
                    ? " text '" + std::string(edits.text_of(piece)) + "'"
                    : " copy " + std::to_string(piece.begin) + "-" + std::to_string(piece.end);
      plan += "; ";
    }
    SCOPED_TRACE("round " + std::to_string(round) + ": edits " + plan + "\nsource:\n" + source);
    check_render(source, edits);
    if (HasFailure()) break;
  }
}

// ---- Input maps and composition ---------------------------------------------------

TEST(InputMap, DecodesAndFindsTheCoveringSegment) {
  // Line 0: col 0 -> a.ts 0:0, col 4 -> a.ts 0:10 "name", col 9 unmapped, col 12 -> b.ts 3:1.
  // Line 1: nothing.  Line 2: written out of order: col 5 -> a.ts 1:0, col 2 -> a.ts 1:4.
  // Line 3: two segments at col 0, a.ts 1:4 and 2:4: the first one counts.
  std::string json =
      R"({"version":3,"sources":["a.ts",null],"names":["name"],)"
      R"("sourcesContent":["x\u00e9\ud83d\ude00",null],"mappings":"AAAA,IAAUA,K,GCGC;;KDFX,HAAI;AAAA,AACA"})";
  Result<InputMap> decoded = InputMap::decode(json);
  ASSERT_TRUE(decoded.ok()) << decoded.error().reason;
  const InputMap& map = decoded.value();
  struct Case {
    uint32_t line, column;
    bool found;
    OriginalPosition expected;
  };
  const Case cases[] = {
      {0, 0, true, {0, 0, 0, kNoIndex}},
      {0, 3, true, {0, 0, 0, kNoIndex}},
      {0, 4, true, {0, 0, 10, 0}},
      {0, 9, true, {kNoIndex, 0, 0, kNoIndex}},
      {0, 12, true, {1, 3, 11, kNoIndex}},
      {0, 99, true, {1, 3, 11, kNoIndex}},
      {1, 0, false, {}},
      {2, 1, false, {}},
      {2, 2, true, {0, 1, 4, kNoIndex}},
      {2, 4, true, {0, 1, 4, kNoIndex}},
      {2, 5, true, {0, 1, 0, kNoIndex}},
      {2, 9, true, {0, 1, 0, kNoIndex}},
      {3, 0, true, {0, 1, 4, kNoIndex}},
      {3, 5, true, {0, 1, 4, kNoIndex}},
      {4, 0, false, {}},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      OriginalPosition found{};
      ASSERT_EQ(map.find(c.line, c.column, &found), c.found) << c.line << ":" << c.column;
      if (!c.found) continue;
      EXPECT_EQ(found.source, c.expected.source) << c.line << ":" << c.column;
      // An unmapped segment counts as found but has no source, so its other fields aren't
      // compared.
      if (found.source == kNoIndex) continue;
      EXPECT_EQ(found.line, c.expected.line) << c.line << ":" << c.column;
      EXPECT_EQ(found.column, c.expected.column) << c.line << ":" << c.column;
      EXPECT_EQ(found.name, c.expected.name) << c.line << ":" << c.column;
    }
  }
  EXPECT_EQ(map.sources_json(), R"(["a.ts",null])");
  EXPECT_EQ(map.names_json(), R"(["name"])");
}

TEST(InputMap, RefusesWhatItCannotUse) {
  struct Case {
    std::string json;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"version":3,"sections":[]})", "index map"},
      {R"({"version":2,"sources":[],"mappings":""})", "version is not 3"},
      {R"({"sources":[],"mappings":""})", "no \"version\""},
      {R"({"version":3,"sources":[]})", "no \"mappings\""},
      {R"({"version":3,"mappings":""})", "no \"sources\""},
      {R"({"version":3,"sources":["a"],"mappings":"AA"})", "two or three fields"},
      {R"({"version":3,"sources":["a"],"mappings":"ACAA"})", "source index outside"},
      {R"({"version":3,"sources":["a"],"mappings":"AAAAC"})", "name index outside"},
      {R"({"version":3,"sources":["a"],"mappings":"AAAA,AAFA"})", "negative original"},
      {R"({"version":3,"sources":["a"],"mappings":"A!AA"})", "malformed number"},
      // 2^31 - 1, then 3 more: a step to it from 0 would not fit a VLQ field.
      {R"({"version":3,"sources":["a"],"mappings":"AAA+/////D,GAAG"})", "beyond 2^31 - 1"},
      {R"({"version":3,"sources":["a"],"mappings":"+/////D,G"})", "column beyond 2^31 - 1"},
      // A member given twice is its last value: one source, not three.
      {R"({"version":3,"sources":["a","b"],"sources":["a"],"mappings":"ACAA"})", "source index outside"},
      {R"({"version":3,"sources":["a"],"mappings":"AAAAAA"})", "more than five fields"},
      {R"({"version":3,"sources":[1],"mappings":""})", "\"sources\" is not an array of strings"},
      {R"({"version":3,"sources":["a"],"mappings":""} x)", "not valid JSON"},
      {R"({"version":3,"sources":["a"],"mappings":"AAAA")", "not valid JSON"},
      {R"({"version":3,"sources":["a",],"mappings":""})", "not valid JSON"},
      {R"({"version":3,"x":[[[{"a":1,}]]],"sources":["a"],"mappings":""})", "not valid JSON"},
      {R"({"version":3,"x":"\q","sources":["a"],"mappings":""})", "not valid JSON"},
      {"", "not valid JSON"},
  };
  for (const Case& c : cases) {
    Result<InputMap> decoded = InputMap::decode(c.json);
    ASSERT_FALSE(decoded.ok()) << c.json;
    EXPECT_NE(decoded.error().reason.find(c.reason), std::string::npos) << c.json << "\n" << decoded.error().reason;
    // rfind with position 0 can only match at the start, so this requires the reason to begin with
    // the prefix.
    EXPECT_EQ(decoded.error().reason.rfind("inputSourceMap ", 0), 0u) << decoded.error().reason;
  }
  // Deep nesting in a member we skip costs no stack.
  std::string deep = R"({"version":3,"x":)" + std::string(200000, '[') + std::string(200000, ']') +
                     R"(,"sources":["a"],"mappings":"AAAA"})";
  EXPECT_TRUE(InputMap::decode(deep).ok());
}

TEST(Compose, OurMapThroughAnInputMapLeadsToTheFirstSource) {
  // The first source "orig.ts" was turned into `source` by an earlier step:
  //   orig.ts line 0: "let  value: number = 1;"  ->  "let value = 1;"
  //   orig.ts line 2: "use(value);"               ->  line 1 "use(value);"
  std::string source = "let value = 1;\nuse(value);";
  std::string input_json =
      R"({"version":3,"sourceRoot":"/src/","sources":["orig.ts"],"sourcesContent":["let  value: number = 1;\n\nuse(value);"],)"
      R"("names":["value"],"mappings":"AAAA,IAAKA,MAAc,EAAE,CAAC;AAEtB,GAAG,CAACA,KAAK,CAAC"})";
  Result<InputMap> input = InputMap::decode(input_json);
  ASSERT_TRUE(input.ok()) << input.error().reason;
  EditList edits;
  edits.insert(0, "/*gen*/");
  edits.insert(static_cast<uint32_t>(source.find("use")), "$$r(");
  edits.finish();
  // With an input map, the mappings lead straight to orig.ts, and their source and name indexes
  // are those of the input map.
  Rendered rendered = render_with_map(source, edits, &input.value());
  EXPECT_EQ(rendered.code, "/*gen*/let value = 1;\n$$r(use(value);");
  // The sources, their content, the names and the source root come from the input map, so
  // "ignored.js" must not appear.
  std::string json = source_map_json(rendered.mappings, {"out.js", "ignored.js", source, true}, &input.value());
  EXPECT_NE(json.find(R"("sourceRoot":"/src/","sources":["orig.ts"],"sourcesContent":["let  value)"), std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("names":["value"])"), std::string::npos);
  EXPECT_EQ(json.find("ignored.js"), std::string::npos);

  Result<InputMap> ours = InputMap::decode(json);
  ASSERT_TRUE(ours.ok()) << ours.error().reason;
  struct Case {
    const char* token;
    size_t occurrence;
    uint32_t line, column;
    uint32_t name;
  };
  const Case cases[] = {
      {"let", 0, 0, 0, kNoIndex}, {"value", 0, 0, 5, 0}, {"1", 0, 0, 21, kNoIndex},
      {"use", 0, 2, 0, kNoIndex}, {"value", 1, 2, 4, 0}, {"$$r", 0, 2, 0, kNoIndex},
  };
  for (const Case& c : cases) {
    size_t at = std::string::npos;
    // Each search starts one past the previous hit, so occurrence 1 finds the second "value".
    for (size_t k = 0, from = 0; k <= c.occurrence; ++k, from = at + 1) at = rendered.code.find(c.token, from);
    Pos output = positions(rendered.code)[at];
    OriginalPosition found{};
    ASSERT_TRUE(ours.value().find(output.line, output.column, &found)) << c.token;
    EXPECT_EQ(found.source, 0u) << c.token;
    EXPECT_EQ(Pos(found.line, found.column), Pos(c.line, c.column)) << c.token;
    EXPECT_EQ(found.name, c.name) << c.token;
  }
}

TEST(Compose, WhatTheInputMapLeavesOutStaysUnmapped) {
  // The input map knows line 0 from column 4 only, and says "unmapped" from column 8.
  std::string source = "aaa bbb ccc\nddd";
  Result<InputMap> input = InputMap::decode(R"({"version":3,"sources":["s"],"mappings":"IAAA,I"})");
  ASSERT_TRUE(input.ok()) << input.error().reason;
  EditList edits;
  edits.finish();
  // Nothing is mapped on the second line, and the mappings end without a semicolon for it.
  Rendered rendered = render_with_map(source, edits, &input.value());
  // aaa: dropped; bbb: mapped; ccc: unmapped; ddd: dropped.
  EXPECT_EQ(rendered.mappings, "IAAA,I");
  // The source text is passed along and asked for, yet no "sourcesContent" is written, as the
  // input map has none.
  EXPECT_EQ(source_map_json(rendered.mappings, {"", "", source, true}, &input.value()),
            R"({"version":3,"sources":["s"],"names":[],"mappings":"IAAA,I"})");
}

// ---- JSON, base64 and the inline form -----------------------------------------------

TEST(Json, StringsRoundTripThroughWriterAndReader) {
  const std::string texts[] = {
      "", "plain", "quote \" back \\ slash", "\n\r\t\b\f\x01\x1f", "é € 😀", "line\u2028para\u2029", "</script>"};
  for (const std::string& text : texts) {
    std::string json;
    append_json_string(json, text);
    // Newlines and U+2028 have to be written as escapes, so neither may show up raw in the output.
    EXPECT_EQ(json.find('\n'), std::string::npos);
    EXPECT_EQ(json.find("\u2028"), std::string::npos);
    JsonReader reader(json);
    std::string_view value;
    std::string scratch;
    ASSERT_TRUE(reader.read_string(&value, &scratch)) << json;
    EXPECT_EQ(value, text);
    EXPECT_TRUE(reader.at_end());
  }
  std::string json = R"("\u00e9\ud83d\ude00\ud800x\/")";
  JsonReader reader(json);
  std::string_view value;
  std::string scratch;
  ASSERT_TRUE(reader.read_string(&value, &scratch));
  EXPECT_EQ(value, "é😀\uFFFDx/");
}

TEST(InlineMap, AppendsADataUrlComment) {
  EXPECT_EQ(
      [] {
        std::string out;
        // The lengths 0 to 6 cover each remainder by three: one byte left over ends in "==", two
        // in "=". The calls add to the same string, and the bar makes the empty result visible.
        for (std::string_view bytes : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
          append_base64(out, bytes);
          out += '|';
        }
        return out;
      }(),
      "|Zg==|Zm8=|Zm9v|Zm9vYg==|Zm9vYmE=|Zm9vYmFy|");
  std::string code = "x();";
  append_inline_source_map(code, "{}");
  EXPECT_EQ(code, "x();\n//# sourceMappingURL=data:application/json;charset=utf-8;base64,e30=\n");
  // A newline is put before the comment only if the code doesn't end with one, so both inputs give
  // the same text.
  std::string ends_with_newline = "x();\n";
  append_inline_source_map(ends_with_newline, "{}");
  EXPECT_EQ(ends_with_newline, "x();\n//# sourceMappingURL=data:application/json;charset=utf-8;base64,e30=\n");
}

}  // namespace
}  // namespace rsc::compiler
