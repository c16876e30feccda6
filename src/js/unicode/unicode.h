#pragma once

#include <string>
#include <string_view>

namespace rsc::js::unicode {

// Exactly the Unicode properties.
bool is_id_start(char32_t cp);
bool is_id_continue(char32_t cp);

// IdentifierStart and IdentifierPart of the grammar: the properties plus
// '$' and '_', and U+200C and U+200D after the start.
inline bool is_identifier_start(char32_t cp) { return cp == '$' || cp == '_' || is_id_start(cp); }
inline bool is_identifier_part(char32_t cp) { return cp == '$' || cp == 0x200C || cp == 0x200D || is_id_continue(cp); }

// Decodes one UTF-8 sequence at p (p < end) into cp and returns its length
// (1..4), or 0 when the bytes are not well-formed UTF-8 (overlong forms,
// surrogates, values above U+10FFFF, truncated or stray continuation bytes).
int decode_utf8(const char* p, const char* end, char32_t& cp);

// Appends cp as UTF-8. Lone surrogates (from \u escapes) keep the same
// 3-byte form (WTF-8), so decoded string values stay byte for byte.
void append_utf8(std::string& out, char32_t cp);

// Property escapes \p{name} and \p{property=value}.
enum class PropertyKind {
  unknown,
  binary,           // \p{Alphabetic}, \p{General_Category value} alone
  string_property,  // \p{RGI_Emoji}: matches strings, unicodeSets mode only
};
// A lone name: a binary property, a General_Category value or a string property.
PropertyKind lone_property_kind(std::string_view name);
// property=value: General_Category/gc, Script/sc, Script_Extensions/scx.
bool is_property_value(std::string_view property, std::string_view value);

}  // namespace rsc::js::unicode
