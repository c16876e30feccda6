// __webpack_require__ and __webpack_chunk_load__ for react-server-dom-webpack
// in the two Node builds (react-server and SSR), which esbuild injects where
// React's code names them. Each build has its own table (no globals: both
// builds run in one process). Its modules are all loaded when the build
// loads, so loading a chunk has nothing left to do.
const table = new Map();

export function registerModule(id, namespace) {
  table.set(id, namespace);
}

export function __webpack_require__(id) {
  const namespace = table.get(id);
  if (namespace === undefined) throw new Error(`rsc-boundary: module ${JSON.stringify(id)} is not part of this build`);
  return namespace;
}

export function __webpack_chunk_load__() {
  return Promise.resolve();
}
