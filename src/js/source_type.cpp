#include "js/source_type.h"

namespace rsc::js {
namespace {

// The last path component, passing over trailing '/' and "." components.
// Empty when there is none: an empty path, the root, or a path ending in "..".
std::string_view last_component(std::string_view path) {
  while (!path.empty()) {
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '/') --end;
    if (end == 0) return {};
    size_t start = path.rfind('/', end - 1);
    start = start == std::string_view::npos ? 0 : start + 1;
    std::string_view component = path.substr(start, end - start);
    if (component == "..") return {};
    if (component != ".") return component;
    path = path.substr(0, start);
  }
  return {};
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

SourceTypeOrError source_type_from_file_name(std::string_view file_name) {
  std::string_view name = last_component(file_name);
  if (name.empty()) return std::string("Please provide a valid file name.");

  size_t dot = name.rfind('.');
  std::string_view extension = dot == std::string_view::npos || dot == 0 ? std::string_view{} : name.substr(dot + 1);

  SourceType type;
  if (extension == "js" || extension == "mjs" || extension == "cjs" || extension == "jsx") {
    type.language = Language::JavaScript;
    type.jsx = true;
    return type;
  }
  if (extension == "ts" || extension == "mts" || extension == "cts") {
    // As TypeScript tells them: `.d.ts`, `.d.mts`, `.d.cts`, and any `.ts`
    // name with `.d.` in it (`component.d.html.ts` declares a non-script
    // file's exports).
    bool definition = extension == "ts" ? name.find(".d.") != std::string_view::npos
                                        : ends_with(name, ".d." + std::string(extension));
    type.language = definition ? Language::TypeScriptDefinition : Language::TypeScript;
    type.jsx = false;
    return type;
  }
  if (extension == "tsx") {
    type.language = Language::TypeScript;
    type.jsx = true;
    return type;
  }
  return "Please provide a valid file extension for " + std::string(file_name) +
         ": .js, .mjs, .jsx or .cjs for JavaScript, or .ts, .mts, .cts or .tsx for TypeScript";
}

}  // namespace rsc::js
