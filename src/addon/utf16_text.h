#pragma once
// A call's code string copied as UTF-16 on the JavaScript thread and made
// UTF-8 on a worker. V8 copies a string's UTF-16 units about three times as
// fast as it encodes UTF-8 (6-9 ms against 18-19 ms for the 10.4 million
// characters of a 3,207-file batch), and that thread reads every call of a
// batch in turn.

#include <node_api.h>

#include <string>
#include <string_view>

#include "util/result.h"

namespace rsc::addon {

// The UTF-16 units of a JavaScript string; fails on any other value.
Result<std::u16string> to_native_utf16(napi_env env, napi_value value);

// The UTF-8 form of `units`, as V8 writes it: a lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view units);

}  // namespace rsc::addon
