'use strict';
// The manifests of an app build, from what its builds found, and the files
// written into the build's output folder:
// - client-manifest.json (renderToPipeableStream), server-manifest.json
//   (decodeReply, decodeAction: one entry per registered action id, so no
//   other export of a module can be called), ssr-manifest.json
//   (createFromNodeStream). moduleLoading is null: React would preload each
//   chunk as a classic script, and the chunks of ES-module bundlers are modules.
// - assets.json: what the HTML loads ({ bootstrapModules: [url] }).
// - package.json: { "type": "module" }, so Node loads the ES-module builds.
const fs = require('node:fs');
const path = require('node:path');
const { createClientManifest, createServerManifest, createServerConsumerManifest } = require('../../runtime/manifest.js');

// clientModules: [{ moduleId, clientId, chunks, ssrId }]
// serverActions: [{ actionId, serverId, exportName }]
// The shapes are the runtime's (rsc-boundary/runtime/manifest).
function buildManifests({ clientModules, serverActions }) {
  const clients = sortBy(clientModules, 'moduleId');
  const clientManifest = createClientManifest(
    clients.map(({ moduleId, clientId, chunks }) => ({
      id: clientId,
      chunks,
      references: [{ kind: 'client', id: moduleId, exportName: '*' }],
    })),
  );
  const serverManifest = createServerManifest(
    sortBy(serverActions, 'actionId').map(({ actionId, serverId, exportName }) => ({
      id: serverId,
      references: [{ kind: 'server', id: actionId, exportName }],
    })),
  );
  const ssrManifest = createServerConsumerManifest(clients.map(({ clientId, ssrId }) => ({ clientId, id: ssrId })));
  return { clientManifest, serverManifest, ssrManifest };
}

// The server actions of a ReferenceCollector, with the server build's module
// id of each module (`serverIdOf(file, moduleId)`).
function serverActionsOf(collector, serverIdOf) {
  const actions = [];
  for (const [file, entry] of collector.serverModules) {
    for (const [actionId, exportName] of entry.actions) {
      actions.push({ actionId, serverId: serverIdOf(file, entry.moduleId), exportName });
    }
  }
  return actions;
}

function writeManifests(outDir, { clientManifest, serverManifest, ssrManifest }, assets) {
  fs.mkdirSync(outDir, { recursive: true });
  const files = {
    'client-manifest.json': clientManifest,
    'server-manifest.json': serverManifest,
    'ssr-manifest.json': ssrManifest,
    'assets.json': assets,
    'package.json': { type: 'module' },
  };
  for (const [name, value] of Object.entries(files)) {
    fs.writeFileSync(path.join(outDir, name), JSON.stringify(value, null, 2) + '\n');
  }
}

function sortBy(list, key) {
  return [...list].sort((a, b) => (a[key] < b[key] ? -1 : a[key] > b[key] ? 1 : 0));
}

module.exports = { buildManifests, serverActionsOf, writeManifests };
