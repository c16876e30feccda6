'use strict';
// The command line: scan reports and exit codes over examples/, a fixture tree
// and corpus folders; transform output against reactServerAction's; usage errors.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const cli = path.join(root, 'bin/rsc-boundary.js');
const { corpusRoot, corpusTestOptions, assertCorpusPresent } = require('./corpus');

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-cli-'));
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));

function run(args, cwd = root) {
  const options = { cwd, encoding: 'utf8', maxBuffer: 256 * 1024 * 1024 };  // JSON reports of whole corpora
  const { status, stdout, stderr } = spawnSync(process.execPath, [cli, ...args], options);
  return { status, stdout, stderr };
}

function scanJson(args, cwd) {
  const result = run(['scan', '--json', ...args], cwd);
  return { ...result, report: JSON.parse(result.stdout) };
}

function writeTree(base, files) {
  for (const [name, content] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(base, name)), { recursive: true });
    fs.writeFileSync(path.join(base, name), content);
  }
  return base;
}

// What reactServerAction resolves with, computed in a child process so that
// its binding-dump lines stay out of this test's output.
function expectedTransforms(cases, cwd) {
  const out = path.join(dir, `expected-${process.hrtime.bigint()}.json`);
  const script = `
    const { reactServerAction } = require(${JSON.stringify(root)});
    Promise.all(${JSON.stringify(cases)}.map(([file, name, isServer]) => reactServerAction(file, name, isServer)))
      .then((codes) => require('fs').writeFileSync(${JSON.stringify(out)}, JSON.stringify(codes)));`;
  const child = spawnSync(process.execPath, ['-e', script], { cwd, stdio: ['ignore', 'ignore', 'inherit'] });
  assert.equal(child.status, 0);
  return JSON.parse(fs.readFileSync(out, 'utf8'));
}

test('scan: counts, and server-action modules are those with "use server" of their own', () => {
  // [file, content, defines server actions]
  const cases = [
    ['actions.js', '"use server";\nexport async function save() {}\n', true],
    ['page.jsx', 'export default function Page() {\n  async function act() { "use server"; }\n  return <form action={act} />;\n}\n', true],
    ['arrow.ts', 'export const act = async (id: string): Promise<void> => { "use server"; };\n', true],
    ['methods.js', 'export const api = { async save() { \'use server\'; } };\n', true],
    ['server-only.js', 'import "server-only";\nexport async function load() {}\n', false],
    ['config.mjs', 'export default async function config() { return {}; }\n', false],
    ['string.js', 'const s = "use server";\nexport async function f() { return "{ \'use server\' }"; }\n', false],
    ['comment.ts', '// "use server"\n/* { "use server" } */\nexport async function g() {}\n', false],
    ['template.js', 'export const t = `${ {} } { "use server" }`;\nexport async function h() {}\n', false],
    ['block.js', 'export async function k(a) { if (a) { "use server"; } }\n', false],
    ['later.js', 'export async function m() { f(); "use server"; }\n', false],
    ['button.jsx', '"use client";\nexport function Button() { return <button>Don\'t</button>; }\n', false],
  ];
  const tree = writeTree(path.join(dir, 'actions'), Object.fromEntries(cases.map(([file, content]) => [file, content])));
  const { status, report } = scanJson(['.'], tree);
  assert.equal(status, 0);
  const expected = cases.filter(([, , defines]) => defines).map(([file]) => file).sort();
  assert.deepEqual(report.serverActionModules, expected);
  assert.deepEqual(
    report.modules.filter((module) => module.definesServerActions).map((module) => module.file),
    expected,
  );
  assert.deepEqual(report.summary, {
    modules: cases.length, client: 1, server: 2, isomorphic: cases.length - 3,
    serverActionModules: expected.length, violations: 0, syntaxErrors: 0, failures: 0,
  });
  assert.deepEqual(report.modules.find((module) => module.file === 'server-only.js').imports, ['server-only']);

  const text = run(['scan', '.'], tree);
  assert.equal(text.status, 0);
  assert.equal(text.stderr, '', 'no progress line when the output is not a terminal');
  assert.match(text.stdout, new RegExp(`^Scanned ${cases.length} modules:\n  client      1\n  server      2\n  isomorphic  ${cases.length - 3}\n`));
  assert.ok(text.stdout.includes(`Server-action modules (${expected.length}):\n${expected.map((file) => `  ${file}\n`).join('')}`));
  assert.match(text.stdout, /No problems found\.\n$/);
});

