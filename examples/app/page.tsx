// A server component: no directive, so it is isomorphic code. The inline
// server action below is the only server function; a client build replaces it
// by a call stub, a server build registers it.
import { LikeButton } from './like-button';
import { addComment, likePost } from './actions';
import { formatDate } from '../lib/format-date';

type Props = { params: { id: string } };

export async function subscribe(formData: FormData) {
  'use server';
  const email = formData.get('email');
  console.log('subscribed', email);
}

export default async function PostPage({ params }: Props) {
  const published = formatDate(new Date());
  return (
    <main>
      <h1>Post {params.id}</h1>
      <p>Published {published}</p>
      <LikeButton onLike={likePost} />
      <form action={addComment}>
        <textarea name="text" />
        <button type="submit">Comment</button>
      </form>
      <form action={subscribe}>
        <input name="email" />
      </form>
    </main>
  );
}
