'use strict';
// A CommonJS "use client" module in the rsc build. The compiler makes it one
// module proxy (`module.exports = createClientModuleProxy(id)`): its names are
// only known at run time, and React's proxy makes a client reference of any
// name asked for. esbuild, though, gives an ES-module importer of CommonJS a
// copy of the exports' own properties, made once, so `import { Badge }` would
// find nothing on the proxy. So the module is written as an ES module instead,
// one export per name the CommonJS source assigns (read as Node reads them,
// with cjs-module-lexer, following `module.exports = require(...)`), each the
// proxy's reference of that name, and a default export as webpack's interop
// gives it.
const fs = require('node:fs');
const path = require('node:path');
const lexer = require('cjs-module-lexer');

const MAX_REEXPORT_DEPTH = 16;

// resolve(specifier, fromDir) -> Promise of a file path or null.
async function exportNames(code, file, resolve) {
  lexer.initSync();
  const names = new Set();
  const seen = new Set([file]);
  async function collect(source, from, depth) {
    let found;
    try {
      found = lexer.parse(source);
    } catch {
      return; // not lexable: the names of a broken module are none
    }
    for (const name of found.exports) names.add(name);
    if (depth >= MAX_REEXPORT_DEPTH) return;
    for (const specifier of found.reexports) {
      const target = await resolve(specifier, path.dirname(from));
      if (target === null || seen.has(target)) continue;
      seen.add(target);
      await collect(await fs.promises.readFile(target, 'utf8'), target, depth + 1);
    }
  }
  await collect(code, file, 0);
  names.delete('default');
  names.delete('__esModule');
  return [...names].sort();
}

// The ES module for the rsc build. Names that are no identifiers are exported
// under their string names.
function proxyModuleSource(moduleId, names, runtimeSpecifier) {
  const lines = [
    `import { createClientModuleProxy as $$rsc_createClientModuleProxy } from ${JSON.stringify(runtimeSpecifier)};`,
    `const $$rsc_proxy = $$rsc_createClientModuleProxy(${JSON.stringify(moduleId)});`,
    // Reading __esModule makes React's proxy hold the whole module's reference as .default.
    'export default $$rsc_proxy.__esModule ? $$rsc_proxy.default : $$rsc_proxy;',
  ];
  names.forEach((name, index) => {
    lines.push(`const $$rsc_export_${index} = $$rsc_proxy[${JSON.stringify(name)}];`);
    lines.push(`export { $$rsc_export_${index} as ${JSON.stringify(name)} };`);
  });
  return lines.join('\n') + '\n';
}

module.exports = { exportNames, proxyModuleSource };
