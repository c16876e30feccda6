'use strict';
// `rsc-boundary transform`: rewrites modules for the server or the client.
// One FILE goes to standard output (or --out); several files and folders go
// under --out-dir. Everything runs in one checker process: first each module
// is validated (so a syntax error is told apart from other failures, which
// the rewrite reports only as "Panic in async function"), then all rewrites
// are sent at once and run side by side on the addon's worker threads.
// The text is exactly what reactServerAction resolves with; the binding-dump
// lines the addon prints on the way go to standard error.

const fs = require('node:fs');
const path = require('node:path');
const { CheckerPool } = require('./checker_pool');
const { is_module_file_name } = require('./module_files');
const { Failure } = require('./usage_error');
const { walk_folder } = require('./walk');

const NO_FILTER = { default_excludes: true, excluded: () => false, included: null };
const EXTENSIONS = '.js, .mjs, .cjs, .jsx, .ts, .mts, .cts or .tsx';

// Where a named file goes under --out-dir: at its path from the working
// directory, or under its own name when it lies outside it.
function out_dir_path(file) {
  const relative = path.relative('.', file);
  return relative.startsWith('..') || path.isAbsolute(relative) ? path.basename(file) : relative;
}

// Each module to rewrite: { file, file_name, out, in_out_dir } (out: a path, or
// null for standard output; in_out_dir: its folders are made as needed).
async function collect_jobs(options) {
  const jobs = [];
  for (const input of options.inputs) {
    let stat;
    try {
      stat = fs.statSync(input);
    } catch (error) {
      throw new Failure(`cannot read ${input}: ${error.message}`);
    }
    if (stat.isDirectory()) {
      if (options.out_dir === undefined) throw new Failure(`${input} is a folder: its modules go under --out-dir DIR`);
      for await (const entry of walk_folder(input, NO_FILTER)) {
        if (entry.unreadable !== undefined) throw new Failure(`cannot read the folder ${entry.unreadable}: ${entry.message}`);
        const out = path.join(options.out_dir, path.relative(input, entry.file));
        jobs.push({ file: entry.file, file_name: entry.file, out, in_out_dir: true });
      }
      continue;
    }
    const file_name = options.file_name ?? input;
    if (!is_module_file_name(file_name)) throw new Failure(`${file_name} has no JavaScript or TypeScript extension (expected ${EXTENSIONS})`);
    try {
      fs.accessSync(input, fs.constants.R_OK);
    } catch (error) {
      throw new Failure(`cannot read ${input}: ${error.message}`);
    }
    const out = options.out_dir !== undefined ? path.join(options.out_dir, out_dir_path(input)) : (options.out ?? null);
    jobs.push({ file: input, file_name, out, in_out_dir: options.out_dir !== undefined });
  }
  // Two inputs must never overwrite each other's result.
  const writers = new Map();
  for (const job of jobs) {
    if (job.out === null) continue;
    const key = path.resolve(job.out);
    if (writers.has(key)) throw new Failure(`${writers.get(key)} and ${job.file} would both be written to ${job.out}`);
    writers.set(key, job.file);
  }
  return jobs;
}

function write_result(job, code) {
  if (job.out === null) {
    process.stdout.write(code);
    return null;
  }
  try {
    if (job.in_out_dir) fs.mkdirSync(path.dirname(job.out), { recursive: true });
    fs.writeFileSync(job.out, code);
    return null;
  } catch (error) {
    return `cannot write ${job.out}: ${error.message}`;
  }
}

async function transform(options) {
  const jobs = await collect_jobs(options);
  const request = (kind, job) => ({ kind, file: job.file, fileName: job.file_name, isServer: options.is_server });
  const pool = new CheckerPool(1);
  let checked;
  let rewritten;
  try {
    checked = await Promise.all(jobs.map((job) => pool.send(request('validate', job))));
    const valid = jobs.filter((job, i) => checked[i].result !== undefined);
    rewritten = new Map();
    const answers = await Promise.all(valid.map((job) => pool.send(request('rewrite', job))));
    valid.forEach((job, i) => rewritten.set(job, answers[i]));
  } finally {
    pool.close();
  }

  let status = 0;
  const fail = (code, message) => {
    process.stderr.write(`rsc-boundary: ${message}\n`);
    status = Math.max(status, code);
  };
  jobs.forEach((job, i) => {
    const check = checked[i];
    process.stderr.write(check.printed);
    if (check.syntaxError) return fail(1, `${job.file} has syntax errors`);
    if (check.unreadable !== undefined) return fail(2, `cannot read ${job.file}: ${check.unreadable}`);
    if (check.failure !== undefined) return fail(2, `${job.file} could not be validated: ${check.failure.message}`);
    const answer = rewritten.get(job);
    process.stderr.write(answer.printed);
    if (answer.failure !== undefined) return fail(2, `${job.file} could not be transformed: ${answer.failure.message}`);
    const problem = write_result(job, answer.code);
    if (problem !== null) return fail(2, problem);
    // The module is still rewritten, as the bundler would rewrite it; the exit code tells.
    if (check.rule !== undefined) fail(1, `${job.file} breaks the rule ${check.rule}`);
  });
  return status;
}

module.exports = { transform };
