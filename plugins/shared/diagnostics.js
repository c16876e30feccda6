'use strict';
// The compiler's diagnostics (data: file, 1-based line, 0-based UTF-16
// column, span, a rendered code frame) in the pieces each bundler's error
// form is made of.

// True for an error the compiler threw with its diagnostics, as opposed to a
// fault of the plugin or the bundler.
function isCompileError(error) {
  return error != null && Array.isArray(error.diagnostics) && error.diagnostics.length > 0;
}

// The line of `code` the diagnostic points at, and its place on that line:
// { file, line, column, length, lineText }, column and length in UTF-16 code
// units like the compiler's.
function locate(diagnostic, code, file) {
  const line = diagnostic.line;
  let column = diagnostic.column;
  let lineText = '';
  if (typeof code === 'string' && line >= 1) {
    let start = 0;
    for (let n = 1; n < line && start !== -1; n++) {
      start = code.indexOf('\n', start);
      if (start !== -1) start++;
    }
    if (start !== -1) {
      let end = code.indexOf('\n', start);
      if (end === -1) end = code.length;
      if (end > start && code[end - 1] === '\r') end--;
      lineText = code.slice(start, end);
    }
  }
  column = Math.min(Math.max(column, 0), lineText.length);
  let length = 0;
  if (diagnostic.endLine === line && diagnostic.endColumn > column) {
    length = Math.min(diagnostic.endColumn, lineText.length) - column;
  }
  return { file: diagnostic.file || file, line, column, length, lineText };
}

// "file:line:column: message", the form editors and terminals link.
function describe(diagnostic, file) {
  return `${diagnostic.file || file}:${diagnostic.line}:${diagnostic.column + 1}: ${diagnostic.message}`;
}

module.exports = { isCompileError, locate, describe };
