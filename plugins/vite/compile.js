'use strict';
// The compile step of the Vite plugin: the compiler with a per-module cache
// keyed by content, so a rebuild or a dev-server edit compiles only the
// modules whose text changed.

function createCompileStep() {
  const { transformSync } = require('../../compiler.js');
  const cache = new Map(); // `${environment}\0${file}` -> { code, result }

  return function compile({ code, file, moduleId, environment }) {
    const key = `${environment}\0${file}`;
    const hit = cache.get(key);
    if (hit !== undefined && hit.code === code && hit.moduleId === moduleId) return hit.result;
    const result = transformSync(code, { filename: file, moduleId, environment, sourceMap: true });
    cache.set(key, { code, moduleId, result });
    return result;
  };
}

module.exports = { createCompileStep };
