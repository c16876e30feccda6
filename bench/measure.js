'use strict';
// The measuring process (started by run.js). Every contender runs in this one
// process, one call at a time, interleaved round by round so that a slow phase
// of the machine hurts all of them alike; warm-up calls are not counted and
// each figure is the median of its calls. The report goes to file descriptor 3:
// standard output is where reactServerAction writes its binding dump.

const fs = require('node:fs');
const { spawnSync } = require('node:child_process');
const os = require('node:os');
const { load_tools, load_addon, load_compiler } = require('./tools');
const { load_single_inputs, load_batch_files } = require('./inputs');
const { median, now_ms, mb_per_s, format_ms, format_rate, format_bytes } = require('./stats');

const addon_path = process.argv[2];
const quick = process.argv.includes('--quick');

// Time spent on one tool and input before its samples are enough.
const budget_ms = quick ? 300 : 2000;
const min_samples = quick ? 3 : 7;
const max_samples = quick ? 50 : 400;
const batch_rounds = quick ? 3 : 7;

const report_lines = [];
function report(line = '') {
  report_lines.push(line);
}
function progress(text) {
  process.stderr.write(`${text}\n`);
}

async function time_call(tool, input) {
  const start = now_ms();
  let result = tool.run(input.code, input.name, input.path);
  if (result && typeof result.then === 'function') result = await result;
  const elapsed = now_ms() - start;
  if (tool.release) tool.release(result);
  return elapsed;
}

// Interleaved rounds over the tools of one group on one input.
async function time_group(group, input) {
  const names = Object.keys(group);
  const warm_up = input.bytes > 1e6 ? 1 : 5;
  for (let i = 0; i < warm_up; ++i) for (const name of names) await time_call(group[name], input);

  const samples = Object.fromEntries(names.map((name) => [name, []]));
  const spent = Object.fromEntries(names.map((name) => [name, 0]));
  const done = (name) =>
    samples[name].length >= max_samples || (samples[name].length >= min_samples && spent[name] >= budget_ms);
  for (let round = 0; !names.every(done); ++round) {
    // Rotate the order so no tool always runs right after the same neighbour.
    for (let k = 0; k < names.length; ++k) {
      const name = names[(round + k) % names.length];
      if (done(name)) continue;
      const elapsed = await time_call(group[name], input);
      samples[name].push(elapsed);
      spent[name] += elapsed;
    }
  }
  return Object.fromEntries(names.map((name) => [name, median(samples[name])]));
}

function fastest_peer(group, medians) {
  let best = null;
  for (const [name, ms] of Object.entries(medians)) {
    if (group[name].ours) continue;
    if (!best || ms < best.ms) best = { name, ms };
  }
  return best;
}

const target_results = [];
function check_target(text, ratio, limit) {
  target_results.push({ text, ratio, limit, met: ratio <= limit });
}

async function bench_single(tools, inputs) {
  for (const [title, group_name] of [
    ['Parse only', 'parse'],
    ['Transform (parse + print), one file per call', 'transform'],
    ['Compiler: transformSync, one file per call (server build, no source map)', 'compile'],
    ['Compiler with source maps: transformSync, one file per call', 'compile_map'],
  ]) {
    const group = tools[group_name];
    report(`### ${title}`);
    report();
    report('| input | size | tool | ms per call | MB/s | ratio to fastest peer |');
    report('|---|---:|---|---:|---:|---:|');
    for (const input of inputs) {
      progress(`${group_name}: ${input.label}`);
      const medians = await time_group(group, input);
      const best = fastest_peer(group, medians);
      for (const [name, ms] of Object.entries(medians)) {
        const ratio = group[name].ours ? `${(ms / best.ms).toFixed(2)} (${best.name})` : '';
        report(
          `| ${input.label} | ${format_bytes(input.bytes)} | ${name} | ${format_ms(ms)} | ` +
            `${format_rate(mb_per_s(input.bytes, ms))} | ${ratio} |`,
        );
      }
      if (group_name === 'parse') {
        check_target(`validate / oxc-parser, ${input.label}`, medians.validate / medians['oxc-parser (lazy)'], 1.0);
      } else if (group_name === 'compile') {
        check_target(`transformSync / oxc-transform, ${input.label}`, medians.transformSync / medians['oxc-transform'], 0.5);
      } else if (group_name === 'compile_map') {
        check_target(
          `transformSync / oxc-transform, source maps, ${input.label}`,
          medians['transformSync (map)'] / medians['oxc-transform (map)'],
          0.5,
        );
      } else {
        const ours = medians.reactServerAction;
        check_target(`reactServerAction / oxc-transform, ${input.label}`, ours / medians['oxc-transform'], 1.0);
        check_target(`reactServerAction / @swc/core, ${input.label}`, ours / medians['@swc/core'], 0.3);
        check_target(`reactServerAction / Babel, ${input.label}`, ours / medians['babel parse+generate'], 0.05);
      }
    }
    report();
  }
}

