'use strict';
// Streams the module files under a folder: one folder is open at a time and
// files are yielded as they are read, so a tree of any size costs memory in
// proportion to its depth and the folders still to visit, not to its files.
// Symbolic links to files are followed; links to folders are not (no cycles).

const fs = require('node:fs');
const path = require('node:path');
const { is_module_file_name } = require('./module_files');

// Folders never walked unless --no-default-excludes: dependencies and dot-folders (.git, .next, ...).
function is_default_excluded_folder(name) {
  return name === 'node_modules' || name.startsWith('.');
}

async function entry_kind(entry, full_path) {
  if (entry.isDirectory()) return 'folder';
  if (entry.isFile()) return 'file';
  if (!entry.isSymbolicLink()) return 'other';
  try {
    return (await fs.promises.stat(full_path)).isFile() ? 'file' : 'other';
  } catch {
    return 'other';  // a dangling link
  }
}

// Yields { file } for each module file and { unreadable, message } for each
// folder that cannot be listed. `filter` holds `excluded(relative_path)`,
// `included(relative_path)` (or null: everything) and `default_excludes`.
async function* walk_folder(root, filter) {
  const pending = [''];
  while (pending.length > 0) {
    const relative = pending.pop();
    const folder = relative === '' ? root : path.join(root, relative);
    try {
      const handle = await fs.promises.opendir(folder, { bufferSize: 128 });
      for await (const entry of handle) {
        const child = relative === '' ? entry.name : `${relative}/${entry.name}`;
        const kind = await entry_kind(entry, path.join(folder, entry.name));
        if (kind === 'folder') {
          if (filter.default_excludes && is_default_excluded_folder(entry.name)) continue;
          if (filter.excluded(child)) continue;
          pending.push(child);
        } else if (kind === 'file' && is_module_file_name(entry.name)) {
          if (filter.excluded(child)) continue;
          if (filter.included !== null && !filter.included(child)) continue;
          yield { file: path.join(root, child) };
        }
      }
    } catch (error) {
      yield { unreadable: folder, message: error.message };
    }
  }
}

module.exports = { walk_folder };
