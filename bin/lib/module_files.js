'use strict';
// Which file names the addon accepts as modules. Mirrors the addon's own rule:
// the extension is the text after the last '.' of the last path component,
// compared exactly (Page.JS is no module), and a name whose only '.' is its
// first character (.eslintrc) has none.

const MODULE_EXTENSIONS = new Set(['js', 'mjs', 'cjs', 'jsx', 'ts', 'mts', 'cts', 'tsx']);

function extension_of(file_name) {
  const base = file_name.split('/').filter((part) => part !== '' && part !== '.').pop() ?? '';
  const dot = base.lastIndexOf('.');
  return dot > 0 ? base.slice(dot + 1) : '';
}

function is_module_file_name(file_name) {
  return MODULE_EXTENSIONS.has(extension_of(file_name));
}

module.exports = { MODULE_EXTENSIONS, is_module_file_name };
