#pragma once
// Draws a diagnostic as a text report: the message, the source lines that its
// labels touch (with line numbers and a little context), an underline with
// the label's text under each span, and the help text.

#include <string>
#include <string_view>

#include "js/diagnostics/diagnostic.h"

namespace rsc::js {

std::string render_report(const Diagnostic& diagnostic, std::string_view source, bool color);

// Whether standard output is a terminal (reports are coloured only then).
bool stdout_is_terminal();

}  // namespace rsc::js
