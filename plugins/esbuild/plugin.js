'use strict';
// The esbuild plugin for one build of a server-components app: it puts every
// JavaScript and TypeScript module through the shared compile step (the
// react-server build as 'server', the SSR and browser builds as 'client'),
// reports what it finds to a ReferenceCollector, and provides the modules
// through which react-server-dom-webpack loads client and server modules in
// that build.
const fs = require('node:fs');
const path = require('node:path');
const shared = require('../shared/index.js');
const commonjsProxy = require('./commonjs-proxy.js');

const PLUGIN_NAME = 'rsc-boundary';
const NAMESPACE = 'rsc-boundary';
const SCRIPT_FILE = /\.[cm]?[jt]sx?$/;
const TYPE_DECLARATIONS = /\.d\.[cm]?ts$/;
const DEFAULT_LOADERS = { '.js': 'js', '.mjs': 'js', '.cjs': 'js', '.jsx': 'jsx', '.ts': 'ts', '.mts': 'ts', '.cts': 'ts', '.tsx': 'tsx' };
const SERVER_REQUIRE = path.join(__dirname, 'server-require.js');
const BROWSER_REQUIRE = path.join(__dirname, 'browser-require.js');
const PACKAGE_ROOT = path.join(__dirname, '..', '..');
const RUNTIME_IMPORT = /^rsc-boundary\/runtime\/(?:server|client)$/;
const RUNTIME_SERVER = 'rsc-boundary/runtime/server';

// Virtual modules of the plugin (namespace 'rsc-boundary'):
//   server-modules   rsc build: imports the "use server" modules that only
//                    client code imports, so that they register too
//   client-modules   SSR build: imports and registers every client module
//   client-module:F  browser build: the entry of client module F's chunk
const VIRTUAL = {
  serverModules: 'rsc-boundary:server-modules',
  clientModules: 'rsc-boundary:client-modules',
  clientModulePrefix: 'rsc-boundary:client-module:',
};

