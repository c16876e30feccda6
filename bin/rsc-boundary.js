#!/usr/bin/env node
'use strict';
// Command line of rsc-boundary: `scan` checks the modules of a tree, `transform`
// rewrites modules. Exit codes: 0 clean, 1 a rule violation or a syntax
// error, 2 wrong usage, an unreadable path or an unknown extension.

const { parseArgs } = require('node:util');
const { scan } = require('./lib/scan');
const { transform } = require('./lib/transform');
const { UsageError, Failure } = require('./lib/usage_error');
const { version } = require('../package.json');

const HELP = `Usage: rsc-boundary <command> [options]

Commands:
  scan [paths...]      Validate every JavaScript and TypeScript module under the
                       given folders and files (default: the current folder) and
                       report client, server and isomorphic modules, the modules
                       that define server actions, rule violations and syntax errors.
  transform FILE...    Rewrite modules for one side of the client/server boundary,
                       exactly as reactServerAction returns them: one FILE to
                       standard output (or --out), several files or folders into
                       --out-dir.

Options of scan:
  --json                   Print the report as JSON (nothing else goes to standard output)
  --include GLOB           Check only files matching GLOB (repeatable)
  --exclude GLOB           Skip files and folders matching GLOB (repeatable)
  --no-default-excludes    Also walk node_modules and folders whose name starts with '.'
  --client                 Validate as for a client build (default: as for a server build)
  --jobs N                 Number of checker processes (default: one per processor, at most 16)

Options of transform:
  --server | --client      Which side to rewrite for (one of them is required)
  --file-name NAME         File name that chooses the language and the module id (default:
                           FILE; only with one FILE)
  --out OUT                Write the one FILE's result to OUT instead of standard output
  --out-dir DIR            Write each result under DIR: a folder's modules at their path
                           inside it, a named file at its path from the current folder

  -h, --help               Show this help
  -v, --version            Show the version

Globs are matched against paths relative to the scanned folder; a glob without
'/' is matched against the last path component. Exit codes: 0 clean, 1 a rule
violation or a syntax error, 2 wrong usage, an unreadable path or an unknown
extension.
`;

const HELP_OPTION = { type: 'boolean', short: 'h' };

const COMMAND_OPTIONS = {
  scan: {
    json: { type: 'boolean' },
    include: { type: 'string', multiple: true, value: 'GLOB' },
    exclude: { type: 'string', multiple: true, value: 'GLOB' },
    'no-default-excludes': { type: 'boolean' },
    client: { type: 'boolean' },
    jobs: { type: 'string', value: 'N' },
    help: HELP_OPTION,
  },
  transform: {
    server: { type: 'boolean' },
    client: { type: 'boolean' },
    'file-name': { type: 'string', value: 'NAME' },
    out: { type: 'string', value: 'OUT' },
    'out-dir': { type: 'string', value: 'DIR' },
    help: HELP_OPTION,
  },
};

function option_list(options) {
  return Object.entries(options).map(([name, { value }]) => (value === undefined ? `--${name}` : `--${name} ${value}`)).join(', ');
}

// Our own messages for what parseArgs refuses: the option as written, and the valid ones.
function check_options(command, args, options) {
  const short_names = new Map(Object.entries(options).filter(([, o]) => o.short !== undefined).map(([name, o]) => [o.short, name]));
  for (let i = 0; i < args.length; i++) {
    const arg = args[i];
    if (arg === '--') break;
    if (!arg.startsWith('-') || arg === '-') continue;
    const long = arg.startsWith('--');
    const [written, inline_value] = long ? [arg.slice(2).split('=')[0], arg.includes('=') ? arg.slice(arg.indexOf('=') + 1) : undefined] : [arg[1], undefined];
    const name = long ? written : short_names.get(written);
    if (name === undefined || !Object.hasOwn(options, name)) {
      throw new UsageError(`${command} has no option ${long ? `--${written}` : `-${written}`}; its options are ${option_list(options)}`);
    }
    const option = options[name];
    if (!long && arg.length > 2) throw new UsageError(`${command}: write -${written} on its own, not ${arg}`);
    if (option.type === 'boolean') {
      if (inline_value !== undefined) throw new UsageError(`${command}: --${name} takes no value`);
    } else if (inline_value === undefined) {
      if (i + 1 >= args.length || args[i + 1].startsWith('-')) throw new UsageError(`${command}: --${name} needs a value (--${name} ${option.value})`);
      i++;
    }
  }
}

function parse(command, args) {
  const options = COMMAND_OPTIONS[command];
  check_options(command, args, options);
  const parse_options = Object.fromEntries(Object.entries(options).map(([name, { value, ...rest }]) => [name, rest]));
  try {
    return parseArgs({ args, options: parse_options, allowPositionals: true, strict: true });
  } catch (error) {
    throw new UsageError(`${command}: ${error.message}`);
  }
}

function scan_options(args) {
  const { values, positionals } = parse('scan', args);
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
  const { values, positionals } = parse('transform', args);
  if (values.help) return null;
  if (positionals.length === 0) throw new UsageError('transform needs a FILE (or several files and folders with --out-dir DIR)');
  if (values.server === values.client) throw new UsageError('transform needs exactly one of --server and --client');
  if (values.out !== undefined && values['out-dir'] !== undefined) throw new UsageError('transform takes --out or --out-dir, not both');
  if (positionals.length > 1 && values['out-dir'] === undefined) {
    throw new UsageError('transform of several files needs --out-dir DIR (--out and standard output take one FILE)');
  }
  if (positionals.length > 1 && values['file-name'] !== undefined) throw new UsageError('--file-name goes with one FILE only');
  return {
    inputs: positionals,
    file_name: values['file-name'],
    is_server: values.server === true,
    out: values.out,
    out_dir: values['out-dir'],
  };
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
  if (command.startsWith('-')) {
    throw new UsageError(`rsc-boundary has no option ${command}; before a command it takes --help or --version, and the commands are scan and transform`);
  }
  if (!Object.hasOwn(commands, command)) {
    throw new UsageError(`unknown command ${JSON.stringify(command)}; the commands are scan and transform`);
  }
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
    } else if (error instanceof Failure) {
      process.stderr.write(`rsc-boundary: ${error.message}\n`);
    } else {
      process.stderr.write(`rsc-boundary: ${error.stack}\n`);
    }
    process.exitCode = 2;
  },
);
