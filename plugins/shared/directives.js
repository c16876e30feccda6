'use strict';
// The quick test that decides whether a module needs the compiler at all. A
// directive is a string statement at the start of a module or function body:
// after the start of the text, a '{', a ';', a line break or the end of a
// comment, and before a ';', a line break, a '}', a comment or the end.
//   server environment: only modules with "use client" or "use server" in such
//     a place can change (client references, registered and hoisted server
//     functions), so only they are compiled;
//   client environment: only "use server" changes anything (stubs, and the
//     error for an inline server function in client code).
// Every other module comes out of the compiler byte for byte as it went in,
// with no references; its syntax and early errors are the bundler's to report,
// as for any module. The test errs only towards compiling (a string that merely
// looks like a directive, in a comment or a template, costs one compile): the
// compiler decides from the real prologues. A directive is its text as
// written, as ECMAScript reads "use strict": 'use\x20client' is no directive.

const IN_NODE_MODULES = /[\\/]node_modules[\\/]/;
const QUOTED = {
  server: /(['"])use (?:client|server)\1/g,
  client: /(['"])use server\1/g,
};
const BEFORE = /[{;/]/; // what may stand before a directive, past white space with no line break
const LINE_BREAK = /[\n\r\u2028\u2029]/;
const AFTER = /[;}/\n\r\u2028\u2029]/; // and after it, past spaces
const WHITE_SPACE = /[\s\uFEFF]/;
const SPACE = /[ \t\v\f\u00A0\uFEFF]/;

// `code` is a string or a Buffer of the module's source; `environment` is
// 'server' or 'client' (the compiler's). Linear in the text: each look-back
// and look-ahead crosses only the white space next to one quoted string.
function mayCarryDirective(code, environment = 'server') {
  const server = code.indexOf('use server') !== -1;
  if (!server && (environment === 'client' || code.indexOf('use client') === -1)) return false;
  const text = typeof code === 'string' ? code : code.toString('utf8');
  const quoted = QUOTED[environment === 'client' ? 'client' : 'server'];
  quoted.lastIndex = 0;
  for (let match = quoted.exec(text); match !== null; match = quoted.exec(text)) {
    let before = match.index - 1;
    let lineBreak = false;
    for (; before >= 0 && WHITE_SPACE.test(text[before]); before--) {
      if (LINE_BREAK.test(text[before])) lineBreak = true;
    }
    if (before >= 0 && !lineBreak && !BEFORE.test(text[before])) continue;
    let after = quoted.lastIndex;
    while (after < text.length && SPACE.test(text[after])) after++;
    if (after === text.length || AFTER.test(text[after])) return true;
  }
  return false;
}

function isPackageFile(file) {
  return IN_NODE_MODULES.test(file);
}

module.exports = { mayCarryDirective, isPackageFile, IN_NODE_MODULES };
