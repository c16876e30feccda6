'use strict';
// Shrinks an input while the same disagreement stays (see signatureOf): first whole
// runs of lines, halving the run, then bracketed spans, single tokens, long
// names and runs of spaces and line breaks. Each round tries every candidate of one size in one batch and
// keeps the smallest that still disagrees. Batches are compared by `compare`
// (a ComparePool's), a candidate it gets no verdict on counts as one that
// does not disagree.

const { tokenSpans } = require('./tokens');

function lineCandidates(source, run) {
  const lines = source.split('\n');
  const out = [];
  for (let at = 0; at + run <= lines.length; at += run) out.push([...lines.slice(0, at), ...lines.slice(at + run)].join('\n'));
  return out;
}

function tokenCandidates(source) {
  const out = [];
  for (const { start, end } of tokenSpans(source)) out.push(source.slice(0, start) + source.slice(end));
  return out;
}

// Every bracketed span removed, and every bracket emptied, so that the shrink
// can take out whole calls, blocks and lists, which single tokens cannot do
// without leaving the brackets unbalanced.
function bracketCandidates(source) {
  const pairs = { ')': '(', ']': '[', '}': '{' };
  const open = [];
  const out = [];
  for (const { start, end } of tokenSpans(source)) {
    const text = source.slice(start, end);
    if (text === '(' || text === '[' || text === '{') open.push({ text, start, end });
    else if (pairs[text] && open.length > 0 && open[open.length - 1].text === pairs[text]) {
      const opening = open.pop();
      out.push(source.slice(0, opening.start) + source.slice(end));
      if (start > opening.end) out.push(source.slice(0, opening.end) + source.slice(start));
    }
  }
  return out;
}

// Every word longer than one letter replaced by `x`, so that a family of
// inputs that differ only in a name shrinks to one.
function nameCandidates(source) {
  const out = [];
  for (const { start, end } of tokenSpans(source)) {
    if (end - start > 1 && /^[A-Za-z_$][\w$]*$/.test(source.slice(start, end))) out.push(`${source.slice(0, start)}x${source.slice(end)}`);
  }
  return out;
}

function spaceCandidates(source) {
  const out = [];
  const trimmed = source.replace(/^\s+|\s+$/g, '');
  if (trimmed !== source) out.push(trimmed);
  const collapsed = source.replace(/[ \t]+/g, ' ').replace(/ ?\n ?/g, '\n').replace(/\n+/g, '\n');
  if (collapsed !== source) out.push(collapsed);
  for (const match of source.matchAll(/\s+/g)) {
    const before = source.slice(0, match.index);
    const after = source.slice(match.index + match[0].length);
    if (match[0] !== ' ' && !match[0].includes('\n')) out.push(`${before} ${after}`);
    if (match[0].includes('\n') && match[0] !== '\n') out.push(`${before}\n${after}`);
    out.push(before + after);
  }
  return out;
}

// What a shrink must keep: the kind of disagreement and, for acceptance, the
// rejecting side's first message, so that the input does not drift to
// another fault of the same kind.
function signatureOf(result) {
  const message = (text) => text.replace(/;.*/, '').replace(/\(at -?\d+\)|\(\d+:\d+\)/g, '');
  if (result.kind === 'we accept, the oracle rejects') return `${result.kind}\0${message(result.oracle)}`;
  if (result.kind === 'we reject, the oracle accepts') return `${result.kind}\0${message(result.ours)}`;
  return result.kind;
}

const isDisagreement = (result) => Boolean(result?.kind);

async function smallestStillDisagreeing(compare, name, signature, candidates, budget) {
  const unique = [...new Set(candidates)].sort((a, b) => a.length - b.length).slice(0, 400);
  if (unique.length === 0) return null;
  budget.batches++;
  const results = await compare(unique.map((source) => ({ name, source })));
  const index = results.findIndex((result) => isDisagreement(result) && signatureOf(result) === signature);
  return index < 0 ? null : unique[index];
}

// → the smallest source found that disagrees as `result` does, and the finding on it.
// A batch of a large corpus file's candidates is one TypeScript program of up
// to 400 copies of it, which can take seconds: a timed run gives each shrink
// `milliseconds`, so that one such file does not hold up the run.
async function shrink(name, source, result, { compare, maxBatches = 200, milliseconds = Infinity }) {
  const signature = signatureOf(result);
  const budget = { batches: 0 };
  const deadline = Date.now() + milliseconds;
  let current = source;
  const step = async (candidates) => {
    if (budget.batches >= maxBatches || Date.now() > deadline) return false;
    const smaller = await smallestStillDisagreeing(compare, name, signature, candidates.filter((c) => c.length < current.length), budget);
    if (smaller === null) return false;
    current = smaller;
    return true;
  };
  for (let run = Math.max(1, current.split('\n').length >> 1); run >= 1; run >>= 1) {
    while (await step(lineCandidates(current, run)));
  }
  let changed = true;
  while (changed) {
    changed = false;
    while (await step(bracketCandidates(current))) changed = true;
    while (await step(tokenCandidates(current))) changed = true;
    while (await step(nameCandidates(current))) changed = true;
    while (await step(spaceCandidates(current))) changed = true;
  }
  const [finding] = await compare([{ name, source: current }]);
  return { source: current, finding: isDisagreement(finding) ? finding : null };
}

module.exports = { shrink };
