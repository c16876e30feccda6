'use strict';
// rsc-boundary/vite: builds a server-components app with Vite's environments.
//
//   rsc     the react-server build: modules compiled for the server
//   ssr     server-side rendering: modules compiled for the client, Node target
//   client  the browser build: modules compiled for the client
//
// `vite build` runs them in that order (the buildApp hook): the rsc build finds
// the client modules, which become inputs of the ssr and client builds; those
// find the server functions that client code imports, and if the rsc build did
// not reach one of them it is built again with it. Then the three manifests
// that react-server-dom-webpack reads are written beside the builds.
const path = require('node:path');
const { createCompileStep } = require('../shared/compile.js');
const { ReferenceCollector } = require('../shared/references.js');
const { buildManifests, serverActionsOf, writeManifests } = require('../shared/manifests.js');
const { moduleIdOf } = require('../shared/module-id.js');
const { IN_NODE_MODULES } = require('../shared/directives.js');
const { describe } = require('../shared/diagnostics.js');
const loading = require('./module-loading.js');
const { createDevSupport, PREBUNDLED, DEV_CLIENT } = require('./dev.js');

const PLUGIN_NAME = 'rsc-boundary';
const ENVIRONMENT_OF = { rsc: 'server', ssr: 'client', client: 'client' };
const DEFAULT_SERVER_CONDITIONS = ['module', 'node', 'development|production'];
// At most this many rounds of rsc build, then ssr and client builds: a round
// only repeats when client code imports server functions that the rsc build
// has not reached, and each round adds at least one module.
const MAX_ROUNDS = 8;

const VIRTUAL = {
  serverRequire: 'virtual:rsc-boundary/server-require',
  browserRequire: 'virtual:rsc-boundary/browser-require',
  ssrClientModules: 'virtual:rsc-boundary/ssr-client-modules',
  rscExtraModules: 'virtual:rsc-boundary/rsc-extra-modules',
};
const RESOLVED_PREFIX = '\0';
// The browser chunk of a client module: a module that exports the client
// module's namespace as `namespace` (a CommonJS module's exports included,
// which an ES chunk of its own would only offer as `default`).
const CLIENT_MODULE_PREFIX = 'virtual:rsc-boundary/client-module:';

const SCRIPT_ID = /\.[cm]?[jt]sx?(?:$|\?)/;
// What generated code imports, taken from this package itself wherever the
// app sits (Vite does not resolve a package's imports of its own name).
const RUNTIME_FILES = {
  'rsc-boundary/runtime/server': path.resolve(__dirname, '../../runtime/server.mjs'),
  'rsc-boundary/runtime/client': path.resolve(__dirname, '../../runtime/client.mjs'),
};

