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
const fs = require('node:fs');
const { createCompileStep } = require('./compile.js');
const loading = require('./module-loading.js');
const { buildManifests } = require('./manifests.js');

const PLUGIN_NAME = 'rsc-boundary';
const ENVIRONMENT_OF = { rsc: 'server', ssr: 'client', client: 'client' };
const DEFAULT_SERVER_CONDITIONS = ['module', 'node', 'development|production'];
// At most this many rounds of rsc build, then ssr and client builds: a round
// only repeats when client code imports server functions that the rsc build
// has not reached, and each round adds at least one module.
const MAX_ROUNDS = 8;

const VIRTUAL = {
  serverGlobals: 'virtual:rsc-boundary/server-globals',
  ssrClientModules: 'virtual:rsc-boundary/ssr-client-modules',
  rscExtraModules: 'virtual:rsc-boundary/rsc-extra-modules',
};
const RESOLVED_PREFIX = '\0';

const SCRIPT_ID = /\.[cm]?[jt]sx?(?:$|\?)/;
const IN_NODE_MODULES = /[\\/]node_modules[\\/]/;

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
  const compile = createCompileStep();

  // What the builds have found, by file path -> module id.
  const clientModules = new Map(); // "use client" modules reached by the rsc build
  const serverModules = new Map(); // rsc modules that register server functions
  const actionsImportedByClient = new Map(); // "use server" modules in ssr or client code
  const extraServerModules = new Map(); // of those, the ones the rsc build must import itself
  const clientChunks = new Map(); // module id -> URL of its chunk in the browser build

  function moduleIdOf(file) {
    return path.relative(root, file).split(path.sep).join('/');
  }

  function environmentConfig(name) {
    const build = {
      outDir: path.join(outDirOption, name),
      emptyOutDir: true,
      rollupOptions: { input: { index: entryOptions[name] } },
    };
    if (name === 'client') {
      return { consumer: 'client', build };
    }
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
    config() {
      return {
        builder: {},
        environments: {
          rsc: environmentConfig('rsc'),
          ssr: environmentConfig('ssr'),
          client: environmentConfig('client'),
        },
      };
    },
    configResolved(config) {
      root = config.root;
      base = config.base;
      outDir = path.resolve(root, outDirOption);
      entries = Object.fromEntries(Object.keys(ENVIRONMENT_OF).map((name) => [name, path.resolve(root, entryOptions[name])]));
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
    let builtWith = null;
    for (let round = 1; ; round++) {
      await builder.build(rsc);
      const clientSet = [...clientModules.keys()].sort().join('\n');
      if (clientSet !== builtWith) {
        actionsImportedByClient.clear();
        await builder.build(ssr);
        await builder.build(client);
        builtWith = clientSet;
      }
      let added = 0;
      for (const [file, id] of actionsImportedByClient) {
        if (!serverModules.has(file) && !extraServerModules.has(file)) {
          extraServerModules.set(file, id);
          added++;
        }
      }
      if (added === 0) break;
      if (round === MAX_ROUNDS) {
        throw new Error(`rsc-boundary/vite: the builds did not settle after ${MAX_ROUNDS} rounds`);
      }
    }
    writeManifests();
  }

  function writeManifests() {
    const manifests = buildManifests({ clientModules, clientChunks, serverModules, extraServerModules });
    fs.mkdirSync(outDir, { recursive: true });
    for (const [name, value] of Object.entries(manifests)) {
      fs.writeFileSync(path.join(outDir, name), JSON.stringify(value, null, 2) + '\n');
    }
  }

  // The modules of module-loading.js, and the import of the right ones in
  // front of each entry.
  const loadingPlugin = {
    name: `${PLUGIN_NAME}:module-loading`,
    sharedDuringBuild: true,
    applyToEnvironment: (environment) => environment.name in ENVIRONMENT_OF,
    buildStart() {
      const name = this.environment.name;
      if (name === 'rsc') {
        clientModules.clear();
        serverModules.clear();
      } else if (name === 'client') {
        clientChunks.clear();
        for (const [file] of clientModules) {
          this.emitFile({ type: 'chunk', id: file, name: path.basename(file).replace(/\.[^.]*$/, ''), preserveSignature: 'strict' });
        }
      }
    },
    resolveId: {
      filter: { id: /^virtual:rsc-boundary\// },
      handler(id) {
        return Object.values(VIRTUAL).includes(id) ? RESOLVED_PREFIX + id : null;
      },
    },
    load: {
      filter: { id: /^\0virtual:rsc-boundary\// },
      handler(id) {
        switch (id.slice(RESOLVED_PREFIX.length)) {
          case VIRTUAL.serverGlobals:
            return loading.serverGlobalsSource();
          case VIRTUAL.ssrClientModules:
            return loading.registryTableSource(VIRTUAL.serverGlobals, 'ssr:', clientModules);
          case VIRTUAL.rscExtraModules:
            return [...extraServerModules.keys()].map((file) => `import ${JSON.stringify(file)};\n`).join('');
          default:
            return null;
        }
      },
    },
    banner() {
      return this.environment.name === 'client' ? loading.browserGlobalsBanner() : '';
    },
    generateBundle(outputOptions, bundle) {
      if (this.environment.name !== 'client') return;
      for (const chunk of Object.values(bundle)) {
        if (chunk.type === 'chunk' && chunk.facadeModuleId && clientModules.has(chunk.facadeModuleId)) {
          clientChunks.set(clientModules.get(chunk.facadeModuleId), base + chunk.fileName);
        }
      }
    },
  };

  // The compiler on every script of the three builds, before Vite strips
  // TypeScript and JSX (the compiler keeps both as written).
  function compileHandler(code, id) {
    const name = this.environment.name;
    const file = id.replace(/\?.*$/, '');
    const moduleId = moduleIdOf(file);
    const environment = ENVIRONMENT_OF[name];
    let result;
    try {
      result = compile({ code, file, moduleId, environment });
    } catch (error) {
      if (error && error.diagnostics) this.error(toViteError(error, id));
      throw error;
    }
    for (const diagnostic of result.diagnostics) this.warn(toViteError({ diagnostics: [diagnostic] }, id));
    let out = result.code;
    let map = result.map;
    const hasServerReferences = result.references.some((reference) => reference.kind === 'server');
    if (name === 'rsc') {
      if (result.references.some((reference) => reference.kind === 'client')) clientModules.set(file, moduleId);
      if (hasServerReferences) {
        serverModules.set(file, moduleId);
        out += loading.selfRegistrationSource(VIRTUAL.serverGlobals, file, `rsc:${moduleId}`);
      }
    } else if (hasServerReferences) {
      actionsImportedByClient.set(file, moduleId);
    }
    const isServerEntry = name !== 'client' && file === entries[name];
    if (isServerEntry) {
      // One line in front; the map moves down a line with it.
      const table = name === 'rsc' ? VIRTUAL.rscExtraModules : VIRTUAL.ssrClientModules;
      out = `import ${JSON.stringify(VIRTUAL.serverGlobals)}; import ${JSON.stringify(table)};\n` + out;
      if (map) map = { ...map, mappings: ';' + map.mappings };
    }
    if (out === code && !isServerEntry) return null;
    return { code: out, map };
  }

  const environmentFilter = (environment) => environment.name in ENVIRONMENT_OF;
  // Application modules: every one. Packages: only the files that carry a
  // directive, found by Vite's own filter before any of our code runs.
  const compileAppPlugin = {
    name: `${PLUGIN_NAME}:compile`,
    enforce: 'pre',
    sharedDuringBuild: true,
    applyToEnvironment: environmentFilter,
    transform: {
      filter: { id: { include: SCRIPT_ID, exclude: [/^\0/, IN_NODE_MODULES] } },
      handler: compileHandler,
    },
  };
  const compilePackagesPlugin = {
    name: `${PLUGIN_NAME}:compile-packages`,
    enforce: 'pre',
    sharedDuringBuild: true,
    applyToEnvironment: environmentFilter,
    transform: {
      filter: {
        id: { include: IN_NODE_MODULES, exclude: /^\0/ },
        code: { include: ['use client', 'use server'] },
      },
      handler(code, id) {
        if (!SCRIPT_ID.test(id)) return null;
        return compileHandler.call(this, code, id);
      },
    },
  };

  return [setupPlugin, loadingPlugin, compileAppPlugin, compilePackagesPlugin];
}

// A compile error in the form Vite prints and shows in its overlay: the first
// diagnostic's place and frame, and every diagnostic in the message.
function toViteError(error, id) {
  const diagnostics = error.diagnostics;
  const first = diagnostics[0];
  const where = (d) => `${d.file ?? id}:${d.line}:${d.column}`;
  let message = `${first.message} (${where(first)})`;
  for (const other of diagnostics.slice(1)) message += `\n${other.message} (${where(other)})\n${other.frame}`;
  return {
    message,
    id,
    plugin: PLUGIN_NAME,
    pluginCode: first.code,
    loc: { file: first.file ?? id, line: first.line, column: first.column },
    frame: first.frame,
  };
}

module.exports = rscBoundary;
module.exports.default = rscBoundary;
module.exports.rscBoundary = rscBoundary;
