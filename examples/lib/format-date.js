// Isomorphic code: used on both sides, left as it is.
export function formatDate(date) {
  return date.toISOString().slice(0, 10);
}
