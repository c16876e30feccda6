#!/usr/bin/env node
'use strict';
// Command line of rsc-boundary: `scan` checks the modules of a tree, `transform`
// rewrites one module. Exit codes: 0 clean, 1 a rule violation or a syntax
// error, 2 wrong usage, an unreadable path or an unknown extension.

const { parseArgs } = require('node:util');
const { scan } = require('./lib/scan');
const { transform } = require('./lib/transform');
const { UsageError } = require('./lib/usage_error');
const { version } = require('../package.json');

const HELP = `Usage: rsc-boundary <command> [options]

Commands:
  scan [paths...]      Validate every JavaScript and TypeScript module under the
                       given folders and files (default: the current folder) and
                       report client, server and isomorphic modules, server-action
                       modules, rule violations and syntax errors.
  transform FILE       Print FILE rewritten for one side of the client/server
                       boundary, exactly as reactServerAction returns it.

Options of scan:
  --json                   Print the report as JSON (nothing else goes to standard output)
  --include GLOB           Check only files matching GLOB (repeatable)
  --exclude GLOB           Skip files and folders matching GLOB (repeatable)
  --no-default-excludes    Also walk node_modules and folders whose name starts with '.'
  --client                 Validate as for a client build (default: as for a server build)
  --jobs N                 Number of checker processes (default: one per processor, at most 16)

Options of transform:
  --server | --client      Which side to rewrite for (one of them is required)
  --file-name NAME         File name that chooses the language and the module id (default: FILE)
  --out OUT                Write the result to OUT instead of standard output

  -h, --help               Show this help
  -v, --version            Show the version

Globs are matched against paths relative to the scanned folder; a glob without
'/' is matched against the last path component. Exit codes: 0 clean, 1 a rule
violation or a syntax error, 2 wrong usage, an unreadable path or an unknown
extension.
`;

function parse(args, options) {
  try {
    return parseArgs({ args, options: { ...options, help: { type: 'boolean', short: 'h' } }, allowPositionals: true, strict: true });
  } catch (error) {
    throw new UsageError(error.message);
  }
}

function scan_options(args) {
  const { values, positionals } = parse(args, {
    json: { type: 'boolean' },
    include: { type: 'string', multiple: true },
    exclude: { type: 'string', multiple: true },
    'no-default-excludes': { type: 'boolean' },
    client: { type: 'boolean' },
    jobs: { type: 'string' },
  });
  if (values.help) return null;
  let jobs;
  if (values.jobs !== undefined) {
    jobs = Number(values.jobs);
    if (!Number.isInteger(jobs) || jobs < 1) throw new UsageError(`--jobs takes a positive whole number, not ${values.jobs}`);
  }
  return {
    paths: positionals,
    json: values.json === true,
    include: values.include ?? [],
    exclude: values.exclude ?? [],
    default_excludes: values['no-default-excludes'] !== true,
    is_server: values.client !== true,
    jobs,
  };
}

function transform_options(args) {
  const { values, positionals } = parse(args, {
    server: { type: 'boolean' },
    client: { type: 'boolean' },
    'file-name': { type: 'string' },
    out: { type: 'string' },
  });
  if (values.help) return null;
  if (positionals.length !== 1) throw new UsageError('transform takes exactly one FILE');
  if (values.server === values.client) throw new UsageError('transform needs exactly one of --server and --client');
  return { file: positionals[0], file_name: values['file-name'] ?? positionals[0], is_server: values.server === true, out: values.out };
}

async function main(argv) {
  const [command, ...rest] = argv;
  if (command === undefined) {
    process.stderr.write(HELP);
    return 2;
  }
  if (command === '-h' || command === '--help' || command === 'help') {
    process.stdout.write(HELP);
    return 0;
  }
  if (command === '-v' || command === '--version') {
    process.stdout.write(`${version}\n`);
    return 0;
  }
  const commands = { scan: [scan_options, scan], transform: [transform_options, transform] };
  if (!Object.hasOwn(commands, command)) throw new UsageError(`unknown command ${JSON.stringify(command)}`);
  const [read_options, run] = commands[command];
  const options = read_options(rest);
  if (options === null) {
    process.stdout.write(HELP);
    return 0;
  }
  return run(options);
}

// A reader that goes away early (`rsc-boundary scan | head`) is no failure.
process.stdout.on('error', (error) => {
  if (error.code !== 'EPIPE') throw error;
  process.exit();
});

main(process.argv.slice(2)).then(
  (code) => {
    process.exitCode = code;
  },
  (error) => {
    // Anything unforeseen is no finding about the modules: it ends with 2, not 1.
    if (error instanceof UsageError) {
      process.stderr.write(`rsc-boundary: ${error.message}\nRun 'rsc-boundary --help' for usage.\n`);
    } else {
      process.stderr.write(`rsc-boundary: ${error.stack}\n`);
    }
    process.exitCode = 2;
  },
);
