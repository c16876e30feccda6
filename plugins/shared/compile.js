'use strict';
// The compile step every plugin shares: the quick test of directives.js, then
// the boundary compiler for the modules it may change, with one cache entry per
// module and environment. An entry is reused while the module's text, its
// input map and the options are the same, so a rebuild or a dev-server edit
// compiles only the modules that changed, and memory holds one result per
// module however long a watch session runs.
const crypto = require('node:crypto');
const { mayCarryDirective } = require('./directives.js');

// What the compile step hands back for a module the compiler would leave as it is.
const UNCHANGED = Object.freeze({ unchanged: true, references: Object.freeze([]), diagnostics: Object.freeze([]) });

// options.runtime: the compiler's runtime option. options.transform: what
// compiles, (code, options) -> Promise of a result; measurements put a
// pass-through here to see the compiler's share of a build. The default is the
// compiler's transformSync: a module with a directive compiles in tens of
// microseconds, less than a hand-over to the worker threads costs.
function createCompileStep(options = {}) {
  const transform = options.transform ?? compileNow;
  const runtime = options.runtime;
  const cache = new Map(); // `${environment}\0${moduleId}\0${file}` -> { hash, result: Promise }

  // `code` is the module's text as the bundler has it (after earlier loaders);
  // `sourceMap` is false, true or 'inline'; `inputSourceMap` an earlier map.
  function compile({ code, file, moduleId, environment, sourceMap = false, inputSourceMap }) {
    if (!mayCarryDirective(code, environment)) return Promise.resolve(UNCHANGED);
    const key = `${environment}\0${moduleId}\0${file}`;
    const hash = contentHash(code, inputSourceMap, sourceMap);
    const hit = cache.get(key);
    if (hit !== undefined && hit.hash === hash) return hit.result;
    const compileOptions = { filename: file, moduleId, environment, sourceMap };
    if (inputSourceMap != null) compileOptions.inputSourceMap = inputSourceMap;
    if (runtime !== undefined) compileOptions.runtime = runtime;
    const result = transform(code, compileOptions);
    cache.set(key, { hash, result });
    // A failed compile is not kept: the next build reports it again.
    result.catch(() => {
      if (cache.get(key)?.result === result) cache.delete(key);
    });
    return result;
  }

  return compile;
}

function compileNow(code, options) {
  const { transformSync } = require('../../compiler.js');
  try {
    return Promise.resolve(transformSync(code, options));
  } catch (error) {
    return Promise.reject(error);
  }
}

function contentHash(code, inputSourceMap, sourceMap) {
  const hash = crypto.createHash('sha1');
  hash.update(String(sourceMap));
  hash.update('\0');
  hash.update(code);
  if (inputSourceMap != null) {
    hash.update('\0');
    hash.update(typeof inputSourceMap === 'string' ? inputSourceMap : JSON.stringify(inputSourceMap));
  }
  return hash.digest('base64');
}

module.exports = { createCompileStep, UNCHANGED };
