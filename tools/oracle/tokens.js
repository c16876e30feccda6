'use strict';
// Token spans of a module, from TypeScript's scanner, for the mutator and the
// shrinker. A plain forward scan, without the parser's rescans (a `/` may
// come out as a division where a regular expression stands); an edit at a
// rough boundary is still an edit.

const ts = require('typescript');

// → [{start, end}] of every token but the end of input.
function tokenSpans(source) {
  const variant = ts.LanguageVariant.JSX;
  const scanner = ts.createScanner(ts.ScriptTarget.ESNext, true, variant, source);
  const spans = [];
  for (let kind = scanner.scan(); kind !== ts.SyntaxKind.EndOfFileToken; kind = scanner.scan()) {
    spans.push({ start: scanner.getTokenStart(), end: scanner.getTokenEnd() });
    if (spans.length > 1e6) break;
  }
  return spans;
}

module.exports = { tokenSpans };
