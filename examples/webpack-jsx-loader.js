'use strict';
// The example's JSX loader for webpack: esbuild's transform, JSX to React's
// automatic runtime, everything else kept for webpack. esbuild takes no input
// map, so with a devtool on, its map is composed here with the one it was
// handed (rsc-boundary's), and the bundle's map leads back to the source.
const esbuild = require('esbuild');
const { SourceMapConsumer, SourceMapGenerator } = require('source-map');

module.exports = function jsxLoader(code, inputMap) {
  const callback = this.async();
  const file = this.resourcePath;
  const sourcemap = Boolean(this.sourceMap);
  esbuild
    .transform(code, { loader: 'jsx', jsx: 'automatic', format: 'esm', target: 'esnext', sourcefile: file, sourcemap: sourcemap ? 'external' : false })
    .then(async (result) => {
      if (!sourcemap) return callback(null, result.code);
      const map = JSON.parse(result.map);
      callback(null, result.code, inputMap ? await compose(map, typeof inputMap === 'string' ? JSON.parse(inputMap) : inputMap, file) : map);
    })
    .catch((error) => callback(error));
};

// outer after inner: a map from the first source to the final code.
async function compose(outer, inner, file) {
  return SourceMapConsumer.with(outer, null, (outerConsumer) => {
    const composed = SourceMapGenerator.fromSourceMap(outerConsumer);
    return SourceMapConsumer.with(inner, null, (innerConsumer) => {
      composed.applySourceMap(innerConsumer, outer.sources[0] ?? file);
      return composed.toJSON();
    });
  });
}
