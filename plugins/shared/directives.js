'use strict';
// The quick test that lets a plugin skip most of node_modules: a package file
// that holds neither "use client" nor "use server" anywhere in its text can
// carry no directive, so it is never compiled. A file that does hold one of
// them (in a comment, in a string, inside a function) is compiled, and the
// compiler decides from the directive prologues alone; a false alarm costs
// one compile, never a wrong result.

const DIRECTIVES = ['use client', 'use server'];
const IN_NODE_MODULES = /[\\/]node_modules[\\/]/;

// `code` is a string or a Buffer of the module's source.
function mayCarryDirective(code) {
  for (const directive of DIRECTIVES) {
    if (code.indexOf(directive) !== -1) return true;
  }
  return false;
}

function isPackageFile(file) {
  return IN_NODE_MODULES.test(file);
}

module.exports = { mayCarryDirective, isPackageFile, IN_NODE_MODULES };
