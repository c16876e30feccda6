'use strict';
// What the builds find out about the app, from the references the compiler
// reports, so that one build can take another's modules as entries:
// - client modules: "use client" modules the server build reaches; they become
//   entries of the browser build and are loaded by the SSR build;
// - server modules: modules of the server build that register server
//   functions, with the action ids they register (what decodeReply and
//   decodeAction may call);
// - action imports: "use server" modules that client code imports (the SSR and
//   browser builds see them as stubs); the server build must hold each of
//   them, whether or not a server module imports it.
// Every map is keyed by the module's file path. A plugin calls begin() when a
// build of that side starts, so modules that left the graph are forgotten.

class ReferenceCollector {
  constructor() {
    this.clientModules = new Map(); // file -> { moduleId, exports: Set }
    this.serverModules = new Map(); // file -> { moduleId, actions: Map(actionId -> exportName) }
    this.actionImports = new Map(); // file -> { moduleId, actions: Map(actionId -> exportName) }
  }

  // Forgets what the last build of this side found: 'server' clears the client
  // and server modules, 'client' the action imports.
  begin(environment) {
    if (environment === 'server') {
      this.clientModules.clear();
      this.serverModules.clear();
    } else {
      this.actionImports.clear();
    }
  }

  // Records one compiled module of the given environment.
  record(environment, file, moduleId, references) {
    let client = null;
    let actions = null;
    for (const reference of references) {
      if (reference.kind === 'client') {
        client ??= new Set();
        client.add(reference.exportName);
      } else if (reference.kind === 'server') {
        actions ??= new Map();
        actions.set(reference.id, reference.exportName);
      }
    }
    if (environment === 'server') {
      setOrDelete(this.clientModules, file, client && { moduleId, exports: client });
      setOrDelete(this.serverModules, file, actions && { moduleId, actions });
    } else {
      setOrDelete(this.actionImports, file, actions && { moduleId, actions });
    }
  }

  // The action-importing modules the server build has not compiled: it must
  // take them as extra entries and build again.
  missingServerModules() {
    const missing = [];
    for (const [file, entry] of this.actionImports) {
      if (!this.serverModules.has(file)) missing.push({ file, moduleId: entry.moduleId });
    }
    return missing;
  }

  // A key that changes when the set of client modules does.
  clientModulesKey() {
    return [...this.clientModules.keys()].sort().join('\n');
  }
}

function setOrDelete(map, key, value) {
  if (value) map.set(key, value);
  else map.delete(key);
}

module.exports = { ReferenceCollector };
