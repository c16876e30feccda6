#include "js/diagnostics/render.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace rsc::js {

namespace {

// A line of the source: byte range without its terminator.
struct Line {
  uint32_t number;  // 1-based
  uint32_t start;
  uint32_t end;
};

bool is_line_terminator_at(std::string_view source, size_t i, size_t* length) {
  unsigned char c = static_cast<unsigned char>(source[i]);
  if (c == '\n') {
    *length = 1;
    return true;
  }
  if (c == '\r') {
    *length = (i + 1 < source.size() && source[i + 1] == '\n') ? 2 : 1;
    return true;
  }
  // U+2028 and U+2029 are E2 80 A8 / E2 80 A9.
  if (c == 0xE2 && i + 2 < source.size() && static_cast<unsigned char>(source[i + 1]) == 0x80 &&
      (static_cast<unsigned char>(source[i + 2]) == 0xA8 || static_cast<unsigned char>(source[i + 2]) == 0xA9)) {
    *length = 3;
    return true;
  }
  return false;
}

Line line_containing(std::string_view source, uint32_t offset) {
  offset = std::min<uint32_t>(offset, static_cast<uint32_t>(source.size()));
  Line line{1, 0, 0};
  size_t i = 0;
  while (i < source.size()) {
    size_t length = 0;
    if (is_line_terminator_at(source, i, &length)) {
      if (i >= offset) break;
      if (i + length > offset) break;  // offset inside a CRLF pair
      ++line.number;
      i += length;
      line.start = static_cast<uint32_t>(i);
      continue;
    }
    ++i;
  }
  line.end = static_cast<uint32_t>(i);
  return line;
}

// Display columns from the start of the line to `offset`: one per code point,
// a tab counts as the spaces it is printed as.
uint32_t column_of(std::string_view source, const Line& line, uint32_t offset) {
  uint32_t column = 0;
  for (uint32_t i = line.start; i < offset && i < line.end; ++i) {
    unsigned char c = static_cast<unsigned char>(source[i]);
    if ((c & 0xC0) == 0x80) continue;
    column += c == '\t' ? 4 : 1;
  }
  return column;
}

std::string excerpt_text(std::string_view source, const Line& line) {
  std::string text;
  for (uint32_t i = line.start; i < line.end; ++i) {
    if (source[i] == '\t')
      text += "    ";
    else
      text += source[i];
  }
  return text;
}

// At most this many bytes of a line are shown, around its labels, so that a
// report stays short however long the line is (minified code, one-line
// modules).
constexpr uint32_t kExcerptWidth = 120;
constexpr uint32_t kContextBefore = 40;

bool is_continuation_byte(std::string_view source, uint32_t i) {
  return i < source.size() && (static_cast<unsigned char>(source[i]) & 0xC0) == 0x80;
}

// The part of `line` that is shown: the whole line when it is short enough,
// else a window that starts a little before the first label on it.
Line visible_part(std::string_view source, const Line& line, uint32_t first_label_start) {
  if (line.end - line.start <= kExcerptWidth) return line;
  Line view = line;
  uint32_t anchor = std::clamp(first_label_start, line.start, line.end);
  view.start = anchor - std::min(anchor - line.start, kContextBefore);
  while (view.start > line.start && is_continuation_byte(source, view.start)) --view.start;
  view.end = std::min(line.end, view.start + kExcerptWidth);
  while (view.end < line.end && is_continuation_byte(source, view.end)) ++view.end;
  return view;
}

struct Style {
  bool color;
  std::string paint(std::string_view text, const char* code) const {
    if (!color) return std::string(text);
    return std::string("\x1b[") + code + "m" + std::string(text) + "\x1b[0m";
  }
};

}  // namespace

std::string render_report(const Diagnostic& diagnostic, std::string_view source, bool color) {
  Style style{color};
  const char* accent = diagnostic.severity == Severity::Error ? "31" : "33";
  std::string out;
  out += "  ";
  out += style.paint(diagnostic.severity == Severity::Error ? "\u00d7" : "\u26a0", accent);
  out += " ";
  out += diagnostic.message;
  out += "\n";

  std::vector<Label> labels = diagnostic.labels;
  std::stable_sort(labels.begin(), labels.end(),
                   [](const Label& a, const Label& b) { return a.span.start < b.span.start; });
  if (!labels.empty()) {
    // Lines that carry a label, in order, each once.
    std::vector<Line> lines;
    for (const Label& label : labels) {
      Line line = line_containing(source, label.span.start);
      if (lines.empty() || lines.back().number != line.number) lines.push_back(line);
    }
    uint32_t widest = lines.back().number;
    size_t gutter = std::to_string(widest).size();
    std::string pad(gutter, ' ');

    const Line& first = lines.front();
    out += " " + pad + " \u256d\u2500[" + std::to_string(first.number) + ":" +
           std::to_string(column_of(source, first, labels.front().span.start) + 1) + "]\n";
    for (const Line& line : lines) {
      std::string number = std::to_string(line.number);
      out.append(1 + gutter - number.size(), ' ');
      out += number;
      out += " \u2502 ";
      uint32_t first_label_start = line.end;
      for (const Label& label : labels) {
        if (label.span.start >= line.start && label.span.start <= line.end)
          first_label_start = std::min(first_label_start, label.span.start);
      }
      Line view = visible_part(source, line, first_label_start);
      uint32_t lead = view.start > line.start ? 1 : 0;  // the column of the leading ellipsis
      if (lead) out += "\u2026";
      out += excerpt_text(source, view);
      if (view.end < line.end) out += "\u2026";
      out += "\n";
      for (const Label& label : labels) {
        if (label.span.start < line.start || label.span.start > line.end) continue;
        if (line_containing(source, label.span.start).number != line.number) continue;
        if (label.span.start > view.end) continue;  // beyond the shown part
        uint32_t from = lead + column_of(source, view, std::max(label.span.start, view.start));
        uint32_t to = lead + column_of(source, view, std::min(label.span.end, view.end));
        uint32_t width = std::max<uint32_t>(1, to > from ? to - from : 1);
        std::string underline(from, ' ');
        std::string marks;
        for (uint32_t i = 0; i < width; ++i) marks += i == width / 2 && !label.text.empty() ? "\u252c" : "\u2500";
        out += " " + pad + " \u00b7 " + underline + style.paint(marks, accent) + "\n";
        if (!label.text.empty()) {
          out += " " + pad + " \u00b7 " + std::string(from + width / 2, ' ') +
                 style.paint("\u2570\u2500\u2500 ", accent) + style.paint(label.text, accent) + "\n";
        }
      }
    }
    out += " " + pad + " \u2570\u2500\u2500\u2500\u2500\n";
  }
  if (!diagnostic.help.empty()) {
    out += "  " + style.paint("help:", "36") + " " + diagnostic.help + "\n";
  }
  return out;
}

bool stdout_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace rsc::js
