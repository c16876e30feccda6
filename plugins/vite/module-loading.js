'use strict';
// The source of the small modules the Vite plugin adds to each build so that
// react-server-dom-webpack finds modules the way it would under webpack: it
// calls the free names __webpack_require__(id) and __webpack_chunk_load__(id).
//
// Server side (the rsc and ssr builds run in one Node process): one
// process-wide table of module namespaces, filled as modules register
// themselves. Ids are 'rsc:<moduleId>' and 'ssr:<moduleId>', so the two
// builds never meet. Every module is loaded up front, so chunk loading is a
// no-op.
//
// Browser: a client reference's chunk is its URL; loading it imports the URL
// and keeps the namespace for __webpack_require__.

// Symbol.for, so that every bundle in the process (the rsc one, the ssr one)
// shares the same table.
const SERVER_TABLE_KEY = 'rsc-boundary.vite.modules';

function serverGlobalsSource() {
  return `const table = (globalThis[Symbol.for(${JSON.stringify(SERVER_TABLE_KEY)})] ??= new Map());
if (typeof globalThis.__webpack_require__ !== "function") {
  const requireModule = (id) => {
    const namespace = table.get(id);
    if (namespace === undefined) throw new Error("rsc-boundary: module " + JSON.stringify(id) + " is not part of this build");
    return namespace;
  };
  requireModule.u = (chunkId) => chunkId;
  globalThis.__webpack_require__ = requireModule;
  globalThis.__webpack_chunk_load__ = () => Promise.resolve();
}
export function registerModule(id, namespace) {
  table.set(id, namespace);
}
`;
}

// Put in front of every chunk of the browser build (one line, so the chunk's
// map only moves down a line): whichever chunk runs first defines the two
// names, before any code of react-server-dom-webpack's client, which reads
// __webpack_require__.u when it loads.
function browserGlobalsBanner() {
  return (
    'if(typeof globalThis.__webpack_require__!=="function"){' +
    'const loaded=new Map();' +
    'const requireModule=(id)=>{const namespace=loaded.get(id);' +
    'if(namespace===undefined)throw new Error("rsc-boundary: module "+JSON.stringify(id)+" was not loaded");return namespace};' +
    'requireModule.u=(chunkId)=>chunkId;' +
    'globalThis.__webpack_require__=requireModule;' +
    'globalThis.__webpack_chunk_load__=(chunkId)=>import(/* @vite-ignore */chunkId).then((namespace)=>{loaded.set(chunkId,namespace)})}'
  );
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
  serverGlobalsSource,
  browserGlobalsBanner,
  registryTableSource,
  selfRegistrationSource,
};
