'use strict';

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function now_ms() {
  return Number(process.hrtime.bigint()) / 1e6;
}

// Megabytes are 10^6 bytes of UTF-8 source.
function mb_per_s(bytes, ms) {
  return bytes / 1e6 / (ms / 1e3);
}

function format_ms(ms) {
  if (ms >= 100) return ms.toFixed(0);
  if (ms >= 10) return ms.toFixed(1);
  if (ms >= 1) return ms.toFixed(2);
  return ms.toFixed(3);
}

function format_rate(value) {
  return value >= 100 ? value.toFixed(0) : value.toFixed(1);
}

function format_bytes(bytes) {
  if (bytes >= 1e6) return `${(bytes / 1e6).toFixed(2)} MB`;
  return `${(bytes / 1e3).toFixed(1)} kB`;
}

module.exports = { median, now_ms, mb_per_s, format_ms, format_rate, format_bytes };
