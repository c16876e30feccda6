'use strict';
// Writes the references module of one build (see references.js): one import()
// per module that React loads by id, behind a test that is never true at run
// time but that no bundler can decide (an unused function would be dropped
// with its imports). The
// imports are what make the bundler keep each such module whole, under an id,
// with every export under its own name:
// - browser build: a lazy import per client component module, so each gets a
//   chunk of its own (named, for the client manifest to find);
// - SSR and react-server builds: eager imports, which add no chunk.
const { instanceOf } = require('./instances.js');

module.exports = function referencesLoader() {
  const owner = instanceOf(this.getOptions().instance);
  const lines = owner.referencedModules().map(({ file, chunkName }) => {
    const comment = chunkName === undefined ? 'webpackMode: "eager"' : `webpackChunkName: ${JSON.stringify(chunkName)}`;
    return `  import(/* ${comment} */ ${JSON.stringify(file)});`;
  });
  return `if (globalThis.rscBoundaryImportsEveryReference === true) {\n${lines.join('\n')}\n}\n`;
};
