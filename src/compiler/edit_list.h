#pragma once
// The compiler's rewrite plan: an ordered list of non-overlapping edits on the
// source bytes. The output is the source with each edit's range [start, end)
// replaced by the edit's pieces (start == end: an insertion). Everything
// outside the edits is copied as it stands, so comments, layout, TypeScript
// and JSX survive and the source map of the copied text is the identity.
//
// A piece is either generated text or a copy of a source range. Generated
// text maps to one input offset (its origin: the edit's start unless the
// planner names another place, e.g. the name an export registration refers
// to) or is unmapped. A copy maps back token by token; it is how an inline
// server function's text moves to module level.
//
// The planner adds edits in any order and calls finish() once; the renderer
// and the source map then read edits() in source order.
//
//   EditList edits;
//   edits.insert(10, "$$rsc_register(save);");
//   edits.begin_edit(20, 45);           // replace bytes 20..45
//   edits.add_text("export async function $$rsc_action_0(");
//   edits.add_copy(30, 40);
//   edits.add_unmapped_text(")");
//   edits.finish();

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rsc::compiler {

// For Piece::origin: generated text that maps to nothing in the input.
inline constexpr uint32_t kUnmapped = UINT32_MAX;

struct Piece {
  enum class Kind : uint8_t { Text, Copy };
  Kind kind;
  // Text: the range of EditList's text buffer (read it with EditList::text_of).
  // Copy: the range of source bytes copied.
  uint32_t begin;
  uint32_t end;
  // Text only: the input byte offset the text maps to, or kUnmapped.
  uint32_t origin;
};

struct Edit {
  uint32_t start;  // source bytes [start, end) are replaced
  uint32_t end;
  uint32_t first_piece;  // the edit's pieces: EditList::pieces_of
  uint32_t piece_count;
  uint32_t order;  // when the planner added it; ties at one offset keep this order
};

class EditList {
 public:
  // Starts an edit that replaces source bytes [start, end); the pieces added
  // next, up to the next begin_edit, belong to it.
  void begin_edit(uint32_t start, uint32_t end) {
    edits_.push_back(Edit{start, end, static_cast<uint32_t>(pieces_.size()), 0, static_cast<uint32_t>(edits_.size())});
  }

  // Generated text mapped to `origin` (default: the current edit's start).
  void add_text(std::string_view text) { add_text(text, edits_.back().start); }
  void add_text(std::string_view text, uint32_t origin) {
    if (text.empty()) return;
    uint32_t begin = static_cast<uint32_t>(text_.size());
    text_.append(text);
    push_piece(Piece{Piece::Kind::Text, begin, static_cast<uint32_t>(text_.size()), origin});
  }
  void add_unmapped_text(std::string_view text) { add_text(text, kUnmapped); }

  // A copy of source bytes [start, end), mapped back to where they stand.
  void add_copy(uint32_t start, uint32_t end) {
    if (start == end) return;
    push_piece(Piece{Piece::Kind::Copy, start, end, kUnmapped});
  }

  // One-piece shorthands.
  void insert(uint32_t at, std::string_view text) {
    begin_edit(at, at);
    add_text(text);
  }
  void replace(uint32_t start, uint32_t end, std::string_view text) {
    begin_edit(start, end);
    add_text(text);
  }
  void remove(uint32_t start, uint32_t end) { begin_edit(start, end); }

  // Puts the edits in source order: by start; at one offset the insertions
  // first, in the order they were added, then the replacement that starts
  // there. Returns false when two edits overlap, which is a fault of the
  // planner: the list must not be rendered then.
  bool finish() {
    std::sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) {
      if (a.start != b.start) return a.start < b.start;
      bool a_inserts = a.start == a.end;
      bool b_inserts = b.start == b.end;
      if (a_inserts != b_inserts) return a_inserts;
      return a.order < b.order;
    });
    for (size_t i = 1; i < edits_.size(); ++i) {
      if (edits_[i].start < edits_[i - 1].end) return false;
    }
    return true;
  }

  std::span<const Edit> edits() const { return edits_; }
  std::span<const Piece> pieces_of(const Edit& edit) const {
    return std::span<const Piece>(pieces_).subspan(edit.first_piece, edit.piece_count);
  }
  std::string_view text_of(const Piece& text_piece) const {
    return std::string_view(text_).substr(text_piece.begin, text_piece.end - text_piece.begin);
  }
  bool empty() const { return edits_.empty(); }

  // Bytes the output gains over the source (may be negative): lets a
  // renderer reserve the output once.
  int64_t size_change() const {
    int64_t change = 0;
    for (const Edit& edit : edits_) {
      change -= edit.end - edit.start;
      for (const Piece& piece : pieces_of(edit)) change += piece.end - piece.begin;
    }
    return change;
  }

 private:
  void push_piece(Piece piece) {
    pieces_.push_back(piece);
    ++edits_.back().piece_count;
  }

  std::vector<Edit> edits_;
  std::vector<Piece> pieces_;
  std::string text_;  // all generated text, pieces index into it
};

}  // namespace rsc::compiler
