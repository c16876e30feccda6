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
const LOOKS_LIKE = {
  server: directiveLike('(?:client|server)'),
  client: directiveLike('server'),
};

function directiveLike(kind) {
  return new RegExp(
    `(?:^|[{;/\\n\\r\\u2028\\u2029])[\\s\\uFEFF]*(['"])use ${kind}\\1[ \\t\\v\\f\\u00A0\\uFEFF]*(?:$|[;}/\\n\\r\\u2028\\u2029])`,
  );
}

// `code` is a string or a Buffer of the module's source; `environment` is
// 'server' or 'client' (the compiler's).
function mayCarryDirective(code, environment = 'server') {
  const server = code.indexOf('use server') !== -1;
  if (!server && (environment === 'client' || code.indexOf('use client') === -1)) return false;
  return LOOKS_LIKE[environment === 'client' ? 'client' : 'server'].test(typeof code === 'string' ? code : code.toString('utf8'));
}

function isPackageFile(file) {
  return IN_NODE_MODULES.test(file);
}

module.exports = { mayCarryDirective, isPackageFile, IN_NODE_MODULES };
