'use strict';
// The three manifests of the Vite build, in the shapes react-server-dom-webpack
// reads, with the module ids of module-loading.js:
// - client-manifest.json, for renderToPipeableStream: client module id ->
//   its browser chunk; the chunk's id is its URL, which __webpack_chunk_load__
//   imports, and the chunk exports the module's exports as they are.
// - server-manifest.json, for decodeReply and decodeAction: module id -> the
//   rsc build's registered namespace (React takes the export name from the
//   action id, after its last '#').
// - ssr-manifest.json, for createFromNodeStream: client chunk URL -> the ssr
//   build's registered namespace. moduleLoading is null: React would preload
//   chunks as classic scripts, and Vite's chunks are ES modules.

function buildManifests({ clientModules, clientChunks, serverModules, extraServerModules }) {
  const clientManifest = {};
  const moduleMap = {};
  for (const moduleId of clientModules.values()) {
    const url = clientChunks.get(moduleId);
    if (url === undefined) throw new Error(`rsc-boundary/vite: the client build has no chunk for ${moduleId}`);
    clientManifest[moduleId] = { id: url, chunks: [url, url], name: '*' };
    moduleMap[url] = { '*': { id: `ssr:${moduleId}`, chunks: [], name: '*' } };
  }
  const serverManifest = {};
  for (const modules of [serverModules, extraServerModules]) {
    for (const moduleId of modules.values()) {
      serverManifest[moduleId] = { id: `rsc:${moduleId}`, chunks: [], name: '*' };
    }
  }
  return {
    'client-manifest.json': clientManifest,
    'server-manifest.json': serverManifest,
    'ssr-manifest.json': { moduleMap, serverModuleMap: null, moduleLoading: null },
  };
}

module.exports = { buildManifests };