test('scan: each violation with its file, line, column and function', () => {
  // [file, content, [line, column, function]...]
  const cases = [
    ['declaration.js', 'export function save() {\n  "use server";\n}\n', [1, 8, 'save']],
    ['method.ts', 'class Store {\n  static run(): void { "use server"; }\n}\n', [2, 3, 'run']],
    ['arrow.js', 'const go = () => {\n  "use server";\n};\n', [1, 12, 'go']],
    ['object.js', 'export const api = {\n  remove: function () { \'use server\' },\n};\n', [2, 11, 'remove']],
    ['two.js', 'function a() { "use server" }\nasync function ok() { "use server" }\nfunction b() { "use server" }\n', [1, 1, 'a'], [3, 1, 'b']],
    ['unnamed.js', 'register(function () {\n  "use server";\n});\n', [1, 10, null]],
    ['both.js', '"use client";\n"use server";\nexport const a = 1;\n', [2, 1, null]],
    ['both-import.js', '"use client";\nimport "server-only";\n', [2, 1, null]],
  ];
  const tree = writeTree(path.join(dir, 'violations'), Object.fromEntries(cases.map(([file, content]) => [file, content])));
  const { status, report } = scanJson(['.'], tree);
  assert.equal(status, 1);
  const expected = cases
    .flatMap(([file, , ...places]) => places.map(([line, column, name]) => [file, line, column, name]))
    .sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : a[1] - b[1]));
  assert.deepEqual(report.violations.map((entry) => [entry.file, entry.line, entry.column, entry.function]), expected);
  assert.equal(report.summary.violations, expected.length);
  for (const entry of report.violations) {
    assert.equal(entry.rule, entry.file.startsWith('both') ? 'CannotUseBothClientAndServer' : 'ServerActionMustBeAsync');
  }

  const text = run(['scan', '.'], tree);
  assert.match(text.stdout, /\n  declaration\.js:1:8: ServerActionMustBeAsync: function save is marked "use server" but is not async\n/);
  assert.match(text.stdout, /\n  unnamed\.js:1:10: ServerActionMustBeAsync: an unnamed function is marked "use server" but is not async\n/);
  assert.match(text.stdout, /\n  both-import\.js:2:1: CannotUseBothClientAndServer: "use client" at 1:1 marks it as client code, the import of "server-only" at 2:1 as server code\n/);
});

