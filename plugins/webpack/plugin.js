'use strict';
// rsc-boundary for webpack and Rspack: one RscBoundaryWebpack per app build,
// and its plugin in each of the app's three compilers:
//
//   plugin('rsc')     the react-server build (condition react-server): the
//                     compiler's 'server' environment
//   plugin('client')  the browser build: 'client'
//   plugin('ssr')     server-side rendering: 'client'
//
// Each plugin puts the loader in front of the build's own loaders and adds a
// references module to its entries (references-loader.js). After a build it
// reads the module and chunk ids from the compilation. What one build finds
// feeds the next: the react-server build finds the client modules, which the
// browser and SSR builds then take in; the browser build finds the "use
// server" modules that client code imports, which the react-server build
// must hold (missingServerModules(): build it again with them). manifests()
// turns it all into React's three manifests.
const crypto = require('node:crypto');
const path = require('node:path');
const shared = require('../shared/index.js');
const { registerInstance } = require('./instances.js');

const PLUGIN_NAME = 'RscBoundaryWebpack';
const SCRIPT_FILE = /\.[cm]?[jt]sx?$/;
const TYPE_DECLARATIONS = /\.d\.[cm]?ts$/;
const LOADER = path.join(__dirname, 'loader.js');
const REFERENCES_LOADER = path.join(__dirname, 'references-loader.js');
const REFERENCES_MODULE = path.join(__dirname, 'references.js');
const PACKAGE_ROOT = path.join(__dirname, '..', '..');
const SIDES = ['rsc', 'client', 'ssr'];
const RUNTIME_ALIASES = {
  'rsc-boundary/runtime/server$': path.join(PACKAGE_ROOT, 'runtime', 'server.mjs'),
  'rsc-boundary/runtime/client$': path.join(PACKAGE_ROOT, 'runtime', 'client.mjs'),
};

class RscBoundaryWebpack {
  // options.root: the app's folder, which module ids are relative to.
  // options.compile: a compile step of plugins/shared (default: a new one,
  // shared by the three builds, whose cache keeps one result per module).
  constructor(options = {}) {
    this.root = path.resolve(options.root ?? process.cwd());
    this.compile = options.compile ?? shared.createCompileStep();
    this.collector = new shared.ReferenceCollector();
    // file -> { moduleId, references }, as the loader last compiled it.
    this.records = { server: new Map(), client: new Map() };
    // Extra modules the react-server build takes in: file -> moduleId.
    this.extraServerModules = new Map();
    // What each build's compilation says: file -> module id, and for the
    // browser build file -> chunks.
    this.ids = { rsc: new Map(), client: new Map(), ssr: new Map() };
    this.clientChunks = new Map();
    this.built = new Set();
  }

  // The webpack (or Rspack) plugin of one build.
  plugin(side) {
    if (!SIDES.includes(side)) {
      throw new TypeError(`rsc-boundary/webpack: plugin(side) takes 'rsc', 'client' or 'ssr', not ${JSON.stringify(side)}`);
    }
    return new SidePlugin(this, side);
  }

  // The "use server" modules that client code imports and the last
  // react-server build did not hold: [{ file, moduleId }].
  missingServerModules() {
    return this.collector.missingServerModules();
  }

  // Takes the missing server modules into the next react-server build;
  // returns how many were added.
  addMissingServerModules() {
    const missing = this.missingServerModules();
    for (const { file, moduleId } of missing) this.extraServerModules.set(file, moduleId);
    return missing.length;
  }

