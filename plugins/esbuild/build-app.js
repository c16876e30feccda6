'use strict';
// The three esbuild builds of a server-components app and its manifests:
//
//   rsc     the react-server build (condition react-server), Node, ES module
//   client  the browser build: the client entry and one chunk per client module
//   ssr     server-side rendering: the SSR entry and every client module, Node
//
// The rsc build finds the client modules, which become entries of the client
// build; the client build finds the "use server" modules that client code
// imports, and if the rsc build did not reach one of them it is built again
// with it (each round adds a module, so the rounds end). Then the SSR build,
// and the manifests from what the builds found.
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const shared = require('../shared/index.js');
const { rscBoundary, VIRTUAL } = require('./plugin.js');

const MAX_ROUNDS = 8;
// esbuild's ES-module output for Node calls require() for Node's own modules
// that bundled CommonJS code requires; this gives it one.
const NODE_BANNER =
  "import { createRequire as __rscBoundaryCreateRequire } from 'node:module';\n" +
  'const require = __rscBoundaryCreateRequire(import.meta.url);';

// options:
//   root        the app's folder; module ids are relative to it
//   entries     { rsc, ssr, client }: entry modules, relative to root
//   outDir      where the layout goes (rsc/, ssr/, client/, the manifests)
//   publicPath  URL prefix the browser build is served under ('/assets/')
//   mode        'production' (default) or 'development': React's build
//   sourcemap   esbuild's sourcemap option for all three builds
//   esbuild     more esbuild options for all three builds (define, loader, ...)
//   compile     the compile step (default: ../shared's, one for all builds)
//   logLevel    esbuild's (default 'warning')
async function buildApp(options) {
  const root = path.resolve(options.root);
  const entries = {};
  for (const name of ['rsc', 'ssr', 'client']) {
    const entry = options.entries?.[name];
    if (typeof entry !== 'string') throw new TypeError(`rsc-boundary/esbuild: entries.${name} must be the path of the ${name} entry module`);
    entries[name] = path.resolve(root, entry);
  }
  if (typeof options.outDir !== 'string') throw new TypeError('rsc-boundary/esbuild: outDir must be a path');
  const outDir = path.resolve(root, options.outDir);
  // The builds' folders in outDir are emptied first, so it must not hold the app.
  const appInOut = path.relative(outDir, root);
  if (!appInOut.startsWith('..') && !path.isAbsolute(appInOut)) {
    throw new TypeError(`rsc-boundary/esbuild: outDir (${outDir}) must be a folder of its own, not one that holds the app`);
  }
  const publicPath = (options.publicPath ?? '/assets/').replace(/\/?$/, '/');
  const mode = options.mode ?? 'production';
  const esbuild = require('esbuild');
  const compile = options.compile ?? shared.createCompileStep();
  const collector = new shared.ReferenceCollector();

  const common = {
    absWorkingDir: root,
    bundle: true,
    format: 'esm',
    jsx: 'automatic',
    metafile: true,
    logLevel: options.logLevel ?? 'warning',
    sourcemap: options.sourcemap ?? false,
    ...options.esbuild,
    define: { 'process.env.NODE_ENV': JSON.stringify(mode), ...options.esbuild?.define },
  };
  for (const side of ['rsc', 'ssr', 'client']) fs.rmSync(path.join(outDir, side), { recursive: true, force: true });

  const extraServerModules = new Map(); // file -> moduleId
  const rsc = await esbuild.context({
    ...common,
    entryPoints: { index: entries.rsc },
    platform: 'node',
    conditions: ['react-server'],
    outdir: path.join(outDir, 'rsc'),
    banner: { js: NODE_BANNER },
    plugins: [
      rscBoundary({
        side: 'rsc',
        root,
        compile,
        collector,
        extraServerModules: () => [...extraServerModules].map(([file, moduleId]) => ({ file, moduleId })),
      }),
    ],
  });

  const results = {};
  let clientModules = [];
  try {
    let clientBuiltFor = null;
    for (let round = 1; ; round++) {
      results.rsc = await rsc.rebuild();
      const key = collector.clientModulesKey();
      if (key !== clientBuiltFor) {
        clientModules = [...collector.clientModules].map(([file, { moduleId }]) => ({
          file,
          moduleId,
          chunkName: `modules/${chunkNameOf(moduleId)}`,
        }));
        results.client = await esbuild.build({
          ...common,
          entryPoints: [
            { in: entries.client, out: 'index' },
            ...clientModules.map(({ file, chunkName }) => ({ in: VIRTUAL.clientModulePrefix + file, out: chunkName })),
          ],
          platform: 'browser',
          splitting: true,
          chunkNames: 'chunks/[name]-[hash]',
          outdir: path.join(outDir, 'client'),
                plugins: [rscBoundary({ side: 'client', root, compile, collector })],
        });
        clientBuiltFor = key;
      }
      const missing = collector.missingServerModules();
      if (missing.length === 0) break;
      if (round === MAX_ROUNDS) throw new Error(`rsc-boundary/esbuild: the builds did not settle after ${MAX_ROUNDS} rounds`);
      for (const { file, moduleId } of missing) extraServerModules.set(file, moduleId);
    }
  } finally {
    await rsc.dispose();
  }

  results.ssr = await esbuild.build({
    ...common,
    entryPoints: { index: entries.ssr },
    platform: 'node',
    outdir: path.join(outDir, 'ssr'),
    banner: { js: NODE_BANNER },
    plugins: [rscBoundary({ side: 'ssr', root, compile, clientModules: () => clientModules })],
  });

  const manifests = shared.buildManifests({
    clientModules: clientModules.map(({ moduleId, chunkName }) => {
      const url = publicPath + chunkName + '.js';
      return { moduleId, clientId: url, chunks: [url, url], ssrId: moduleId };
    }),
    serverActions: shared.serverActionsOf(collector, (file, moduleId) => moduleId),
  });
  shared.writeManifests(outDir, manifests, { bootstrapModules: [publicPath + 'index.js'] });
  return { outDir, manifests, results };
}

// A file name for a client module's chunk: readable, and unique by the hash.
function chunkNameOf(moduleId) {
  const parts = moduleId.replace(/\.[^./]*$/, '').split('/');
  // A package's index file is named by its folder.
  const name = parts.length > 1 && parts[parts.length - 1] === 'index' ? parts[parts.length - 2] : parts[parts.length - 1];
  const base = name.replace(/[^A-Za-z0-9_-]/g, '_');
  const hash = crypto.createHash('sha1').update(moduleId).digest('hex').slice(0, 8);
  return `${base}-${hash}`;
}

module.exports = { buildApp };
