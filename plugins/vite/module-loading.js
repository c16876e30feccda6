'use strict';
// The source of the small modules the Vite plugin adds to each build so that
// react-server-dom-webpack finds modules the way it would under webpack. React
// names __webpack_require__(id) and __webpack_chunk_load__(id) as free
// variables; each build injects an import of its module-loading module where
// they appear, so every build has its own table (the rsc and ssr builds run
// in one Node process) and the table is there before React's code runs.
//
// Server builds: a table of module namespaces, filled as modules register.
// Every module is loaded with the build, so chunk loading is a no-op.
//
// Browser: a client module's chunk id and module id are both its chunk's URL;
// loading the chunk imports the URL and keeps the module's namespace, which
// the chunk exports as `namespace`.

function serverRequireSource() {
  return `const table = new Map();
export function registerModule(id, namespace) {
  table.set(id, namespace);
}
export function __webpack_require__(id) {
  const namespace = table.get(id);
  if (namespace === undefined) throw new Error("rsc-boundary: module " + JSON.stringify(id) + " is not part of this build");
  return namespace;
}
export function __webpack_chunk_load__() {
  return Promise.resolve();
}
`;
}

function browserRequireSource() {
  return `const loaded = new Map();
export function __webpack_require__(id) {
  const namespace = loaded.get(id);
  if (namespace === undefined) throw new Error("rsc-boundary: module " + JSON.stringify(id) + " was not loaded");
  return namespace;
}
// React reads and wraps webpack's chunk-file function when it loads, and its
// development build asks for a chunk's URL to time its loading.
__webpack_require__.u = (chunkId) => chunkId;
export function __webpack_get_script_filename__(chunkId) {
  return chunkId;
}
export function __webpack_chunk_load__(chunkId) {
  return import(/* @vite-ignore */ chunkId).then((chunk) => {
    loaded.set(chunkId, chunk.namespace);
  });
}
`;
}

// A module that imports each listed file and registers its namespace under
// `${prefix}${moduleId}`. `modules` is a Map of file path -> module id.
function registryTableSource(globalsId, prefix, modules) {
  const lines = [`import { registerModule } from ${JSON.stringify(globalsId)};`];
  let index = 0;
  for (const [file, moduleId] of modules) {
    lines.push(`import * as m${index} from ${JSON.stringify(file)};`);
    lines.push(`registerModule(${JSON.stringify(prefix + moduleId)}, m${index});`);
    index++;
  }
  return lines.join('\n') + '\n';
}

// Appended to a module of the rsc build that holds server functions, so that
// decodeReply and decodeAction reach it by id. A module may import itself: the
// namespace is live, and read only when an action is called.
function selfRegistrationSource(globalsId, file, id) {
  return (
    `\nimport * as $$rsc_vite_self from ${JSON.stringify(file)};\n` +
    `import { registerModule as $$rsc_vite_register } from ${JSON.stringify(globalsId)};\n` +
    `$$rsc_vite_register(${JSON.stringify(id)}, $$rsc_vite_self);\n`
  );
}

module.exports = {
  serverRequireSource,
  browserRequireSource,
  registryTableSource,
  selfRegistrationSource,
};