// Keeps the files that every contender accepts, so that each one does the same work.
async function accepted_by_all(tools, files) {
  const kept = [];
  for (const file of files) {
    try {
      tools.parse.validate.run(file.code, file.name);
      tools.compile.transformSync.run(file.code, file.name);
      for (const [name, tool] of Object.entries(tools.transform)) {
        if (!tools.transform[name].ours && name !== 'babel parse+generate') tool.run(file.code, file.name);
      }
      kept.push(file);
    } catch {
      // left out
    }
  }
  return kept;
}

async function bench_batch(tools, all_files) {
  const files = await accepted_by_all(tools, all_files);
  const bytes = files.reduce((sum, file) => sum + file.bytes, 0);
  const names = Object.keys(tools.batch);
  const wall = Object.fromEntries(names.map((name) => [name, []]));
  const cores = Object.fromEntries(names.map((name) => [name, []]));
  for (let round = -1; round < batch_rounds; ++round) {
    progress(`many files: round ${round + 1} of ${batch_rounds}${round < 0 ? ' (warm-up)' : ''}`);
    for (let k = 0; k < names.length; ++k) {
      const name = names[(round + 1 + k) % names.length];
      const cpu_before = process.cpuUsage();
      const start = now_ms();
      await Promise.all(files.map((file) => tools.batch[name].run(file)));
      const elapsed = now_ms() - start;
      const cpu = process.cpuUsage(cpu_before);
      if (round < 0) continue;
      wall[name].push(elapsed);
      cores[name].push((cpu.user + cpu.system) / 1e3 / elapsed);
    }
  }
  report(`### Many files at once (Promise.all over ${files.length} files, ${format_bytes(bytes)})`);
  report();
  report(`Left out: ${all_files.length - files.length} files that some contender rejects.`);
  report();
  report('| tool | ms per batch | files/s | MB/s | cores busy | ratio to fastest peer (time) |');
  report('|---|---:|---:|---:|---:|---:|');
  const medians = Object.fromEntries(names.map((name) => [name, median(wall[name])]));
  const best = fastest_peer(tools.batch, medians);
  for (const name of names) {
    const ms = medians[name];
    const busy = name === 'esbuild' ? 'n/a (own process)' : median(cores[name]).toFixed(1);
    const ratio = tools.batch[name].ours ? `${(ms / best.ms).toFixed(2)} (${best.name})` : '';
    report(
      `| ${name} | ${format_ms(ms)} | ${Math.round(files.length / (ms / 1e3))} | ` +
        `${format_rate(mb_per_s(bytes, ms))} | ${busy} | ${ratio} |`,
    );
    if (!tools.batch[name].ours) {
      check_target(`many files: reactServerAction / ${name}`, medians.reactServerAction / ms, 1.0);
      check_target(`many files: transform (compiler) / ${name}`, medians['transform (compiler)'] / ms, 1.0);
    }
  }
  report();
}

