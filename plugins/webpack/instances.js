'use strict';
// Loader options reach a loader as data (Rspack passes them through its
// native side), so a plugin hands its loaders a key into this table, not
// itself. The loaders run in the process of the compiler that made the key.
const instances = new Map();
let next = 0;

function registerInstance(owner) {
  const key = `rsc-boundary-${process.pid}-${next++}`;
  instances.set(key, owner);
  return key;
}

function instanceOf(key) {
  const owner = instances.get(key);
  if (owner === undefined) throw new Error(`rsc-boundary/webpack: no plugin ${JSON.stringify(key)} in this process; the loader must run in the compiler's process`);
  return owner;
}

module.exports = { registerInstance, instanceOf };
