// __webpack_require__ and __webpack_chunk_load__ for react-server-dom-webpack
// in the browser build, which esbuild injects where React's code names them.
// A client module's chunk id and module id are both the URL of its chunk,
// which exports the module's namespace as `namespace`.
const loaded = new Map();

export function __webpack_require__(id) {
  const namespace = loaded.get(id);
  if (namespace === undefined) throw new Error(`rsc-boundary: module ${JSON.stringify(id)} was not loaded`);
  return namespace;
}
// React reads and wraps webpack's chunk-file function when it loads.
__webpack_require__.u = (chunkId) => chunkId;

export function __webpack_chunk_load__(chunkId) {
  return import(chunkId).then((chunk) => {
    loaded.set(chunkId, chunk.namespace);
  });
}

// React's development client names a chunk's script in its debug info.
export function __webpack_get_script_filename__(chunkId) {
  return chunkId;
}
