'use strict';
// What generated code imports in the react-server build: React's reference
// registration, and the sealing of the values an inline server function
// captures (bound_values.js). Loaded under the `react-server` condition, like
// React's own server entry, which throws a message saying so anywhere else.

const ReactServer = require('react-server-dom-webpack/server');

function registerServerReference(fn, moduleId, exportName) {
  if (typeof fn !== 'function') {
    throw new TypeError(
      `rsc-boundary: the export ${JSON.stringify(exportName)} of ${JSON.stringify(moduleId)} is exported as a ` +
        `server function, but its value is ${describe(fn)}, not a function`,
    );
  }
  return ReactServer.registerServerReference(fn, moduleId, exportName);
}

function describe(value) {
  if (value === null || value === undefined) return String(value);
  if (Array.isArray(value)) return 'an array';
  return typeof value === 'object' ? 'an object' : `a ${typeof value}`;
}

const { registerClientReference, createClientModuleProxy } = ReactServer;

const { encryptBoundArgs, decryptBoundArgs, setActionEncryptionKey } = require('./bound_values.js');

module.exports = {
  registerServerReference,
  registerClientReference,
  createClientModuleProxy,
  encryptBoundArgs,
  decryptBoundArgs,
  setActionEncryptionKey,
};
