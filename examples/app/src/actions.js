'use server';
// Server functions of the guestbook form. The page passes signGuestbook to a
// <form action>, which works with JavaScript (React calls it) and without
// (the browser posts the form and the server runs it by its id).
import { addEntry } from './db.js';

export async function signGuestbook(formData) {
  const text = String(formData.get('text') ?? '').trim();
  if (text === '') return;
  await addEntry(text.slice(0, 200));
}
