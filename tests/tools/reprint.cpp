// Parses and prints many modules in one process, for the differential tools
// in tools/oracle that compare our reading with other parsers'. One JSON line
// per module on standard output:
//
//   {"name":..., "accepted":bool, "syntax":[...], "early":[...],
//    "printed":text|null, "bare":text|null}
//
// `syntax` holds the parser's diagnostics, `early` those of the scope
// analysis (run only on a parse without diagnostics). `printed` is the tree
// as parsed, printed; `bare` the same tree printed after its parentheses were
// stripped, as a rewrite builds nodes. Each diagnostic is {"message", "at"},
// `at` being the byte offset of its first label or -1.
//
// Usage: reprint FILE...         modules read from files, typed by their names
//        reprint --stdin         modules framed on standard input, each as a
//                                line "<byte length> <file name>" and the bytes

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "js/arena.h"
#include "js/compare/strip_parentheses.h"
#include "js/parser/parser.h"
#include "js/printer/printer.h"
#include "js/semantic/analyze.h"
#include "js/source_type.h"

namespace {

using namespace rsc;

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 15];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void append_diagnostics(std::string& out, const std::vector<js::Diagnostic>& diagnostics) {
  out += '[';
  for (size_t i = 0; i < diagnostics.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"message\":";
    append_json_string(out, diagnostics[i].message);
    out += ",\"at\":";
    out += diagnostics[i].labels.empty() ? "-1" : std::to_string(diagnostics[i].labels[0].span.start);
    out += '}';
  }
  out += ']';
}

void append_optional_text(std::string& out, const std::optional<std::string>& text) {
  if (text)
    append_json_string(out, *text);
  else
    out += "null";
}

std::string report(std::string_view name, std::string_view source) {
  std::string out = "{\"name\":";
  append_json_string(out, name);
  js::SourceTypeOrError type_or_error = js::source_type_from_file_name(name);
  if (const std::string* error = std::get_if<std::string>(&type_or_error)) {
    out += ",\"error\":";
    append_json_string(out, *error);
    return out + '}';
  }
  js::SourceType type = std::get<js::SourceType>(type_or_error);

  js::Arena arena;
  js::ParseResult parsed = js::parse(arena, source, type);
  std::vector<js::Diagnostic> early;
  std::optional<std::string> printed;
  std::optional<std::string> bare;
  if (parsed.diagnostics.empty()) {
    printed = js::print_program(*parsed.program, {source.size()});
    // The analysis writes scope ids into the tree, which printing ignores.
    early = js::analyze(*parsed.program, source, type).diagnostics;
    if (js::strip_parentheses(*parsed.program)) bare = js::print_program(*parsed.program, {source.size()});
  }
  out += ",\"accepted\":";
  out += parsed.diagnostics.empty() && early.empty() ? "true" : "false";
  out += ",\"syntax\":";
  append_diagnostics(out, parsed.diagnostics);
  out += ",\"early\":";
  append_diagnostics(out, early);
  out += ",\"printed\":";
  append_optional_text(out, printed);
  out += ",\"bare\":";
  append_optional_text(out, bare);
  return out + '}';
}

bool read_file(const char* path, std::string& contents) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// One framed module from standard input; false at the end of input.
bool read_framed(std::string& name, std::string& source) {
  std::string header;
  if (!std::getline(std::cin, header)) return false;
  size_t space = header.find(' ');
  if (space == std::string::npos) throw std::runtime_error("a frame header is not \"<length> <name>\": " + header);
  size_t length = std::stoul(header.substr(0, space));
  name = header.substr(space + 1);
  source.resize(length);
  if (!std::cin.read(source.data(), static_cast<std::streamsize>(length)))
    throw std::runtime_error("input ended inside the module " + name);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  try {
    std::string name;
    std::string source;
    if (argc == 2 && std::string_view(argv[1]) == "--stdin") {
      while (read_framed(name, source)) std::cout << report(name, source) << '\n';
    } else {
      for (int i = 1; i < argc; ++i) {
        if (!read_file(argv[i], source)) {
          std::cerr << "reprint: cannot read " << argv[i] << '\n';
          return 1;
        }
        std::cout << report(argv[i], source) << '\n';
      }
    }
  } catch (const std::exception& error) {
    std::cerr << "reprint: " << error.what() << '\n';
    return 1;
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