  // The three manifests, from the last build of each side.
  manifests() {
    for (const side of SIDES) {
      if (!this.built.has(side)) throw new Error(`rsc-boundary/webpack: the ${side} build has not run yet`);
    }
    const clientModules = [];
    for (const [file, { moduleId }] of this.collector.clientModules) {
      const clientId = this.ids.client.get(file);
      const ssrId = this.ids.ssr.get(file);
      if (clientId === undefined || ssrId === undefined) {
        throw new Error(`rsc-boundary/webpack: the client module ${moduleId} is missing from the ${clientId === undefined ? 'browser' : 'SSR'} build; build it again after the react-server build`);
      }
      clientModules.push({ moduleId, clientId, chunks: this.clientChunks.get(file), ssrId });
    }
    const missing = this.missingServerModules();
    if (missing.length > 0) {
      throw new Error(`rsc-boundary/webpack: the react-server build lacks ${missing.map((m) => m.moduleId).join(', ')}, which client code imports; build it again`);
    }
    const serverActions = shared.serverActionsOf(this.collector, (file, moduleId) => {
      const id = this.ids.rsc.get(file);
      if (id === undefined) throw new Error(`rsc-boundary/webpack: the server module ${moduleId} has no id in the react-server build`);
      return id;
    });
    return shared.buildManifests({ clientModules, serverActions });
  }
}

class SidePlugin {
  constructor(app, side) {
    this.app = app;
    this.side = side;
    this.environment = side === 'rsc' ? 'server' : 'client';
    this.root = app.root;
    this.compile = app.compile;
    this.key = registerInstance(this);
  }

  // Called by the loader for every module it compiled. The module object of
  // one that makes references is kept, to ask for its id without a walk over
  // every module of the build (each read of a module's property crosses into
  // native code in Rspack).
  record(file, moduleId, references, module) {
    this.app.records[this.environment].set(file, { moduleId, references, module: references.length > 0 ? module : undefined });
  }

  // The modules the references module imports: [{ file, chunkName? }].
  referencedModules() {
    if (this.side === 'client') {
      return [...this.app.collector.clientModules].map(([file, { moduleId }]) => ({ file, chunkName: chunkNameOf(moduleId) }));
    }
    if (this.side === 'ssr') return [...this.app.collector.clientModules.keys()].map((file) => ({ file }));
    return [...this.app.extraServerModules.keys()].map((file) => ({ file }));
  }

  // Rspack can leave a module out of a loader by its text before calling into
  // JavaScript: modules that cannot hold a directive for this environment never
  // reach the loader (webpack has no such option). In a long-lived instance, a
  // module whose directive is deleted in a watch session keeps its earlier
  // references until the instance is made anew: an extra chunk for a former
  // client module, and ids of former server functions, which the react-server
  // entry refuses to call as they are no longer registered.
  codeFilter(compiler) {
    if (typeof compiler.rspack?.rspackVersion !== 'string') return {};
    return { codeFilter: this.environment === 'server' ? /use (?:client|server)/ : /use server/ };
  }

  apply(compiler) {
    const options = compiler.options;
    options.module ??= {};
    options.module.rules ??= [];
    options.module.rules.push(
      {
        test: SCRIPT_FILE,
        exclude: [TYPE_DECLARATIONS, REFERENCES_MODULE],
        enforce: 'pre',
        use: [{ loader: LOADER, options: { instance: this.key }, ...this.codeFilter(compiler) }],
      },
      { test: REFERENCES_MODULE, use: [{ loader: REFERENCES_LOADER, options: { instance: this.key } }] },
    );
    // Generated code imports the runtime from wherever the module sits, a
    // package in node_modules included, which need not depend on us: it is
    // this package's own.
    options.resolve ??= {};
    options.resolve.alias = { ...RUNTIME_ALIASES, ...options.resolve.alias };
    if (this.side === 'rsc') {
      // React's server manifest names modules by id and exports by name: no
      // module of this build may be merged into another or lose an export.
      options.optimization ??= {};
      options.optimization.concatenateModules = false;
      options.optimization.mangleExports = false;
      options.optimization.usedExports = false;
    }
    const entry = options.entry;
    options.entry = async () => {
      const entries = typeof entry === 'function' ? await entry() : entry;
      const modules = this.referencedModules();
      if (modules.length === 0) return entries;
      // The query names the module list, so a build that must reach other
      // modules gets a new references module.
      const list = crypto.createHash('sha1').update(JSON.stringify(modules)).digest('hex').slice(0, 16);
      const request = `${REFERENCES_MODULE}?${this.side}=${list}`;
      const withReferences = {};
      for (const [name, description] of Object.entries(entries)) {
        withReferences[name] = Array.isArray(description.import) ? { ...description, import: [request, ...description.import] } : description;
      }
      return withReferences;
    };

    compiler.hooks.done.tap(PLUGIN_NAME, (stats) => {
      if (stats.hasErrors()) return;
      this.collect(stats.compilation);
    });
  }