test('examples/run.sh runs the command line over the example app', () => {
  const { status, stdout } = spawnSync('bash', [path.join(root, 'examples/run.sh')], { encoding: 'utf8' });
  assert.equal(status, 0);
  assert.match(stdout, /Scanned 7 modules/);
  assert.match(stdout, /== app\/src\/counter\.jsx for the server\n[^]*registerClientReference\(invalid_rsc_call, /);
});

test('scan of a tree with violations and syntax errors: report, filters, exit code 1', () => {
  const tree = writeTree(path.join(dir, 'tree'), {
    'both.js': '"use client";\n"use server";\nexport const a = 1;\n',
    'src/not-async.ts': 'export function save() { "use server"; }\n',
    'src/broken.js': 'let x = ;\n',
    'src/ok.mjs': '"use server";\nexport async function act() {}\n',
    'src/ok.test.js': 'export const t = 1;\n',
    'notes.md': '# not a module\n',
    'Upper.JS': 'not a module either',
    'node_modules/dep/index.js': 'let = ;\n',
    '.cache/gen.js': 'let = ;\n',
  });
  const { status, stdout, report } = scanJson([], tree);
  assert.equal(status, 1);
  assert.ok(stdout.startsWith('{'), 'the syntax report must not reach standard output in --json mode');
  assert.deepEqual(report.summary, {
    modules: 5, client: 1, server: 1, isomorphic: 2,
    serverActionModules: 3, violations: 2, syntaxErrors: 1, failures: 0,
  });
  assert.deepEqual(report.violations.map(({ file, rule, line, column }) => [file, rule, line, column]), [
    ['both.js', 'CannotUseBothClientAndServer', 2, 1],
    ['src/not-async.ts', 'ServerActionMustBeAsync', 1, 8],
  ]);
  assert.equal(report.syntaxErrors.length, 1);
  assert.equal(report.syntaxErrors[0].file, 'src/broken.js');
  assert.match(report.syntaxErrors[0].report, /let x = ;/);

  const text = run(['scan', '.'], tree);
  assert.equal(text.status, 1);
  assert.match(text.stdout, /Rule violations \(2\):\n  both\.js:2:1: CannotUseBothClientAndServer: [^\n]*\n  src\/not-async\.ts:1:8: ServerActionMustBeAsync: function save [^\n]*\n/);
  assert.match(text.stdout, /Syntax errors \(1\):\n  src\/broken\.js\n[^]*let x = ;/);
  assert.match(text.stdout, /Found 2 rule violations, 1 syntax error\.\n$/);

  const files = (args) => scanJson(args, tree).report.modules.map((module) => module.file).concat(
    scanJson(args, tree).report.syntaxErrors.map((entry) => entry.file)).sort();
  assert.deepEqual(files(['--exclude', '*.test.js', '--exclude', 'both.js']), ['src/not-async.ts', 'src/ok.mjs', 'src/broken.js'].sort());
  assert.deepEqual(files(['--include', 'src/**/*.{mjs,ts}']), ['src/not-async.ts', 'src/ok.mjs']);
  assert.deepEqual(files(['--exclude', 'src']), ['both.js']);
  const everything = scanJson(['--no-default-excludes'], tree).report;
  assert.equal(everything.summary.modules, 7);
  assert.deepEqual(everything.syntaxErrors.map((entry) => entry.file), ['.cache/gen.js', 'node_modules/dep/index.js', 'src/broken.js']);
});

test('scan reports files it cannot check and exits with 2', () => {
  const tree = writeTree(path.join(dir, 'unreadable'), {
    'ok.js': 'export const a = 1;\n',
    'latin1.js': Buffer.from([0x2f, 0x2f, 0xe9, 0x0a]),
  });
  const { status, report } = scanJson(['.'], tree);
  assert.equal(status, 2);
  assert.deepEqual(report.failures, [{ file: 'latin1.js', message: 'cannot read: the file is not valid UTF-8' }]);
  assert.equal(report.summary.modules, 2);
});

function corpusFolder(corpus, prefix) {
  const manifest = path.join(corpusRoot, corpus, 'MANIFEST.tsv');
  const count = fs.readFileSync(manifest, 'utf8').split('\n').filter((line) => line.startsWith(prefix)).length;
  return { folder: path.join(corpusRoot, corpus, prefix), count };
}

test('scan of corpus folders: every file accounted for, syntax errors found in the rejected ones', corpusTestOptions(), () => {
  assertCorpusPresent();
  const pass = corpusFolder('test262', 'pass/parser-tests/pass/');
  const fail = corpusFolder('test262', 'fail/parser-tests/fail/');

  const accepted = scanJson([pass.folder]);
  assert.equal(accepted.report.summary.modules, pass.count);
  assert.deepEqual(accepted.report.syntaxErrors, []);
  assert.deepEqual(accepted.report.failures, []);
  assert.equal(accepted.status, accepted.report.summary.violations > 0 ? 1 : 0);

  // How many the parser rejects is the conformance runner's score; here every file must be accounted for.
  const rejected = scanJson([fail.folder]);
  const { summary } = rejected.report;
  assert.equal(rejected.status, 1);
  assert.equal(summary.modules, fail.count);
  assert.ok(summary.syntaxErrors > fail.count / 2, `${summary.syntaxErrors} of ${fail.count} rejected`);
  assert.equal(summary.client + summary.server + summary.isomorphic + summary.syntaxErrors, fail.count);
  for (const entry of rejected.report.syntaxErrors) assert.ok(entry.report.length > 0, entry.file);
});

test('scan of the real-world corpus: the modules with directives are classified by them', corpusTestOptions(), () => {
  assertCorpusPresent();
  const directives = path.join(corpusRoot, 'real-world/DIRECTIVES.tsv');
  const marked = (kind) => fs.readFileSync(directives, 'utf8').split('\n')
    .filter((line) => line.endsWith(`\tmodule:${kind}`)).map((line) => line.split('\t')[0]).sort();
  const { status, report } = scanJson(['--no-default-excludes', '.'], path.join(corpusRoot, 'real-world'));
  assert.equal(report.summary.modules, corpusFolder('real-world', 'pass/').count);
  assert.deepEqual([report.syntaxErrors, report.failures], [[], []]);
  assert.equal(status, report.summary.violations > 0 ? 1 : 0);
  const ofType = (type) => report.modules.filter((module) => module.fileType === type).map((module) => module.file);
  // Every module with a directive is classified by it; other modules may import client-only or server-only.
  assert.deepEqual(marked('use client').filter((file) => !ofType('Client').includes(file)), []);
  assert.deepEqual(marked('use server').filter((file) => !ofType('Server').includes(file)), []);
});

// A small app for the transform tests: a "use server" module, a page with an
// inline server function, a client module and a plain one.
const APP = {
  'app/actions.ts': '"use server";\nexport async function save(data: FormData): Promise<void> {}\n',
  'app/page.tsx': 'export async function subscribe(f: FormData) {\n  "use server";\n}\nexport default function Page() {\n  return <form action={subscribe} />;\n}\n',
  'app/like-button.jsx': '"use client";\nexport function Like() {\n  return <button>Like</button>;\n}\n',
  'lib/format-date.js': 'export function formatDate(d) {\n  return d.toISOString();\n}\n',
};

test('transform of one file prints exactly what reactServerAction resolves with', () => {
  const tree = writeTree(path.join(dir, 'one'), APP);
  const files = Object.keys(APP);
  const cases = files.flatMap((file) => [[file, file, true], [file, file, false]]);
  cases.push(['app/actions.ts', 'renamed/actions.ts', true]);
  const expected = expectedTransforms(cases, tree);
  cases.forEach(([file, name, isServer], i) => {
    const args = ['transform', file, isServer ? '--server' : '--client'];
    if (name !== file) args.push('--file-name', name);
    const { status, stdout } = run(args, tree);
    assert.equal(status, 0, args.join(' '));
    assert.equal(stdout, expected[i], args.join(' '));
  });

  const out = path.join(dir, 'out.ts');
  assert.equal(run(['transform', 'app/actions.ts', '--client', '--out', out], tree).stdout, '');
  assert.equal(fs.readFileSync(out, 'utf8'), expected[1]);
});

test('transform of several files and folders writes each result under --out-dir, in one process', () => {
  const tree = writeTree(path.join(dir, 'many'), { ...APP, 'app/broken.js': 'let x = ;\n', 'app/notes.md': '# no module\n' });
  fs.writeFileSync(path.join(dir, 'outside.js'), 'export const outside = 1;\n');
  // [arguments, [input file, file written under the out folder]...]
  const cases = [
    [['app', 'lib'], ['app/actions.ts', 'actions.ts'], ['app/page.tsx', 'page.tsx'], ['app/like-button.jsx', 'like-button.jsx'], ['lib/format-date.js', 'format-date.js']],
    [['.'], ...Object.keys(APP).map((file) => [file, file])],
    [['app/page.tsx', 'lib/format-date.js'], ['app/page.tsx', 'app/page.tsx'], ['lib/format-date.js', 'lib/format-date.js']],
    [['app/actions.ts', path.join(dir, 'outside.js')], ['app/actions.ts', 'app/actions.ts'], [path.join(dir, 'outside.js'), 'outside.js']],
  ];
  for (const side of ['--server', '--client']) {
    for (const [inputs, ...written] of cases) {
      const out = fs.mkdtempSync(path.join(dir, 'out-'));
      const { status, stdout, stderr } = run(['transform', ...inputs, side, '--out-dir', out], tree);
      const label = `${inputs.join(' ')} ${side}`;
      const expected = expectedTransforms(written.map(([file]) => [file, file, side === '--server']), tree);
      const broken = inputs.some((input) => input === 'app' || input === '.');
      assert.equal(status, broken ? 1 : 0, label);
      assert.equal(stdout, '', label);
      if (broken) assert.match(stderr, /app\/broken\.js has syntax errors/, label);
      const files = fs.readdirSync(out, { recursive: true }).filter((entry) => fs.statSync(path.join(out, entry)).isFile());
      assert.deepEqual(files.sort(), written.map(([, target]) => target).sort(), label);
      written.forEach(([, target], i) => assert.equal(fs.readFileSync(path.join(out, target), 'utf8'), expected[i], `${label}: ${target}`));
    }
  }
});

test('transform sends the binding dump to standard error', () => {
  const tree = writeTree(path.join(dir, 'dump'), { 'hoisted.js': 'export const act = function named(a) {\n  let b;\n};\n' });
  const [expected] = expectedTransforms([['hoisted.js', 'hoisted.js', true]], tree);
  const { status, stdout, stderr } = run(['transform', 'hoisted.js', '--server'], tree);
  assert.equal(status, 0);
  assert.equal(stdout, expected);
  assert.match(stderr, /^name: named, symbol_id: SymbolId\(\d+\)\nname: a, symbol_id: SymbolId\(\d+\)\nname: b, symbol_id: SymbolId\(\d+\)\n$/);
});

test('transform of a module with a syntax error or a rule violation exits with 1', () => {
  const tree = writeTree(path.join(dir, 'transform'), {
    'broken.js': 'let x = ;\n',
    'both.js': '"use client";\n"use server";\nexport function f() {}\n',
  });
  const broken = run(['transform', 'broken.js', '--server'], tree);
  assert.equal(broken.status, 1);
  assert.equal(broken.stdout, '');
  assert.match(broken.stderr, /let x = ;[^]*broken\.js has syntax errors/);

  const both = run(['transform', 'both.js', '--server'], tree);
  assert.equal(both.status, 1);
  assert.match(both.stdout, /^'use client';\n'use server';\n/);
  assert.match(both.stderr, /both\.js breaks the rule CannotUseBothClientAndServer/);
});

test('usage errors name the option and the valid ones and point to --help; other errors do not; both exit with 2', () => {
  const tree = writeTree(path.join(dir, 'usage'), { 'a.js': 'export {};\n', 'sub/b.js': 'export {};\n', 'b.js': 'export {};\n', 'notes.txt': 'x\n' });
  const scanOptions = '--json, --include GLOB, --exclude GLOB, --no-default-excludes, --client, --jobs N, --help';
  const transformOptions = '--server, --client, --file-name NAME, --out OUT, --out-dir DIR, --help';
  // [arguments, message, is a usage error]
  const cases = [
    [[], /Usage: rsc-boundary/, false],
    [['lint'], /unknown command "lint"; the commands are scan and transform/, true],
    [['--json', 'scan'], 'rsc-boundary has no option --json; before a command it takes --help or --version, and the commands are scan and transform', true],
    [['scan', '--bogus'], `scan has no option --bogus; its options are ${scanOptions}`, true],
    [['scan', '-x'], `scan has no option -x; its options are ${scanOptions}`, true],
    [['scan', '--server'], `scan has no option --server; its options are ${scanOptions}`, true],
    [['transform', 'a.js', '--server', '--outdir', 'x'], `transform has no option --outdir; its options are ${transformOptions}`, true],
    [['scan', '--include'], 'scan: --include needs a value (--include GLOB)', true],
    [['scan', '--json=yes'], 'scan: --json takes no value', true],
    [['scan', '--jobs', '0'], '--jobs takes a positive whole number, not 0', true],
    [['scan', '--exclude', '{a,b'], `unclosed '{' in the pattern "{a,b"`, true],
    [['transform', 'a.js'], 'transform needs exactly one of --server and --client', true],
    [['transform', 'a.js', '--server', '--client'], 'transform needs exactly one of --server and --client', true],
    [['transform', '--server'], 'transform needs a FILE (or several files and folders with --out-dir DIR)', true],
    [['transform', 'a.js', 'b.js', '--server'], 'transform of several files needs --out-dir DIR', true],
    [['transform', 'a.js', '--server', '--out', 'x.js', '--out-dir', 'o'], 'transform takes --out or --out-dir, not both', true],
    [['transform', 'a.js', 'b.js', '--server', '--out-dir', 'o', '--file-name', 'c.js'], '--file-name goes with one FILE only', true],
    [['scan', 'missing'], /^rsc-boundary: cannot read missing: ENOENT/, false],
    [['scan', 'notes.txt'], 'notes.txt is not a JavaScript or TypeScript module', false],
    [['transform', 'missing.js', '--server'], /^rsc-boundary: cannot read missing\.js: ENOENT/, false],
    [['transform', 'notes.txt', '--server'], 'notes.txt has no JavaScript or TypeScript extension', false],
    [['transform', 'a.js', '--server', '--file-name', 'a.json'], 'a.json has no JavaScript or TypeScript extension', false],
    [['transform', 'sub', '--server'], 'sub is a folder: its modules go under --out-dir DIR', false],
    [['transform', 'b.js', 'sub', '--server', '--out-dir', 'o'], /b\.js and sub\/b\.js would both be written to o\/b\.js/, false],
    [['transform', 'a.js', '--client', '--out', path.join(tree, 'no/such/dir/out.js')], /^rsc-boundary: cannot write .*out\.js: ENOENT/, false],
  ];
  for (const [args, message, usage] of cases) {
    const label = args.join(' ');
    const { status, stdout, stderr } = run(args, tree);
    assert.equal(status, 2, label);
    assert.equal(stdout, '', label);
    if (typeof message === 'string') assert.ok(stderr.includes(message), `${label}: ${stderr}`);
    else assert.match(stderr, message, label);
    if (args.length > 0) assert.equal(stderr.includes("Run 'rsc-boundary --help' for usage."), usage, `${label}: ${stderr}`);
    assert.ok(!stderr.includes('    at '), `${label}: no stack trace`);
  }
});

test('--help and --version', () => {
  const { version } = require(path.join(root, 'package.json'));
  assert.deepEqual([run(['--version']).status, run(['--version']).stdout], [0, `${version}\n`]);
  for (const args of [['--help'], ['scan', '--help'], ['transform', '-h']]) {
    const { status, stdout } = run(args);
    assert.equal(status, 0);
    assert.match(stdout, /^Usage: rsc-boundary <command>/);
  }
});
