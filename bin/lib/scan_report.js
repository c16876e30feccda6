'use strict';
// The two forms of the scan report: text for people, JSON for machines.
// Both list files in code-unit order of their paths, so runs compare.

function plural(count, one, many) {
  return `${count} ${count === 1 ? one : many}`;
}

function counts(summary) {
  const of_type = (type) => summary.modules.filter((module) => module.fileType === type).length;
  return {
    modules: summary.found,
    client: of_type('Client'),
    server: of_type('Server'),
    isomorphic: of_type('Isomorphic'),
    serverActionModules: summary.modules.filter((module) => module.definesServerActions).length,
    violations: summary.violations.length,
    syntaxErrors: summary.syntaxErrors.length,
    failures: summary.failures.length,
  };
}

function render_text(summary) {
  const total = counts(summary);
  const lines = [];
  lines.push(`Scanned ${plural(total.modules, 'module', 'modules')}:`);
  lines.push(`  client      ${total.client}`);
  lines.push(`  server      ${total.server}`);
  lines.push(`  isomorphic  ${total.isomorphic}`);
  const section = (title, items, line_of) => {
    if (items.length === 0) return;
    lines.push('', `${title} (${items.length}):`);
    for (const item of items) lines.push(line_of(item));
  };
  section('Server-action modules', summary.modules.filter((module) => module.definesServerActions), (module) => `  ${module.file}`);
  section('Rule violations', summary.violations, (entry) =>
    entry.line === null ? `  ${entry.file}: ${entry.rule}` : `  ${entry.file}:${entry.line}:${entry.column}: ${entry.rule}: ${entry.message}`,
  );
  // A blank line between two reports, as validate prints them.
  section('Syntax errors', summary.syntaxErrors, (entry) =>
    `${entry === summary.syntaxErrors[0] ? '' : '\n'}  ${entry.file}\n${entry.report.replace(/\n+$/, '')}`,
  );
  section('Could not check', summary.failures, (entry) => `  ${entry.file}: ${entry.message}`);
  const problems = [];
  if (total.violations > 0) problems.push(plural(total.violations, 'rule violation', 'rule violations'));
  if (total.syntaxErrors > 0) problems.push(plural(total.syntaxErrors, 'syntax error', 'syntax errors'));
  if (total.failures > 0) problems.push(plural(total.failures, 'path not checked', 'paths not checked'));
  lines.push('', problems.length > 0 ? `Found ${problems.join(', ')}.` : 'No problems found.');
  return lines.join('\n') + '\n';
}

function render_json(summary) {
  const report = {
    summary: counts(summary),
    serverActionModules: summary.modules.filter((module) => module.definesServerActions).map((module) => module.file),
    violations: summary.violations,
    syntaxErrors: summary.syntaxErrors,
    failures: summary.failures,
    modules: summary.modules,
  };
  return JSON.stringify(report, null, 2) + '\n';
}

module.exports = { render_text, render_json };
