#pragma once
// Quoting of string values for the printer.
//
// The quote rule: single quotes, unless the value holds more single quotes
// than double quotes. Inside, the printer escapes the chosen quote, the
// backslash, every line terminator (U+2028 and U+2029 too, so the text stays
// one line), lone surrogates (kept in WTF-8 form by the lexer; no UTF-8
// output can hold them) and control characters. Everything else is written
// as it is, so non-ASCII text stays readable.

#include <string_view>

#include "js/printer/output_buffer.h"

namespace rsc::js {

char choose_quote(std::string_view value);

// Appends `value` between quotes chosen by the quote rule.
void append_quoted(OutputBuffer& out, std::string_view value);

// Appends a directive. Its raw text decides what it is (`'use\x20strict'` is
// not `'use strict'`), so no escape is added to or taken from it: only the
// quotes are chosen by the quote rule, and an unescaped quote of that kind
// inside gets a backslash, which leaves the value as it was. `raw_inner` is
// the text between the source's quotes; a directive without one (a
// generated node) is quoted from its value.
void append_directive(OutputBuffer& out, std::string_view value, std::string_view raw_inner, bool has_raw);

}  // namespace rsc::js
