#include "compiler/render.h"

#include <algorithm>
#include <array>
#include <optional>

#include "compiler/utf16.h"
#include "js/lexer/byte_scan.h"
#include "js/unicode/unicode.h"

namespace rsc::compiler {

std::string render_code(std::string_view source, const EditList& edits) {
  std::string code;
  code.reserve(static_cast<size_t>(std::max<int64_t>(0, int64_t(source.size()) + edits.size_change())));
  uint32_t copied_up_to = 0;
  for (const Edit& edit : edits.edits()) {
    code.append(source.substr(copied_up_to, edit.start - copied_up_to));
    for (const Piece& piece : edits.pieces_of(edit)) {
      if (piece.kind == Piece::Kind::Text)
        code.append(edits.text_of(piece));
      else
        code.append(source.substr(piece.begin, piece.end - piece.begin));
    }
    copied_up_to = edit.end;
  }
  code.append(source.substr(copied_up_to));
  return code;
}

namespace {

// What a byte is to the scan that places segments in copied text. The scan
// puts a segment wherever a tokenizer could start a name or a punctuator,
// in code and in the text of strings, templates, patterns and JSX alike (an
// extra segment costs nothing a consumer can see). The first four classes
// are the runs the scan takes in one step.
enum ByteClass : uint8_t {
  kSpace,        // no segment
  kWord,         // a segment where a run of these starts
  kDigit,        // likewise, but not after a word: `x12` is one name, `12px` a number and a name
  kPunctuation,  // a run of its own
  kLineFeed,
  kCarriageReturn,
  kBackslash,      // a segment of its own, and another for the word after it (\u0061 in a name, \d in a pattern)
  kMultiByteLead,  // decoded: a name character, punctuation, white space or U+2028 / U+2029
  kContinuation,   // inside a character whose lead byte was seen
};

constexpr std::array<uint8_t, 256> kByteClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 0x80; ++c) {
    // '#' begins a private name: `this.#x` gets a segment at the '#'.
    bool word = js::byte_scan::is_ascii_identifier_start(static_cast<char>(c)) || c == '#';
    classes[c] = word ? kWord : (c >= '0' && c <= '9') ? kDigit : kPunctuation;
  }
  for (int c : {' ', '\t', '\v', '\f'}) classes[c] = kSpace;
  for (int c = 0; c < 0x20; ++c)
    if (classes[c] == kPunctuation) classes[c] = kSpace;
  classes['\n'] = kLineFeed;
  classes['\r'] = kCarriageReturn;
  classes['\\'] = kBackslash;
  for (int c = 0x80; c < 0xC0; ++c) classes[c] = kContinuation;
  for (int c = 0xC0; c < 0x100; ++c) classes[c] = kMultiByteLead;
  return classes;
}();

// Whether a run of `current` starting after a run of `previous` gets a segment.
inline bool starts_segment(uint8_t current, uint8_t previous) {
  return current != previous && current != kSpace && !(current == kDigit && previous == kWord);
}

struct MultiByteCharacter {
  uint32_t length;  // bytes
  uint32_t units;   // UTF-16 code units
  // kWord, kPunctuation, kSpace or kLineFeed (U+2028, U+2029); a character
  // that may continue a name but not start one (U+00B7, U+200C) is kWord
  // only after a word.
  uint8_t byte_class;
};

// The character whose lead byte is p[0], `available` bytes on, after a run
// of `previous`: a name character (ID_Start, or ID_Continue inside a name,
// as the lexer reads names), white space, a line terminator, or punctuation
// (everything else, from '±' to '」').
MultiByteCharacter read_multibyte(const unsigned char* p, size_t available, uint8_t previous) {
  uint32_t length = p[0] < 0xE0 ? 2 : p[0] < 0xF0 ? 3 : 4;
  if (length > available) return {static_cast<uint32_t>(available), 1, kPunctuation};
  char32_t code_point =
      length == 2 ? (char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F))
      : length == 3
          ? (char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F))
          : (char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F));
  uint32_t units = length == 4 ? 2 : 1;
  if (code_point == 0x2028 || code_point == 0x2029) return {length, units, kLineFeed};
  if (code_point == 0xA0 || code_point == 0x1680 || (code_point >= 0x2000 && code_point <= 0x200A) ||
      code_point == 0x202F || code_point == 0x205F || code_point == 0x3000 || code_point == 0xFEFF)
    return {length, units, kSpace};
  bool name = previous == kWord || previous == kDigit
                  ? code_point == 0x200C || code_point == 0x200D || js::unicode::is_id_continue(code_point)
                  : js::unicode::is_id_start(code_point);
  return {length, units, name ? kWord : kPunctuation};
}

