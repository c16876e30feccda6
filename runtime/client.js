'use strict';
// What generated code imports in client and server-side-rendering builds: a
// stub per server function, made by React, that sends its calls through the
// callback the application sets. A browser bundle gets React's browser client
// (its stubs call callServer); Node.js gets React's Node client, whose stubs
// refuse to be called while rendering on the server.

const ReactClient = require('react-server-dom-webpack/client');

const { createServerReference } = ReactClient;

let serverCallback = null;

function setServerCallback(fn) {
  if (typeof fn !== 'function') {
    throw new TypeError('rsc-boundary: setServerCallback expects a function (id, args) => Promise of the result');
  }
  serverCallback = fn;
}

function callServer(id, args) {
  if (serverCallback === null) {
    return Promise.reject(
      new Error(
        `rsc-boundary: the server function ${JSON.stringify(id)} was called, but no server callback is set; call ` +
          'setServerCallback(fn) from rsc-boundary/runtime/client first, with a function that sends the call to ' +
          'the server',
      ),
    );
  }
  return serverCallback(id, args);
}

module.exports = { createServerReference, callServer, setServerCallback };
