'use strict';
// Which file names are modules: the ones the addon accepts, by its own rule
// (the extension after the last '.' of the last path component, compared
// exactly, so Page.JS is no module; .eslintrc has none). validate() refuses
// any other name with code InvalidArg before it reads the text, so an empty
// module asks the rule without a copy of it here. The addon is loaded on the
// first question, not when the command line starts.

let validate = null;

function is_module_file_name(file_name) {
  validate ??= require('../../index.js').validate;
  try {
    validate('', file_name, false);
    return true;
  } catch (error) {
    if (error.code === 'InvalidArg') return false;
    throw error;
  }
}

module.exports = { is_module_file_name };
