// The app's data: an in-memory guestbook, read and written asynchronously as a
// database would be. Only server code imports this module.
const entries = [
  { id: 1, text: 'The first entry, written when the server started.' },
];
let likes = 0;

const later = () => new Promise((resolve) => setTimeout(resolve, 1));

export async function listEntries() {
  await later();
  return entries.map((entry) => ({ ...entry }));
}

export async function addEntry(text) {
  await later();
  const entry = { id: entries.length + 1, text };
  entries.push(entry);
  return entry;
}

export async function addLike() {
  await later();
  likes += 1;
  return likes;
}
