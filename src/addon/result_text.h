#pragma once
// The result text of a call, made ready on the worker for the JavaScript
// thread. From UTF-8, V8 scans and decodes the text on the JavaScript thread,
// at some 150 to 400 MB/s when it is not ASCII; that thread settles every call
// of a batch in turn, so the decoding is done on the worker and the string is
// then made by a plain copy.

#include <string>

namespace rsc::addon {

struct ResultText {
  enum class Form {
    Latin1,  // ASCII text, as it was
    Utf16,   // any other well-formed UTF-8, decoded
    Utf8,    // not well-formed UTF-8 (never from the printer): left to V8, which replaces what it cannot decode
  };
  Form form = Form::Latin1;
  std::string bytes;     // Latin1 and Utf8
  std::u16string units;  // Utf16
};

ResultText prepare_result_text(std::string utf8);

}  // namespace rsc::addon