struct Position {
  uint32_t line;    // 0-based
  uint32_t column;  // UTF-16 code units
};

class MappedRenderer {
 public:
  // `write_code` false: only the map is made (the caller has the text).
  MappedRenderer(std::string_view source, const EditList& edits, const InputMap* input_map, bool write_code)
      : write_code_(write_code),
        source_(source),
        bytes_(reinterpret_cast<const unsigned char*>(source.data())),
        edits_(edits),
        // Real code has about one segment per 3.5 to 5 bytes.
        map_(input_map, source.size() / 6) {}

  Rendered run() {
    if (write_code_)
      code_.reserve(static_cast<size_t>(std::max<int64_t>(0, int64_t(source_.size()) + edits_.size_change())));
    for (const Edit& edit : edits_.edits()) {
      copy_unchanged(edit.start);
      for (const Piece& piece : edits_.pieces_of(edit)) {
        if (piece.kind == Piece::Kind::Text)
          write_text(edits_.text_of(piece), piece.origin, edit.end);
        else
          copy_moved(piece.begin, piece.end, edit.end);
      }
      skip_to(edit.end);
    }
    copy_unchanged(static_cast<uint32_t>(source_.size()));
    return {std::move(code_), map_.finish()};
  }

 private:
  // Source text from the cursor up to `end`, unchanged.
  void copy_unchanged(uint32_t end) {
    if (end == cursor_) return;
    cursor_position_ = copy_source(cursor_, end, cursor_position_);
    cursor_ = end;
  }

  // Source text [begin, end) placed by an edit. `limit` is the end of the
  // edit, past which the cursor may not move before the edit is done.
  void copy_moved(uint32_t begin, uint32_t end, uint32_t limit) {
    if (begin >= cursor_ && end <= limit) {
      skip_to(begin);
      cursor_position_ = copy_source(begin, end, cursor_position_);
      cursor_ = end;
      return;
    }
    copy_source(begin, end, position_of(begin, limit));
  }

  // Appends source [begin, end), which starts at `original` in the source,
  // with a segment at the start of every word and punctuation run; returns
  // the original position of `end`.
  Position copy_source(uint32_t begin, uint32_t end, Position original) {
    resolve_pending_carriage_return(bytes_[begin]);
    if (write_code_) code_.append(source_.substr(begin, end - begin));
    // Copied text advances input and output alike; they part only at a
    // line break, where both start a line, or a CR that ends the copy.
    uint32_t line = original.line;
    uint32_t column = original.column;
    uint32_t output_line = output_line_;
    uint32_t output_column = output_column_;
    // Locals, so that the stores of the map's digits cannot make them reload.
    const unsigned char* bytes = bytes_;
    const size_t source_size = source_.size();
    uint8_t previous = kContinuation;  // neither word nor punctuation: the first token gets a segment
    uint32_t i = begin;
    while (i < end) {
      uint8_t byte_class = kByteClasses[bytes[i]];
      if (byte_class <= kPunctuation) {
        if (starts_segment(byte_class, previous)) map_.add(output_line, output_column, line, column);
        previous = byte_class;
        uint32_t run_end = i + 1;
        while (run_end < end && kByteClasses[bytes[run_end]] == byte_class) ++run_end;
        column += run_end - i;
        output_column += run_end - i;
        i = run_end;
        continue;
      }
      switch (byte_class) {
        case kBackslash:
          map_.add(output_line, output_column, line, column);
          previous = kBackslash;
          ++column;
          ++output_column;
          ++i;
          break;
        case kLineFeed:
          previous = kSpace;
          ++line;
          ++output_line;
          column = output_column = 0;
          ++i;
          break;
        case kCarriageReturn: {
          previous = kSpace;
          bool crlf_in_source = i + 1 < source_size && bytes[i + 1] == '\n';
          // In CRLF the LF ends the line.
          if (!crlf_in_source) {
            ++line;
            column = 0;
          }
          if (i + 1 < end) {
            if (!crlf_in_source) {
              ++output_line;
              output_column = 0;
            }
          } else {
            // The output's next byte, from whatever comes next, decides.
            pending_carriage_return_ = true;
          }
          ++i;
          break;
        }
        case kMultiByteLead: {
          MultiByteCharacter character = read_multibyte(bytes + i, end - i, previous);
          if (character.byte_class == kLineFeed) {
            previous = kSpace;
            ++line;
            ++output_line;
            column = output_column = 0;
          } else {
            if (starts_segment(character.byte_class, previous)) map_.add(output_line, output_column, line, column);
            previous = character.byte_class;
            column += character.units;
            output_column += character.units;
          }
          i += character.length;
          break;
        }
        default:  // a continuation byte with no lead in this range
          ++i;
          break;
      }
    }
    output_line_ = output_line;
    output_column_ = output_column;
    return {line, column};
  }

