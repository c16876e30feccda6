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
// out to match every file type, and `oracle` (a regular expression searched in
// the oracle's answer) narrows an entry to one answer. → a lookup from a
// finding to its entry.
function readExpected(file) {
  const entries = JSON.parse(fs.readFileSync(file, 'utf8'));
  for (const entry of entries) {
    if (!entry.reason && !entry.kept) throw new Error(`${file}: an entry without a reason: ${JSON.stringify(entry)}`);
    if (entry.pattern) entry.regexp = new RegExp(`^(?:${entry.pattern})$`, 's');
    if (entry.oracle) entry.oracleRegexp = new RegExp(entry.oracle);
  }
  return (finding) =>
    entries.find((entry) =>
      entry.kind === finding.kind && (entry.name === undefined || entry.name === finding.name) &&
      (!entry.oracleRegexp || entry.oracleRegexp.test(finding.oracle)) &&
      (entry.regexp ? entry.regexp.test(finding.source) : entry.source === finding.source)) ?? null;
}

function fence(text) {
  return `\`\`\`\n${text.replace(/```/g, '`\u200b``')}\n\`\`\``;
}

// Appends the findings whose key the file does not hold yet; → how many.
function appendFindings(file, findings, expected) {
  const existing = fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
  let text = existing ? '' : '# Oracle findings\n\nDisagreements between our parser+printer and TypeScript 5.9 / @babel/parser 7, found by\n`npm run oracle` (tools/oracle), each shrunk to the smallest input that keeps it. Entries marked\nKEPT are ones where the language settles it in our favour; the key names a finding across runs.\n';
  let added = 0;
  for (const finding of findings) {
    if (existing.includes(`key ${finding.key}`)) continue;
    const entry = expected(finding);
    text += `\n## ${finding.kind}: \`${JSON.stringify(finding.source).slice(1, -1).slice(0, 80)}\` (${finding.name})\n\n`;
    text += `key ${finding.key}, seen ${finding.count} time(s), first from ${finding.origin}\n\n`;
    text += `${fence(finding.source)}\n\n- ours: ${finding.ours}\n- oracle: ${finding.oracle}\n`;
    if (finding.detail) text += `- ${finding.detail}\n`;
    if (entry?.kept) text += `- KEPT: ${entry.kept}\n`;
    else if (entry?.reason) text += `- note: ${entry.reason}\n`;
    added++;
  }
  if (added > 0) fs.appendFileSync(file, text);
  return added;
}

module.exports = { findingKey, readExpected, appendFindings };