// Peak memory of one call, each in a fresh process so that no earlier peak hides it.
function bench_memory(inputs) {
  report('### Peak memory growth of one call on the large inputs (fresh process per row)');
  report();
  report('Growth of the resident high-water mark over the resident size just before the call.');
  report();
  report('| input | size | tool | peak growth | growth / input size |');
  report('|---|---:|---|---:|---:|');
  for (let index = 0; index < inputs.length; ++index) {
    if (inputs[index].bytes < 1e6) continue;
    for (const [group, name] of [
      ['parse', 'validate'],
      ['parse', 'oxc-parser (lazy)'],
      ['transform', 'reactServerAction'],
      ['transform', 'oxc-transform'],
      ['transform', '@swc/core'],
      ['compile', 'transformSync'],
      ['compile_map', 'transformSync (map)'],
      ['compile_map', 'oxc-transform (map)'],
    ]) {
      progress(`memory: ${inputs[index].label}, ${name}`);
      const probe = spawnSync(
        process.execPath,
        ['--expose-gc', `${__dirname}/memory_probe.js`, addon_path, 'once', group, name, String(index)],
        { stdio: ['ignore', 'ignore', 'inherit', 'pipe'], encoding: 'utf8' },
      );
      const { growth } = JSON.parse(probe.output[3]);
      const ratio = growth / inputs[index].bytes;
      report(
        `| ${inputs[index].label} | ${format_bytes(inputs[index].bytes)} | ${name} | ` +
          `${format_bytes(growth)} | ${ratio.toFixed(2)} |`,
      );
      if (group === 'transform' && name === 'reactServerAction') {
        check_target(`peak growth / input size, ${inputs[index].label}`, ratio, 3.0);
      }
      if (group === 'compile' && name === 'transformSync') {
        check_target(`transformSync peak growth / input size, ${inputs[index].label}`, ratio, 3.0);
      }
    }
  }
  report();

  report('### Memory across 1,000 repeated calls after 2,000 warm-up calls (medium TS module)');
  report();
  report('| tool | resident before | after 1,000 calls | growth |');
  report('|---|---:|---:|---:|');
  for (const [group, name] of [
    ['parse', 'validate'],
    ['transform', 'reactServerAction'],
  ]) {
    progress(`memory: 1,000 calls of ${name}`);
    const probe = spawnSync(
      process.execPath,
      ['--expose-gc', `${__dirname}/memory_probe.js`, addon_path, 'repeat', group, name, '1'],
      { stdio: ['ignore', 'ignore', 'inherit', 'pipe'], encoding: 'utf8' },
    );
    const { before, after } = JSON.parse(probe.output[3]);
    const growth = after - before;
    report(`| ${name} | ${format_bytes(before)} | ${format_bytes(after)} | ${format_bytes(growth)} |`);
    // Allocator and V8 noise stays well below a megabyte; a leak of even one
    // small tree per call would add more than that over 1,000 calls.
    check_target(`growth over 1,000 calls of ${name} (MB)`, growth / 1e6, 1.0);
  }
  report();
}

function report_targets() {
  report('### Targets');
  report();
  report('| target | measured | limit | met |');
  report('|---|---:|---:|---|');
  for (const target of target_results) {
    report(`| ${target.text} | ${target.ratio.toFixed(3)} | ${target.limit} | ${target.met ? 'yes' : 'no'} |`);
  }
  report();
}

async function main() {
  const addon = load_addon(addon_path);
  const tools = await load_tools(addon, load_compiler());
  const inputs = load_single_inputs();
  const cpu = os.cpus()[0].model.trim();
  report(`Machine: ${cpu}, ${os.cpus().length} logical processors, Node ${process.version}, ${new Date().toISOString().slice(0, 10)}.`);
  report('Single-file rows run on one thread; medians of interleaved calls after warm-up; MB = 10^6 bytes.');
  report();
  await bench_single(tools, inputs);
  await bench_batch(tools, load_batch_files());
  bench_memory(inputs);
  report_targets();
  tools.stop();
  fs.writeSync(3, `${report_lines.join('\n')}\n`);
}

main().catch((error) => {
  process.stderr.write(`${error.stack}\n`);
  process.exitCode = 1;
});