  // Generated text, mapped to source offset `origin` (at its start and at
  // the start of each of its lines) or to nothing.
  void write_text(std::string_view text, uint32_t origin, uint32_t limit) {
    resolve_pending_carriage_return(static_cast<unsigned char>(text[0]));
    if (write_code_) code_.append(text);
    bool mapped = origin != kUnmapped;
    Position original{};
    if (mapped) original = position_of(origin, limit);
    // Only text that follows a CR, which takes no column until the next byte
    // shows whether it ends a line, can start where a segment stands: the
    // first one stays.
    if (!map_.has_segment_at(output_line_, output_column_)) {
      if (mapped)
        map_.add(output_line_, output_column_, original.line, original.column);
      else
        map_.add_unmapped(output_line_, output_column_);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
      unsigned char c = bytes[i];
      bool line_break = false;
      if (c == '\n') {
        line_break = true;
        ++i;
      } else if (c == '\r') {
        if (i + 1 == text.size()) {
          pending_carriage_return_ = true;
          break;
        }
        if (bytes[i + 1] != '\n') line_break = true;
        ++i;
      } else if (c < 0x80) {
        ++output_column_;
        ++i;
      } else if (c >= 0xC0) {
        MultiByteCharacter character = read_multibyte(bytes + i, text.size() - i, kSpace);
        if (character.byte_class == kLineFeed)
          line_break = true;
        else
          output_column_ += character.units;
        i += character.length;
      } else {
        ++i;
      }
      if (line_break) {
        ++output_line_;
        output_column_ = 0;
        if (mapped && i < text.size()) map_.add(output_line_, 0, original.line, original.column);
      }
    }
  }

  // A CR that ended the previous piece ends a line unless an LF follows.
  void resolve_pending_carriage_return(unsigned char next) {
    if (!pending_carriage_return_) return;
    pending_carriage_return_ = false;
    if (next != '\n') {
      ++output_line_;
      output_column_ = 0;
    }
  }

  // Moves the cursor over source text that the output leaves out.
  void skip_to(uint32_t offset) {
    if (offset <= cursor_) return;
    Position position = cursor_position_;
    for (uint32_t i = cursor_; i < offset;) {
      unsigned char c = bytes_[i];
      if (c < 0x80) {
        if (c == '\n' || (c == '\r' && !(i + 1 < source_.size() && bytes_[i + 1] == '\n'))) {
          ++position.line;
          position.column = 0;
        } else if (c != '\r') {
          ++position.column;
        }
        ++i;
      } else if (c >= 0xC0) {
        MultiByteCharacter character = read_multibyte(bytes_ + i, offset - i, kSpace);
        if (character.byte_class == kLineFeed) {
          ++position.line;
          position.column = 0;
        } else {
          position.column += character.units;
        }
        i += character.length;
      } else {
        ++i;
      }
    }
    cursor_ = offset;
    cursor_position_ = position;
  }

  // The source position of `offset`: from the cursor when it lies between the
  // cursor and `limit`, else from a line index made the first time it is needed.
  Position position_of(uint32_t offset, uint32_t limit) {
    if (offset >= cursor_ && offset <= limit) {
      skip_to(offset);
      return cursor_position_;
    }
    if (!line_index_) line_index_.emplace(source_);
    Utf16Position position = line_index_->position_of(offset);
    return {position.line - 1, position.column};
  }

  bool write_code_;
  std::string_view source_;
  const unsigned char* bytes_;
  const EditList& edits_;
  std::string code_;
  SourceMapWriter map_;
  // The end of the output so far.
  uint32_t output_line_ = 0;
  uint32_t output_column_ = 0;
  bool pending_carriage_return_ = false;
  // The source offset up to which the output has taken or skipped the text, and its position.
  uint32_t cursor_ = 0;
  Position cursor_position_{0, 0};
  std::optional<LineIndex> line_index_;
};

}  // namespace

Rendered render_with_map(std::string_view source, const EditList& edits, const InputMap* input_map) {
  return MappedRenderer(source, edits, input_map, true).run();
}

std::string render_unchanged_mappings(std::string_view source, const InputMap* input_map) {
  EditList no_edits;
  return MappedRenderer(source, no_edits, input_map, false).run().mappings;
}

}  // namespace rsc::compiler