// options:
//   side         'rsc' | 'ssr' | 'client'
//   root         the project root, which module ids are relative to
//   compile      a compile step of ../shared (one per app build, so all three
//                builds share its cache); made here when absent
//   collector    a ReferenceCollector to record into (rsc and client builds)
//   extraServerModules()  rsc build: [{ file }] of modules to take in
//   clientModules()       SSR build: [{ file, moduleId }] to register
function rscBoundary(options) {
  const side = options.side;
  if (side !== 'rsc' && side !== 'ssr' && side !== 'client') {
    throw new TypeError(`rsc-boundary/esbuild: side must be 'rsc', 'ssr' or 'client', not ${JSON.stringify(side)}`);
  }
  const environment = side === 'rsc' ? 'server' : 'client';
  const root = path.resolve(options.root ?? process.cwd());
  const compile = options.compile ?? shared.createCompileStep();
  const collector = options.collector ?? null;

  return {
    name: PLUGIN_NAME,
    setup(build) {
      const initial = build.initialOptions;
      // The modules through which react-server-dom-webpack loads modules in
      // this build (esbuild reads the options after its plugins' set-up).
      initial.inject = [...(initial.inject ?? []), ...injectFor(side)];
      const wantsMaps = Boolean(initial.sourcemap);
      const loaders = initial.loader ?? {};
      const workingDir = initial.absWorkingDir ?? process.cwd();

      // The runtime resolves the same from every importer: once per build.
      const runtimePaths = new Map();
      build.onStart(() => {
        if (collector !== null) collector.begin(environment);
        runtimePaths.clear();
      });

      build.onResolve({ filter: /^rsc-boundary:/ }, (args) => ({ path: args.path, namespace: NAMESPACE }));
      // Generated code imports the runtime from wherever the module sits, a
      // package in node_modules included, which need not depend on us: it
      // resolves from this package, so the runtime is the compiler's own.
      build.onResolve({ filter: RUNTIME_IMPORT }, (args) => {
        if (args.pluginData === RUNTIME_IMPORT) return undefined;
        const key = `${args.kind}\0${args.path}`;
        let resolved = runtimePaths.get(key);
        if (resolved === undefined) {
          resolved = build.resolve(args.path, { kind: args.kind, resolveDir: PACKAGE_ROOT, pluginData: RUNTIME_IMPORT });
          runtimePaths.set(key, resolved);
        }
        return resolved;
      });
      build.onLoad({ filter: /.*/, namespace: NAMESPACE }, (args) => ({
        contents: virtualModule(args.path),
        resolveDir: root,
        loader: 'js',
      }));

      build.onLoad({ filter: SCRIPT_FILE, namespace: 'file' }, async (args) => {
        const file = args.path;
        if (TYPE_DECLARATIONS.test(file)) return undefined;
        const bytes = await fs.promises.readFile(file);
        if (!shared.mayCarryDirective(bytes, environment)) return undefined;
        const code = bytes.toString('utf8');
        const moduleId = shared.moduleIdOf(root, file);
        const ownMap = wantsMaps ? await shared.readOwnSourceMap(code, file) : null;
        let result;
        try {
          result = await compile({
            code,
            file,
            moduleId,
            environment,
            sourceMap: wantsMaps,
            inputSourceMap: ownMap?.map,
          });
        } catch (error) {
          if (!shared.isCompileError(error)) throw error;
          return { errors: error.diagnostics.map((d) => toMessage(d, code, file, workingDir)) };
        }
        collector?.record(environment, file, moduleId, result.references);
        const warnings = result.diagnostics.map((d) => toMessage(d, code, file, workingDir));
        if (side === 'rsc' && result.references.some((reference) => reference.kind === 'client' && reference.exportName === '*')) {
          const resolve = async (specifier, resolveDir) => {
            const found = await build.resolve(specifier, { kind: 'require-call', resolveDir });
            return found.errors.length === 0 && found.namespace === 'file' ? found.path : null;
          };
          const names = await commonjsProxy.exportNames(code, file, resolve);
          return { contents: commonjsProxy.proxyModuleSource(moduleId, names, RUNTIME_SERVER), loader: 'js', warnings };
        }
        let out = result.unchanged ? code : result.code;
        const registers = side === 'rsc' && result.references.some((reference) => reference.kind === 'server');
        if (out === code && !registers && warnings.length === 0) return undefined;
        // Our map replaces the module's own, which the compiler composed.
        const withMap = wantsMaps && result.map != null;
        if (withMap && ownMap !== null) out = shared.stripSourceMapComment(out);
        if (registers) out = selfRegistration(out, file, moduleId);
        if (withMap) out += '\n' + shared.inlineSourceMapComment(result.map);
        const loader = loaders[path.extname(file)] ?? DEFAULT_LOADERS[path.extname(file)];
        return { contents: out, loader, warnings };
      });

      function virtualModule(id) {
        if (id === VIRTUAL.serverModules) {
          return (options.extraServerModules?.() ?? []).map(({ file }) => `import ${JSON.stringify(file)};\n`).join('');
        }
        if (id === VIRTUAL.clientModules) {
          const lines = [`import { registerModule } from ${JSON.stringify(SERVER_REQUIRE)};`];
          (options.clientModules?.() ?? []).forEach(({ file, moduleId }, index) => {
            lines.push(`import * as m${index} from ${JSON.stringify(file)};`);
            lines.push(`registerModule(${JSON.stringify(moduleId)}, m${index});`);
          });
          return lines.join('\n') + '\n';
        }
        if (id.startsWith(VIRTUAL.clientModulePrefix)) {
          const file = id.slice(VIRTUAL.clientModulePrefix.length);
          return `import * as namespace from ${JSON.stringify(file)};\nexport { namespace };\n`;
        }
        throw new Error(`rsc-boundary/esbuild: no module ${JSON.stringify(id)}`);
      }
    },
  };
}

// What a side's build injects: esbuild puts the right __webpack_require__
// where React's code names it, and the SSR build loads all client modules
// first.
function injectFor(side) {
  if (side === 'client') return [BROWSER_REQUIRE];
  if (side === 'ssr') return [SERVER_REQUIRE, VIRTUAL.clientModules];
  return [SERVER_REQUIRE, VIRTUAL.serverModules];
}

// Appended to a module of the rsc build that registers server functions, so
// that decodeReply and decodeAction reach it by module id. A module may import
// itself: the namespace is live, and read only when an action is called.
function selfRegistration(code, file, moduleId) {
  const self = unusedName(code, '$$rsc_esbuild_self');
  const register = unusedName(code, '$$rsc_esbuild_register');
  return (
    code +
    `\nimport { registerModule as ${register} } from ${JSON.stringify(SERVER_REQUIRE)};\n` +
    `import * as ${self} from ${JSON.stringify(file)};\n` +
    `${register}(${JSON.stringify(moduleId)}, ${self});\n`
  );
}

function unusedName(code, base) {
  let name = base;
  for (let n = 1; code.includes(name); n++) name = `${base}${n}`;
  return name;
}

// A compiler diagnostic as an esbuild message: esbuild prints the place and
// draws the frame from lineText. Its columns count UTF-8 bytes.
function toMessage(diagnostic, code, file, workingDir) {
  const place = shared.locate(diagnostic, code, file);
  const before = place.lineText.slice(0, place.column);
  const marked = place.lineText.slice(place.column, place.column + place.length);
  return {
    pluginName: PLUGIN_NAME,
    text: diagnostic.message,
    location: {
      file: path.relative(workingDir, place.file) || place.file,
      line: place.line,
      column: Buffer.byteLength(before),
      length: Buffer.byteLength(marked),
      lineText: place.lineText,
    },
    detail: diagnostic,
  };
}

module.exports = { rscBoundary, VIRTUAL };
