'use strict';
// Loads the native addon. Its exports object is the module's exports as it
// stands: RSCError, validate, FileType, reactServerAction, in this order.
module.exports = require('./lib/native.js').loadNative('rsc_boundary');
