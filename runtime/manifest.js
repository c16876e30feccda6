'use strict';
// The three manifests react-server-dom-webpack reads, made from the compiler's
// `references` and the ids a bundler gives the modules. Pure functions: no
// file, no bundler, no React.
//
// - client manifest, for renderToPipeableStream on the server: one entry per
//   client module, keyed by the moduleId its references carry. React looks up
//   a reference's "<moduleId>#<export>" and falls back to the part before the
//   last '#', taking the export name from the rest; a module proxy of a
//   CommonJS module is "<moduleId>" itself, whose name '*' is the whole module.
// - server manifest, for decodeReply and decodeAction: one entry per server
//   function, keyed by its full action id. React reads an exact key first, so
//   only the registered server functions can be reached; keyed by module, any
//   export of a module that holds one would be callable by name.
// - server consumer manifest, for createFromNodeStream in server-side
//   rendering: the client build's module id -> the SSR build's module.
// The maps have no prototype, so no key (such as "constructor" or
// "__proto__") finds anything that was not put there.

function createClientManifest(modules) {
  const manifest = Object.create(null);
  for (const module of modules) {
    const entry = moduleEntry(module, 'createClientManifest', '*');
    for (const moduleId of referenceIds(module, 'client')) add(manifest, moduleId, entry, 'createClientManifest');
  }
  return manifest;
}

function createServerManifest(modules) {
  const manifest = Object.create(null);
  for (const module of modules) {
    for (const reference of references(module, 'createServerManifest')) {
      if (reference.kind !== 'server') continue;
      // A function exported under several names has one id, that of one of
      // them: the export React reads is the one the id names.
      const exportName = reference.id.slice(reference.id.lastIndexOf('#') + 1);
      add(manifest, reference.id, moduleEntry(module, 'createServerManifest', exportName), 'createServerManifest');
    }
  }
  return manifest;
}

// modules: { clientId, id, chunks }: clientId is the id the client manifest
// gave the module, id and chunks are the SSR build's.
function createServerConsumerManifest(modules, { serverModuleMap = null, moduleLoading = null } = {}) {
  const moduleMap = Object.create(null);
  for (const module of modules) {
    checkId(module && module.clientId, 'createServerConsumerManifest', 'clientId');
    add(moduleMap, String(module.clientId), { '*': moduleEntry(module, 'createServerConsumerManifest', '*') },
      'createServerConsumerManifest');
  }
  return { moduleMap, serverModuleMap, moduleLoading };
}

function moduleEntry(module, caller, name) {
  checkId(module && module.id, caller, 'id');
  const chunks = module.chunks === undefined ? [] : module.chunks;
  if (!Array.isArray(chunks) || chunks.length % 2 !== 0) {
    throw new TypeError(`rsc-boundary: ${caller}: chunks must be a list of chunk id and file pairs`);
  }
  const entry = { id: module.id, chunks, name };
  if (module.async === true) entry.async = true;
  return entry;
}

function references(module, caller) {
  if (!module || !Array.isArray(module.references)) {
    throw new TypeError(`rsc-boundary: ${caller}: each module needs the compiler's references array`);
  }
  return module.references;
}

function referenceIds(module, kind) {
  const ids = new Set();
  for (const reference of references(module, 'createClientManifest')) {
    if (reference.kind === kind) ids.add(reference.id);
  }
  return ids;
}

function checkId(id, caller, what) {
  if (!(typeof id === 'string' && id !== '') && !Number.isInteger(id)) {
    throw new TypeError(`rsc-boundary: ${caller}: each module needs its bundler ${what} (a string or an integer)`);
  }
}

// Two modules under one key would make one of them unreachable.
function add(manifest, key, entry, caller) {
  const existing = manifest[key];
  if (existing !== undefined && JSON.stringify(existing) !== JSON.stringify(entry)) {
    throw new Error(`rsc-boundary: ${caller}: ${JSON.stringify(key)} names two different modules`);
  }
  manifest[key] = entry;
}

module.exports = { createClientManifest, createServerManifest, createServerConsumerManifest };
