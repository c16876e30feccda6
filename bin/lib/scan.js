'use strict';
// `rsc-boundary scan`: finds the modules under the given paths, validates each
// in a pool of checker processes, and reports what it found.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { CheckerPool } = require('./checker_pool');
const { glob_matcher } = require('./glob');
const { is_module_file_name } = require('./module_files');
const { Progress } = require('./progress');
const { render_text, render_json } = require('./scan_report');
const { UsageError, Failure } = require('./usage_error');
const { walk_folder } = require('./walk');

// What the user named: each must exist; a file must have a module extension.
function check_roots(paths) {
  return paths.map((given) => {
    let stat;
    try {
      stat = fs.statSync(given);
    } catch (error) {
      throw new Failure(`cannot read ${given}: ${error.message}`);
    }
    if (stat.isDirectory()) return { folder: given };
    if (!is_module_file_name(given)) {
      throw new Failure(`${given} is not a JavaScript or TypeScript module (expected .js, .mjs, .cjs, .jsx, .ts, .mts, .cts or .tsx)`);
    }
    return { file: given };
  });
}

function usable_globs(patterns) {
  try {
    return glob_matcher(patterns);
  } catch (error) {
    throw new UsageError(error.message);
  }
}

async function* module_files(roots, filter) {
  const seen = new Set();  // a file named twice, or under two named folders, is checked once
  for (const root of roots) {
    const entries = root.file !== undefined ? [{ file: root.file }] : walk_folder(root.folder, filter);
    for await (const entry of entries) {
      if (entry.file !== undefined) {
        const key = path.resolve(entry.file);
        if (seen.has(key)) continue;
        seen.add(key);
      }
      yield entry;
    }
  }
}

function empty_summary() {
  return {
    found: 0,  // module files found, whatever became of them
    modules: [],  // { file, fileType, isServerAction, definesServerActions, rule?, imports }
    violations: [],  // { file, rule, line, column, function, message }
    syntaxErrors: [],  // { file, report }
    failures: [],  // { file, message }
  };
}

// A module defines server actions when it is a "use server" module or has a
// function of its own marked "use server".
function defines_server_actions(directives) {
  if (directives === undefined) return false;
  return directives.moduleDirectives.some(({ value }) => value === 'use server') || directives.serverFunctions.length > 0;
}

// Each place where the module breaks its rule: the functions concerned, or
// the markers that disagree. Without a place found, one entry with nulls.
function violations_of(file, rule, directives) {
  const at = (line, column, name, message) => ({ file, rule, line, column, function: name, message });
  const found = [];
  if (rule === 'ServerActionMustBeAsync') {
    for (const fn of directives.serverFunctions) {
      if (fn.async) continue;
      const what = fn.name === null ? 'an unnamed function' : `function ${fn.name}`;
      found.push(at(fn.line, fn.column, fn.name, `${what} is marked "use server" but is not async`));
    }
  } else if (rule === 'CannotUseBothClientAndServer') {
    const markers = [
      ...directives.moduleDirectives.filter(({ value }) => value === 'use client' || value === 'use server')
        .map(({ value, line, column }) => ({ side: value === 'use client' ? 'client' : 'server', what: `"${value}"`, line, column })),
      ...directives.markerImports.map(({ specifier, line, column }) =>
        ({ side: specifier === 'client-only' ? 'client' : 'server', what: `the import of "${specifier}"`, line, column })),
    ].sort((a, b) => a.line - b.line || a.column - b.column);
    const client = markers.find(({ side }) => side === 'client');
    const server = markers.find(({ side }) => side === 'server');
    if (client !== undefined && server !== undefined) {
      const later = markers.indexOf(client) > markers.indexOf(server) ? client : server;
      found.push(at(later.line, later.column, null,
        `${client.what} at ${client.line}:${client.column} marks it as client code, ${server.what} at ${server.line}:${server.column} as server code`));
    }
  }
  return found.length > 0 ? found : [at(null, null, null, null)];
}

function record(summary, file, answer) {
  if (answer.result !== undefined) {
    const { fileType, isServerAction, imports } = answer.result;
    const module = {
      file,
      fileType,
      isServerAction,
      definesServerActions: defines_server_actions(answer.directives),
      imports: imports.map((entry) => entry.name),
    };
    if (answer.rule !== undefined) {
      module.rule = answer.rule;
      summary.violations.push(...violations_of(file, answer.rule, answer.directives));
    }
    summary.modules.push(module);
  } else if (answer.syntaxError) {
    summary.syntaxErrors.push({ file, report: answer.printed });
  } else if (answer.unreadable !== undefined) {
    summary.failures.push({ file, message: `cannot read: ${answer.unreadable}` });
  } else {
    summary.failures.push({ file, message: answer.failure.message });
  }
}

function by_file(a, b) {
  return a.file < b.file ? -1 : a.file > b.file ? 1 : 0;
}

async function scan(options) {
  const roots = check_roots(options.paths.length > 0 ? options.paths : ['.']);
  const filter = {
    default_excludes: options.default_excludes,
    excluded: usable_globs(options.exclude),
    included: options.include.length > 0 ? usable_globs(options.include) : null,
  };
  const show_progress = !options.json && process.stdout.isTTY && process.stderr.isTTY;
  const progress = show_progress ? new Progress(process.stderr) : null;

  const pool = new CheckerPool(options.jobs ?? Math.max(1, Math.min(os.availableParallelism(), 16)));
  const summary = empty_summary();
  const pending = [];
  let checked = 0;
  let walk_done = false;
  try {
    for await (const entry of module_files(roots, filter)) {
      if (entry.unreadable !== undefined) {
        summary.failures.push({ file: entry.unreadable, message: `cannot read the folder: ${entry.message}` });
        continue;
      }
      summary.found++;
      await pool.ready();
      const request = { kind: 'validate', file: entry.file, fileName: entry.file, isServer: options.is_server };
      pending.push(
        pool.send(request).then((answer) => {
          record(summary, entry.file, answer);
          checked++;
          progress?.update(checked, summary.found, walk_done);
        }),
      );
      // Keep the list of promises short on huge trees.
      if (pending.length >= 4096) pending.splice(0, pending.length, Promise.all(pending));
    }
    walk_done = true;
    await Promise.all(pending);
  } finally {
    pool.close();
    progress?.clear();
  }

  summary.modules.sort(by_file);
  summary.violations.sort((a, b) => by_file(a, b) || (a.line ?? 0) - (b.line ?? 0) || (a.column ?? 0) - (b.column ?? 0));
  summary.syntaxErrors.sort(by_file);
  summary.failures.sort(by_file);
  process.stdout.write(options.json ? render_json(summary) : render_text(summary));
  if (summary.failures.length > 0) return 2;
  if (summary.syntaxErrors.length > 0 || summary.modules.some((module) => module.rule !== undefined)) return 1;
  return 0;
}

module.exports = { scan };