function rscBoundary(options = {}) {
  const entryOptions = options.entries ?? {};
  for (const name of Object.keys(ENVIRONMENT_OF)) {
    if (typeof entryOptions[name] !== 'string') {
      throw new TypeError(`rsc-boundary/vite: options.entries.${name} must be the path of the ${name} entry module`);
    }
  }
  const outDirOption = options.outDir ?? 'dist';

  let root = process.cwd();
  let base = '/';
  let entries = {};
  let outDir = '';
  // options.compile: the compile step (the shared one by default);
  // measurements put one over a pass-through here.
  const compile = options.compile ?? createCompileStep();

  // What the builds have found. extraServerModules (file -> module id): the
  // modules client code imports that the rsc build must import itself.
  const found = new ReferenceCollector();
  const extraServerModules = new Map();
  const clientChunks = new Map(); // file -> URL of its chunk in the browser build
  let bootstrapUrl = null;
  let dev = null; // the dev server's side (dev.js), in `vite dev`

  function environmentConfig(name) {
    const requireModule = name === 'client' ? VIRTUAL.browserRequire : VIRTUAL.serverRequire;
    const build = {
      outDir: path.join(outDirOption, name),
      emptyOutDir: true,
      rollupOptions: {
        input: { index: entryOptions[name] },
        transform: {
          inject: {
            __webpack_require__: [requireModule, '__webpack_require__'],
            __webpack_chunk_load__: [requireModule, '__webpack_chunk_load__'],
            ...(name === 'client' && {
              __webpack_get_script_filename__: [requireModule, '__webpack_get_script_filename__'],
            }),
          },
        },
      },
    };
    if (name === 'client') {
      // Files straight in client/, served under the base URL (see config()).
      return { consumer: 'client', build: { ...build, assetsDir: '' } };
    }
    // ES modules named .js: the manifest writer puts a package.json with
    // "type": "module" beside the builds.
    build.rollupOptions.output = { entryFileNames: '[name].js', chunkFileNames: 'chunks/[name]-[hash].js' };
    return {
      consumer: 'server',
      // Both server builds carry their dependencies: the rsc build must take
      // React's react-server exports, which a plain Node import would not.
      resolve: {
        noExternal: true,
        conditions: name === 'rsc' ? ['react-server', ...DEFAULT_SERVER_CONDITIONS] : DEFAULT_SERVER_CONDITIONS,
      },
      build,
    };
  }

  const setupPlugin = {
    name: `${PLUGIN_NAME}:setup`,
    sharedDuringBuild: true,
    config(userConfig, { mode, command }) {
      const nodeEnv = userConfig.define?.['process.env.NODE_ENV'];
      const environment = (name) => {
        const config = environmentConfig(name);
        if (command === 'serve') config.optimizeDeps = { include: PREBUNDLED[name] };
        return config;
      };
      return {
        // The browser build's files are served under /assets/ unless the app
        // says otherwise.
        base: userConfig.base ?? '/assets/',
        // The server builds take React's development or production build as
        // the browser build does (Vite's own value for it): a Flight payload
        // of one cannot be read by the other.
        define: { 'process.env.NODE_ENV': nodeEnv ?? JSON.stringify(process.env.NODE_ENV || mode) },
        builder: {},
        environments: { rsc: environment('rsc'), ssr: environment('ssr'), client: environment('client') },
      };
    },
    configResolved(config) {
      root = config.root;
      base = config.base;
      outDir = path.resolve(root, outDirOption);
      entries = Object.fromEntries(Object.keys(ENVIRONMENT_OF).map((name) => [name, path.resolve(root, entryOptions[name])]));
      if (config.command === 'serve') dev ??= createDevSupport({ found, root, base, entries });
    },
    configureServer(server) {
      dev.configureServer(server);
    },
    hotUpdate({ file }) {
      return dev?.hotUpdate(this.environment.name, file);
    },
    // For a dev server that serves the app: `server.config.plugins.find((p) =>
    // p.name === 'rsc-boundary:setup').api.dev` (see dev.js).
    api: {
      get dev() {
        return dev?.api;
      },
    },
    buildApp: {
      order: 'pre',
      async handler(builder) {
        await buildAll(builder);
      },
    },
  };

  async function buildAll(builder) {
    const { rsc, ssr, client } = builder.environments;
    if (Object.values(builder.environments).some((environment) => environment.config.build.watch)) {
      // Each build here waits for the one before it; watchers never finish.
      throw new Error('rsc-boundary/vite: `vite build --watch` is not supported; use the dev server (`vite`) instead');
    }
    let builtWith = null;
    for (let round = 1; ; round++) {
      await builder.build(rsc);
      const clientSet = found.clientModulesKey();
      if (clientSet !== builtWith) {
        await builder.build(ssr);
        await builder.build(client);
        builtWith = clientSet;
      }
      const missing = found.missingServerModules().filter(({ file }) => !extraServerModules.has(file));
      if (missing.length === 0) break;
      if (round === MAX_ROUNDS) {
        throw new Error(`rsc-boundary/vite: the builds did not settle after ${MAX_ROUNDS} rounds`);
      }
      for (const { file, moduleId } of missing) extraServerModules.set(file, moduleId);
    }
    const clientModules = [];
    for (const [file, entry] of found.clientModules) {
      const url = clientChunks.get(file);
      if (url === undefined) throw new Error(`rsc-boundary/vite: the client build has no chunk for ${entry.moduleId}`);
      clientModules.push({ moduleId: entry.moduleId, clientId: url, chunks: [url, url], ssrId: `ssr:${entry.moduleId}` });
    }
    if (bootstrapUrl === null) throw new Error(`rsc-boundary/vite: the client build has no chunk for its entry ${entries.client}`);
    const serverActions = serverActionsOf(found, (file, moduleId) => `rsc:${moduleId}`);
    writeManifests(outDir, buildManifests({ clientModules, serverActions }), { bootstrapModules: [bootstrapUrl] });
  }

  // The virtual modules: each build's module loading (module-loading.js), the
  // ssr build's table of client modules, the rsc build's extra server modules,
  // a client module's browser chunk, the dev server's first browser module;
  // and the runtime that generated code imports.
  const loadingPlugin = {
    name: `${PLUGIN_NAME}:module-loading`,
    sharedDuringBuild: true,
    applyToEnvironment: (environment) => environment.name in ENVIRONMENT_OF,
    buildStart() {
      const name = this.environment.name;
      if (name === 'rsc') {
        found.begin('server');
      } else if (name === 'ssr') {
        found.begin('client');
      } else if (name === 'client' && this.environment.mode === 'build') {
        clientChunks.clear();
        bootstrapUrl = null;
        for (const [file] of found.clientModules) {
          this.emitFile({ type: 'chunk', id: CLIENT_MODULE_PREFIX + file, name: chunkNameOf(file), preserveSignature: 'strict' });
        }
      }
    },
    resolveId: {
      filter: { id: /^(?:virtual:)?rsc-boundary\// },
      handler(id) {
        if (Object.hasOwn(RUNTIME_FILES, id)) return RUNTIME_FILES[id];
        if (id.startsWith(CLIENT_MODULE_PREFIX) || id === DEV_CLIENT) return RESOLVED_PREFIX + id;
        return Object.values(VIRTUAL).includes(id) ? RESOLVED_PREFIX + id : null;
      },
    },
    load: {
      filter: { id: /^\0virtual:rsc-boundary\// },
      handler(id) {
        const virtual = id.slice(RESOLVED_PREFIX.length);
        if (virtual.startsWith(CLIENT_MODULE_PREFIX)) {
          const file = virtual.slice(CLIENT_MODULE_PREFIX.length);
          return `import * as namespace from ${JSON.stringify(file)};\nexport { namespace };\n`;
        }
        if (virtual === DEV_CLIENT) return dev.devClientSource();
        switch (virtual) {
          case VIRTUAL.serverRequire:
            return loading.serverRequireSource();
          case VIRTUAL.browserRequire:
            return loading.browserRequireSource();
          case VIRTUAL.ssrClientModules:
            return loading.registryTableSource(
              VIRTUAL.serverRequire,
              'ssr:',
              [...found.clientModules].map(([file, entry]) => [file, entry.moduleId]),
            );
          case VIRTUAL.rscExtraModules:
            return [...extraServerModules.keys()].map((file) => `import ${JSON.stringify(file)};\n`).join('');
          default:
            return null;
        }
      },
    },
    generateBundle(outputOptions, bundle) {
      if (this.environment.name !== 'client') return;
      for (const chunk of Object.values(bundle)) {
        if (chunk.type !== 'chunk' || !chunk.facadeModuleId) continue;
        const facade = chunk.facadeModuleId.startsWith(RESOLVED_PREFIX + CLIENT_MODULE_PREFIX)
          ? chunk.facadeModuleId.slice(RESOLVED_PREFIX.length + CLIENT_MODULE_PREFIX.length)
          : null;
        if (facade !== null && found.clientModules.has(facade)) clientChunks.set(facade, base + chunk.fileName);
        if (chunk.facadeModuleId === entries.client) bootstrapUrl = base + chunk.fileName;
      }
    },
  };

  // The compiler on every script of the three builds, before Vite strips
  // TypeScript and JSX (the compiler keeps both as written).
  async function compileHandler(code, id) {
    const name = this.environment.name;
    const file = id.replace(/\?.*$/, '');
    const moduleId = moduleIdOf(root, file);
    const environment = ENVIRONMENT_OF[name];
    let result;
    try {
      result = await compile({ code, file, moduleId, environment, sourceMap: true });
    } catch (error) {
      if (error && Array.isArray(error.diagnostics) && error.diagnostics.length > 0) {
        this.error(toViteError(error.diagnostics, id));
      }
      throw error;
    }
    for (const diagnostic of result.diagnostics) this.warn(toViteError([diagnostic], id));
    found.record(environment, file, moduleId, result.references);
    let out = result.unchanged ? code : result.code;
    if (name === 'rsc' && this.environment.mode === 'build' && found.serverModules.has(file)) {
      out += loading.selfRegistrationSource(VIRTUAL.serverRequire, file, `rsc:${moduleId}`);
    }
    if (out === code) return null;
    return { code: out, map: result.unchanged ? null : result.map };
  }

  // The compiler only changes a module that names a directive: "use client"
  // or "use server" in the rsc build, "use server" in the others. Vite's own
  // hook filter leaves out every module without that text before any of our
  // code runs; of the rest, the shared compile step's quick test passes on
  // only those where the text stands as a directive can (React's own files
  // quote the directives in messages).
  const directiveText = { server: ['use client', 'use server'], client: ['use server'] };
  const compilePlugins = [];
  for (const [side, names] of [
    ['server', ['rsc']],
    ['client', ['ssr', 'client']],
  ]) {
    for (const [where, id] of [
      ['app', { include: SCRIPT_ID, exclude: [/^\0/, IN_NODE_MODULES] }],
      ['packages', { include: [IN_NODE_MODULES], exclude: [/^\0/] }],
    ]) {
      compilePlugins.push({
        name: `${PLUGIN_NAME}:compile-${side}-${where}`,
        enforce: 'pre',
        sharedDuringBuild: true,
        applyToEnvironment: (environment) => names.includes(environment.name),
        transform: {
          filter: { id, code: { include: directiveText[side] } },
          handler(code, moduleId) {
            if (where === 'packages' && !SCRIPT_ID.test(moduleId)) return null;
            return compileHandler.call(this, code, moduleId);
          },
        },
      });
    }
  }

  // The rsc and ssr entries import their build's module table. Imports are
  // hoisted wherever they stand, so they go at the end, and no line moves.
  const serverEntryFilter = { id: { include: [] } };
  const serverEntriesPlugin = {
    name: `${PLUGIN_NAME}:server-entries`,
    apply: 'build',
    sharedDuringBuild: true,
    applyToEnvironment: (environment) => environment.name === 'rsc' || environment.name === 'ssr',
    configResolved() {
      serverEntryFilter.id.include = [exactPath(entries.rsc), exactPath(entries.ssr)];
    },
    transform: {
      filter: serverEntryFilter,
      handler(code, id) {
        const name = this.environment.name;
        if (id !== entries[name]) return null;
        const table = name === 'rsc' ? VIRTUAL.rscExtraModules : VIRTUAL.ssrClientModules;
        return { code: `${code}\nimport ${JSON.stringify(table)};\n`, map: null };
      },
    },
  };

  return [setupPlugin, loadingPlugin, ...compilePlugins, serverEntriesPlugin];
}

function exactPath(file) {
  return new RegExp(`^${file.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`);
}

// A client module's chunk is named after its file, or after its folder for an
// index file (a package's main module).
function chunkNameOf(file) {
  const name = path.basename(file).replace(/\.[^.]*$/, '');
  return name === 'index' ? path.basename(path.dirname(file)) : name;
}

// Diagnostics in the form Vite prints and shows in its overlay: the first
// one's place and code frame, and every one in the message.
function toViteError(diagnostics, id) {
  const first = diagnostics[0];
  let message = describe(first, id);
  for (const other of diagnostics.slice(1)) message += `\n${describe(other, id)}\n${other.frame}`;
  return {
    message,
    id,
    plugin: PLUGIN_NAME,
    pluginCode: first.code,
    loc: { file: first.file || id, line: first.line, column: first.column },
    frame: first.frame,
  };
}

module.exports = rscBoundary;
module.exports.default = rscBoundary;
module.exports.rscBoundary = rscBoundary;
