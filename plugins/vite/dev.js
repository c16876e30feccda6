'use strict';
// The Vite plugin in the dev server. Nothing is bundled there, so where the
// builds inject their module tables, dev mode gives react-server-dom-webpack
// what it calls through globals:
// - in Node, the rsc and ssr environments run in one process, through Vite's
//   module runners: a chunk id 'rsc:<moduleId>' or 'ssr:<moduleId>' is the
//   module itself, loaded through that environment's runner;
// - in the browser, a chunk id is the module's dev-server URL, which the
//   browser imports (Vite serves it compiled, with Fast Refresh).
// The manifests are answered as modules are compiled: the client modules and
// server functions the environments have seen so far.
const path = require('node:path');

// React's packages and our runtime are CommonJS, which Vite's module runner
// cannot run from source: its dependency optimizer bundles them up front, with
// each environment's conditions.
const PREBUNDLED = {
  rsc: ['react', 'react/jsx-runtime', 'react/jsx-dev-runtime', 'react-server-dom-webpack/server', 'rsc-boundary/runtime/server'],
  ssr: [
    'react',
    'react/jsx-runtime',
    'react/jsx-dev-runtime',
    'react-dom',
    'react-dom/server',
    'react-server-dom-webpack/client',
    'rsc-boundary/runtime/client',
  ],
  client: ['react', 'react/jsx-dev-runtime', 'react-dom', 'react-dom/client', 'react-server-dom-webpack/client', 'rsc-boundary/runtime/client'],
};

const DEV_CLIENT = 'virtual:rsc-boundary/dev-client';

function createDevSupport({ found, root, base, entries }) {
  let server = null;
  const loaded = new Map(); // chunk id -> namespace

  const moduleUrl = (file) => {
    const relative = path.relative(root, file);
    const inside = !relative.startsWith('..') && !path.isAbsolute(relative);
    return base + (inside ? relative.split(path.sep).join('/') : `@fs${file.split(path.sep).join('/')}`);
  };
  const fileOf = (moduleId) => path.resolve(root, moduleId);

  function installServerGlobals() {
    const requireModule = (id) => {
      const namespace = loaded.get(id);
      if (namespace === undefined) throw new Error(`rsc-boundary: module ${JSON.stringify(id)} was not loaded`);
      return namespace;
    };
    requireModule.u = (chunkId) => chunkId;
    globalThis.__webpack_require__ = requireModule;
    globalThis.__webpack_chunk_load__ = async (chunkId) => {
      if (loaded.has(chunkId)) return;
      const colon = chunkId.indexOf(':');
      const environment = colon === -1 ? undefined : server.environments[chunkId.slice(0, colon)];
      if (environment === undefined || !environment.runner) {
        throw new Error(`rsc-boundary: no module has the id ${JSON.stringify(chunkId)}`);
      }
      loaded.set(chunkId, await environment.runner.import(fileOf(chunkId.slice(colon + 1))));
    };
  }

  // Server functions of a module the rsc environment compiled, or that client
  // code imports (its rsc side is compiled when the call loads it).
  function actionEntry(actionId) {
    for (const modules of [found.serverModules, found.actionImports]) {
      for (const entry of modules.values()) {
        const exportName = entry.actions.get(actionId);
        if (exportName !== undefined) {
          const id = `rsc:${entry.moduleId}`;
          return { id, chunks: [id, ''], name: exportName };
        }
      }
    }
    return undefined;
  }

  function clientFileOf(moduleId) {
    for (const [file, entry] of found.clientModules) if (entry.moduleId === moduleId) return file;
    return undefined;
  }

  // Maps whose entries are looked up as React asks for them.
  const lookup = (get) =>
    new Proxy(Object.create(null), {
      get: (target, key) => (typeof key === 'string' ? get(key) : undefined),
      has: (target, key) => typeof key === 'string' && get(key) !== undefined,
      getOwnPropertyDescriptor: (target, key) => {
        const value = typeof key === 'string' ? get(key) : undefined;
        return value === undefined ? undefined : { value, writable: false, enumerable: true, configurable: true };
      },
    });

  const manifests = {
    clientManifest: lookup((moduleId) => {
      const file = clientFileOf(moduleId);
      if (file === undefined) return undefined;
      const url = moduleUrl(file);
      return { id: url, chunks: [url, url], name: '*' };
    }),
    serverManifest: lookup(actionEntry),
    ssrManifest: {
      moduleMap: lookup((url) => {
        for (const [file, entry] of found.clientModules) {
          if (moduleUrl(file) === url) {
            const id = `ssr:${entry.moduleId}`;
            return { '*': { id, chunks: [id, ''], name: '*' } };
          }
        }
        return undefined;
      }),
      serverModuleMap: null,
      moduleLoading: null,
    },
  };

  return {
    configureServer(devServer) {
      server = devServer;
      installServerGlobals();
    },

    // The browser's first module: Fast Refresh's preamble (what Vite writes
    // into an index.html), the names React's client calls, then the app's
    // client entry, loaded after them. Vite resolves its imports (putting the
    // base in front) and adds its own client for the dynamic import.
    devClientSource() {
      return (
        'import RefreshRuntime from "/@react-refresh";\n' +
        'RefreshRuntime.injectIntoGlobalHook(window);\n' +
        'window.$RefreshReg$ = () => {};\n' +
        'window.$RefreshSig$ = () => (type) => type;\n' +
        'window.__vite_plugin_react_preamble_installed__ = true;\n' +
        'const loaded = new Map();\n' +
        'const requireModule = (id) => {\n' +
        '  const namespace = loaded.get(id);\n' +
        '  if (namespace === undefined) throw new Error("rsc-boundary: module " + JSON.stringify(id) + " was not loaded");\n' +
        '  return namespace;\n' +
        '};\n' +
        'requireModule.u = (chunkId) => chunkId;\n' +
        'window.__webpack_require__ = requireModule;\n' +
        'window.__webpack_get_script_filename__ = (chunkId) => chunkId;\n' +
        'window.__webpack_chunk_load__ = (chunkId) =>\n' +
        '  import(/* @vite-ignore */ chunkId).then((namespace) => {\n' +
        '    loaded.set(chunkId, namespace);\n' +
        '  });\n' +
        `await import(${JSON.stringify(`/${path.relative(root, entries.client).split(path.sep).join('/')}`)});\n`
      );
    },

    // What a dev server needs to serve the app: the entries as the module
    // runners load them, the manifests, and the browser's first module.
    api: {
      loadRsc: () => server.environments.rsc.runner.import(entries.rsc),
      loadSsr: () => server.environments.ssr.runner.import(entries.ssr),
      manifests,
      bootstrapModules: () => [`${base}@id/${DEV_CLIENT}`],
    },

    // An edit of a server module: the server side starts afresh and the page
    // reloads. Client modules are left to Fast Refresh in the browser, and to
    // Vite's own update of the ssr runner, whose modules are loaded again.
    hotUpdate(environmentName, file) {
      if (environmentName === 'ssr') {
        for (const id of loaded.keys()) if (id.startsWith('ssr:')) loaded.delete(id);
        return undefined;
      }
      if (environmentName !== 'rsc') return undefined;
      if (found.clientModules.has(file)) return [];
      loaded.clear();
      for (const name of ['rsc', 'ssr']) server.environments[name].runner.clearCache();
      server.environments.client.hot.send({ type: 'full-reload' });
      return [];
    },
  };
}

module.exports = { createDevSupport, PREBUNDLED, DEV_CLIENT };
