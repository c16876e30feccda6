'use server';
// Server functions that only client code imports (like-button.jsx): the
// server build takes this module in because the client build reached it.
import { addLike } from './db.js';

export const like = async () => {
  return addLike();
};

export async function closeLikes() {
  throw new Error('Likes are closed for maintenance');
}
