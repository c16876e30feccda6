'use strict';
// `rsc-boundary transform`: rewrites one module for the server or the client
// and prints it, or writes it to --out. The module text is exactly what
// reactServerAction resolves with; the binding-dump lines that the addon
// prints on the way go to standard error, so standard output holds only code.

const fs = require('node:fs');
const { CheckerPool } = require('./checker_pool');
const { is_module_file_name } = require('./module_files');
const { UsageError } = require('./usage_error');

async function transform(options) {
  const { file, file_name, is_server, out } = options;
  if (!is_module_file_name(file_name)) {
    throw new UsageError(`${file_name} has no JavaScript or TypeScript extension (expected .js, .mjs, .cjs, .jsx, .ts, .mts, .cts or .tsx)`);
  }
  try {
    if (!fs.statSync(file).isFile()) throw new Error('not a file');
    fs.accessSync(file, fs.constants.R_OK);
  } catch (error) {
    throw new UsageError(`cannot read ${file}: ${error.message}`);
  }

  const pool = new CheckerPool(1);
  let answer;
  try {
    answer = await pool.send({ kind: 'transform', file, fileName: file_name, isServer: is_server });
  } finally {
    pool.close();
  }
  process.stderr.write(answer.printed);
  if (answer.syntaxError) {
    process.stderr.write(`rsc-boundary: ${file} has syntax errors\n`);
    return 1;
  }
  if (answer.unreadable !== undefined) throw new UsageError(`cannot read ${file}: ${answer.unreadable}`);
  if (answer.failure !== undefined) {
    process.stderr.write(`rsc-boundary: ${file} could not be transformed: ${answer.failure.message}\n`);
    return 2;
  }
  if (out !== undefined) {
    try {
      fs.writeFileSync(out, answer.code);
    } catch (error) {
      throw new UsageError(`cannot write ${out}: ${error.message}`);
    }
  } else {
    process.stdout.write(answer.code);
  }
  if (answer.rule !== undefined) {
    // The module is still rewritten, as the bundler would rewrite it; the exit code tells.
    process.stderr.write(`rsc-boundary: ${file} breaks the rule ${answer.rule}\n`);
    return 1;
  }
  return 0;
}

module.exports = { transform };
