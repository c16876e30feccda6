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

test('scan of examples/: counts, server-action modules, exit code 0', () => {
  const { status, report } = scanJson(['examples']);
  assert.equal(status, 0);
  assert.deepEqual(report.summary, {
    modules: 4, client: 1, server: 1, isomorphic: 2,
    serverActionModules: 2, violations: 0, syntaxErrors: 0, failures: 0,
  });
  assert.deepEqual(report.serverActionModules, ['examples/app/actions.ts', 'examples/app/page.tsx']);
  assert.deepEqual(
    report.modules.map((module) => [module.file, module.fileType]),
    [
      ['examples/app/actions.ts', 'Server'],
      ['examples/app/like-button.jsx', 'Client'],
      ['examples/app/page.tsx', 'Isomorphic'],
      ['examples/lib/format-date.js', 'Isomorphic'],
    ],
  );
  assert.deepEqual(report.modules[1].imports, ['react']);

  const text = run(['scan', 'examples']);
  assert.equal(text.status, 0);
  assert.equal(text.stderr, '', 'no progress line when the output is not a terminal');
  assert.match(text.stdout, /^Scanned 4 modules:\n  client      1\n  server      1\n  isomorphic  2\n/);
  assert.match(text.stdout, /Server-action modules \(2\):\n  examples\/app\/actions\.ts\n  examples\/app\/page\.tsx\n/);
  assert.match(text.stdout, /No problems found\.\n$/);
  // Scanned for a client build, an isomorphic module with async functions is no server-action module.
  assert.deepEqual(scanJson(['--client', 'examples']).report.serverActionModules, ['examples/app/actions.ts']);
});

test('examples/run.sh runs the command line over the example app', () => {
  const { status, stdout } = spawnSync('bash', [path.join(root, 'examples/run.sh')], { encoding: 'utf8' });
  assert.equal(status, 0);
  assert.match(stdout, /Scanned 4 modules/);
  assert.match(stdout, /== app\/like-button\.jsx for the server\n[^]*registerClientReference\(invalid_rsc_call, /);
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
    serverActionModules: 1, violations: 2, syntaxErrors: 1, failures: 0,
  });
  assert.deepEqual(report.violations, [
    { file: 'both.js', rule: 'CannotUseBothClientAndServer' },
    { file: 'src/not-async.ts', rule: 'ServerActionMustBeAsync' },
  ]);
  assert.equal(report.syntaxErrors.length, 1);
  assert.equal(report.syntaxErrors[0].file, 'src/broken.js');
  assert.match(report.syntaxErrors[0].report, /let x = ;/);

  const text = run(['scan', '.'], tree);
  assert.equal(text.status, 1);
  assert.match(text.stdout, /Rule violations \(2\):\n  both\.js: CannotUseBothClientAndServer\n  src\/not-async\.ts: ServerActionMustBeAsync\n/);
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

test('transform prints exactly what reactServerAction resolves with', () => {
  const files = ['app/page.tsx', 'app/actions.ts', 'app/like-button.jsx', 'lib/format-date.js'];
  const cases = files.flatMap((file) => [[file, file, true], [file, file, false]]);
  cases.push(['app/actions.ts', 'renamed/actions.ts', true]);
  const cwd = path.join(root, 'examples');
  const expected = expectedTransforms(cases, cwd);
  cases.forEach(([file, name, isServer], i) => {
    const args = ['transform', file, isServer ? '--server' : '--client'];
    if (name !== file) args.push('--file-name', name);
    const { status, stdout } = run(args, cwd);
    assert.equal(status, 0, args.join(' '));
    assert.equal(stdout, expected[i], args.join(' '));
  });

  const out = path.join(dir, 'out.ts');
  assert.equal(run(['transform', 'app/actions.ts', '--client', '--out', out], cwd).stdout, '');
  assert.equal(fs.readFileSync(out, 'utf8'), expected[3]);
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

test('wrong usage, unreadable paths and unknown extensions exit with 2', () => {
  const tree = writeTree(path.join(dir, 'usage'), { 'a.js': 'export {};\n', 'notes.txt': 'x\n' });
  const cases = [
    { args: [], message: /Usage: rsc-boundary/ },
    { args: ['lint'], message: /unknown command "lint"/ },
    { args: ['scan', '--bogus'], message: /--bogus/ },
    { args: ['scan', 'missing'], message: /cannot read missing: ENOENT/ },
    { args: ['scan', 'notes.txt'], message: /notes\.txt is not a JavaScript or TypeScript module/ },
    { args: ['scan', '--jobs', '0'], message: /--jobs takes a positive whole number/ },
    { args: ['scan', '--exclude', '{a,b'], message: /unclosed '\{' in the pattern "\{a,b"/ },
    { args: ['transform', 'a.js'], message: /exactly one of --server and --client/ },
    { args: ['transform', 'a.js', '--server', '--client'], message: /exactly one of --server and --client/ },
    { args: ['transform', '--server'], message: /exactly one FILE/ },
    { args: ['transform', 'missing.js', '--server'], message: /cannot read missing\.js/ },
    { args: ['transform', 'notes.txt', '--server'], message: /notes\.txt has no JavaScript or TypeScript extension/ },
    { args: ['transform', 'a.js', '--server', '--file-name', 'a.json'], message: /a\.json has no JavaScript/ },
    { args: ['transform', 'a.js', '--client', '--out', path.join(tree, 'no/such/dir/out.js')], message: /cannot write/ },
  ];
  for (const { args, message } of cases) {
    const { status, stdout, stderr } = run(args, tree);
    assert.equal(status, 2, args.join(' '));
    assert.equal(stdout, '', args.join(' '));
    assert.match(stderr, message, args.join(' '));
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
