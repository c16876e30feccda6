#pragma once
// The two directives the product looks for, and how a prologue is searched.

#include <string_view>

#include "js/ast/ast.h"

namespace rsc::transform {

inline constexpr std::string_view kUseServer = "use server";
inline constexpr std::string_view kUseClient = "use client";

// Compares string values (escapes resolved), so 'use\u0020server' counts.
inline bool has_directive(const js::ArenaVector<js::Directive*>& directives, std::string_view value) {
  for (const js::Directive* directive : directives) {
    if (directive->expression->value == value) return true;
  }
  return false;
}

}  // namespace rsc::transform
