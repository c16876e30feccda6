/*
 * Checks how a file name alone decides the language, the JSX flag and the module kind a source is
 * read with. `source_type_from_file_name` returns a variant that holds either a `SourceType` or an
 * error string, so one test goes through names that give a type and the other through names that
 * give one of two messages. No file is opened; the paths are plain text.
 */
#include "js/source_type.h"

#include <gtest/gtest.h>

namespace rsc::js {
namespace {

// Tail of the extension error. It starts with the colon because the message puts it directly after
// the offending name.
const char* kExtensionHelp = ": .js, .mjs, .jsx or .cjs for JavaScript, or .ts, .mts, .cts or .tsx for TypeScript";

TEST(SourceType, ExtensionTable) {
  struct Case {
    const char* file_name;
    Language language;
    bool jsx;
  };
  // `d.ts` is plain TypeScript because no dot stands before its `d`. In `dir/page.ts/./` the
  // trailing slash and `.` parts are dropped, which leaves `page.ts` as the name.
  const Case cases[] = {
      {"page.js", Language::JavaScript, true},
      {"page.mjs", Language::JavaScript, true},
      {"page.cjs", Language::JavaScript, true},
      {"page.jsx", Language::JavaScript, true},
      {"page.ts", Language::TypeScript, false},
      {"page.mts", Language::TypeScript, false},
      {"page.cts", Language::TypeScript, false},
      {"page.tsx", Language::TypeScript, true},
      {"types.d.ts", Language::TypeScriptDefinition, false},
      {"types.d.mts", Language::TypeScriptDefinition, false},
      {"types.d.cts", Language::TypeScriptDefinition, false},
      {"types.d.tsx", Language::TypeScript, true},
      // TypeScript's rule: a `.ts` name with `.d.` anywhere in it.
      {"types.d.mts.ts", Language::TypeScriptDefinition, false},
      {"component.d.html.ts", Language::TypeScriptDefinition, false},
      {"styles.d.css.ts", Language::TypeScriptDefinition, false},
      {"component.d.html.mts", Language::TypeScript, false},
      {"component.d.html.tsx", Language::TypeScript, true},
      {"types.dx.ts", Language::TypeScript, false},
      {"d.ts", Language::TypeScript, false},
      {"a/b/c.d.ts", Language::TypeScriptDefinition, false},
      {"dir/page.js/", Language::JavaScript, true},
      {"dir/page.ts/./", Language::TypeScript, false},
      {"x.y.z.jsx", Language::JavaScript, true},
  };
  for (const Case& c : cases) {
    SourceTypeOrError result = source_type_from_file_name(c.file_name);
    // Has to be an ASSERT: `std::get` below throws when the variant holds the error string.
    ASSERT_TRUE(std::holds_alternative<SourceType>(result)) << c.file_name;
    const SourceType& type = std::get<SourceType>(result);
    EXPECT_EQ(type.language, c.language) << c.file_name;
    EXPECT_EQ(type.jsx, c.jsx) << c.file_name;
    EXPECT_EQ(type.module_kind, ModuleKind::Module) << c.file_name;
    EXPECT_FALSE(type.always_strict) << c.file_name;
  }
}

TEST(SourceType, NamesThatGiveNoSourceType) {
  // Extensions match by exact case, so `page.TS` fails. A leading dot starts a name rather than an
  // extension, as in `.js`, and `...` counts as an ordinary name without one.
  const char* no_extension[] = {"Page.JS",   "README", "dir/.js", "dir/",    ".js",
                                "page.json", "page.",  "a/...",   "page.TS", "page.d.ts.map"};
  for (const char* name : no_extension) {
    SourceTypeOrError result = source_type_from_file_name(name);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << name;
    EXPECT_EQ(std::get<std::string>(result),
              "Please provide a valid file extension for " + std::string(name) + kExtensionHelp);
  }
  // Here no name is left to look at: the path is empty, has just slashes and `.` parts, or ends in
  // `..`. That gives the other message, without the path in it.
  const char* no_file_name[] = {"", "/", "//", ".", "./", "a/..", "a/../", "..", "a/./.."};
  for (const char* name : no_file_name) {
    SourceTypeOrError result = source_type_from_file_name(name);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << name;
    EXPECT_EQ(std::get<std::string>(result), "Please provide a valid file name.") << name;
  }
}

}  // namespace
}  // namespace rsc::js
