'use strict';
// The record of disagreements: the committed expectations file that a run
// reads (known disagreements, each with its reason, so that only new ones
// fail), and the findings file that a run appends to for the engineer who
// fixes them.

const crypto = require('node:crypto');
const fs = require('node:fs');

// A disagreement is the same one when kind, file type and shrunk input are.
function findingKey(kind, name, source) {
  return crypto.createHash('sha1').update(`${kind}\0${name}\0${source}`).digest('hex').slice(0, 12);
}

// The committed expectations: entries {kind, name, source} for one shrunk
// input, or {kind, name, pattern} (a regular expression over the shrunk
// input) for a family that one cause explains; each with its reason and, where
// the language settles it in our favour, kept: the rule. `name` may be left
// out to match every file type, and `oracle` and `ours` (regular expressions
// searched in the oracle's answer and in ours) narrow an entry to one answer. → a lookup from a
// finding to its entry.
function readExpected(file) {
  const entries = JSON.parse(fs.readFileSync(file, 'utf8'));
  for (const entry of entries) {
    if (!entry.reason && !entry.kept) throw new Error(`${file}: an entry without a reason: ${JSON.stringify(entry)}`);
    if (entry.pattern) entry.regexp = new RegExp(`^(?:${entry.pattern})$`, 's');
    if (entry.oracle) entry.oracleRegexp = new RegExp(entry.oracle);
    if (entry.ours) entry.oursRegexp = new RegExp(entry.ours);
  }
  // An entry about the input's own text is asked before one that any input matches.
  const matchesAnything = (entry) => entry.pattern === '.*';
  const ordered = [...entries.filter((entry) => !matchesAnything(entry)), ...entries.filter(matchesAnything)];
  return (finding) =>
    ordered.find((entry) =>
      entry.kind === finding.kind && (entry.name === undefined || entry.name === finding.name) &&
      (!entry.oracleRegexp || entry.oracleRegexp.test(finding.oracle)) &&
      (!entry.oursRegexp || entry.oursRegexp.test(finding.ours)) &&
      (entry.regexp ? entry.regexp.test(finding.source) : entry.source === finding.source)) ?? null;
}

function fence(text) {
  return `\`\`\`\n${text.replace(/```/g, '`\u200b``')}\n\`\`\``;
}

const oneLine = (text) => JSON.stringify(text).slice(1, -1);

// Appends the findings whose key the file does not hold yet, grouped by the
// expectation that explains them (its reason, or KEPT and its rule), the
// smallest input of each group in full and the others one a line.
// → how many were added.
function appendFindings(file, findings, expected, runLabel) {
  const existing = fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
  const fresh = findings.filter((finding) => !existing.includes(`key ${finding.key}`));
  if (fresh.length === 0) return 0;
  const groups = new Map();
  for (const finding of fresh) {
    const entry = expected(finding);
    const title = entry ? (entry.kept ? `KEPT: ${entry.kept}` : entry.reason) : 'Not yet in tools/oracle/expected.json';
    const group = groups.get(title) ?? [];
    group.push(finding);
    groups.set(title, group);
  }
  let text = existing ? '' : `# Oracle findings

Disagreements between our parser and printer and TypeScript 5.9 / @babel/parser 7, found by \`npm run oracle\`
(tools/oracle), each shrunk to a small input that keeps it. They are grouped by the cause that
tools/oracle/expected.json gives; a group marked KEPT is one the language settles in our favour (the rule is
given), every other group is a fault of ours to fix. The key names one finding across runs.
`;
  text += `\n## ${runLabel}\n`;
  for (const [title, group] of [...groups].sort((a, b) => b[1].length - a[1].length)) {
    group.sort((a, b) => a.source.length - b.source.length);
    const [first, ...others] = group;
    const seen = group.reduce((sum, finding) => sum + finding.count, 0);
    text += `\n### ${title}\n\n${first.kind}; ${group.length} distinct input(s), seen ${seen} time(s).\n\n`;
    text += `${fence(first.source)}\n\n- file: ${first.name} (key ${first.key}, from ${first.origin})\n- ours: ${first.ours}\n- oracle: ${first.oracle}\n`;
    if (first.detail) text += `- ${first.detail}\n`;
    if (others.length > 0) text += '\nThe others:\n\n';
    for (const finding of others) {
      text += `- \`${oneLine(finding.source).slice(0, 160)}\` (${finding.name}, key ${finding.key}): ours ${finding.ours.slice(0, 120)}; oracle ${finding.oracle.slice(0, 120)}\n`;
    }
  }
  fs.appendFileSync(file, text);
  return fresh.length;
}

module.exports = { findingKey, readExpected, appendFindings };