  // Reads what the finished build holds: which compiled modules are in it,
  // and the ids (and for the browser, the chunks) React needs.
  collect(compilation) {
    const app = this.app;
    // One copy: in Rspack each has() on the compilation's own set crosses
    // into native code.
    const files = new Set(compilation.fileDependencies);
    if (this.side !== 'ssr') {
      app.collector.begin(this.environment);
      for (const [file, { moduleId, references }] of app.records[this.environment]) {
        if (files.has(file)) app.collector.record(this.environment, file, moduleId, references);
      }
    }
    const wanted =
      this.side === 'rsc'
        ? new Set(app.collector.serverModules.keys())
        : new Set(app.collector.clientModules.keys());
    const ids = app.ids[this.side];
    ids.clear();
    if (!this.idsOfRecordedModules(compilation, wanted, ids)) {
      for (const module of compilation.modules) {
        const file = resourceFileOf(module);
        if (file === null || !wanted.has(file)) continue;
        const id = compilation.chunkGraph.getModuleId(module);
        if (id != null) ids.set(file, String(id));
      }
    }
    if (this.side === 'client') {
      app.clientChunks.clear();
      for (const [file, { moduleId }] of app.collector.clientModules) {
        const group = compilation.namedChunkGroups.get(chunkNameOf(moduleId));
        if (group === undefined) continue;
        const chunks = [];
        for (const chunk of group.chunks) {
          const script = [...chunk.files].find((name) => /\.m?js$/.test(name));
          if (script !== undefined) chunks.push(String(chunk.id), script);
        }
        app.clientChunks.set(file, chunks);
      }
    }
    app.built.add(this.side);
  }

  // The ids of the wanted files from the modules the loader saw, if it saw
  // them all in this build (a module restored from the bundler's cache is not
  // seen, and one from an earlier build has no id here): true when complete.
  idsOfRecordedModules(compilation, wanted, ids) {
    const records = this.app.records[this.environment];
    for (const file of wanted) {
      const module = records.get(file)?.module;
      if (module === undefined) return false;
      let id;
      try {
        id = compilation.chunkGraph.getModuleId(module);
      } catch {
        return false;
      }
      if (id == null) return false;
      ids.set(file, String(id));
    }
    return true;
  }
}

// The file of a module (of the root module of a concatenation), without its
// query, or null for modules without one. Only `resource` is read: in Rspack
// each property read crosses into native code, for every module of the build.
function resourceFileOf(module) {
  let resource = module.resource;
  if (resource === undefined && module.rootModule !== undefined) resource = module.rootModule.resource;
  if (typeof resource !== 'string' || resource === '') return null;
  const query = resource.indexOf('?');
  return query === -1 ? resource : resource.slice(0, query);
}

// The name of a client module's chunk: readable, and unique by the hash.
function chunkNameOf(moduleId) {
  const base = path.posix.basename(moduleId).replace(/\.[^.]*$/, '').replace(/[^A-Za-z0-9_-]/g, '_');
  const hash = crypto.createHash('sha1').update(moduleId).digest('hex').slice(0, 8);
  return `rsc-client-${base}-${hash}`;
}

module.exports = { RscBoundaryWebpack, LOADER };
