'use server';
// A server actions module: every export is a server function.

const comments: string[] = [];

export async function addComment(formData: FormData): Promise<void> {
  comments.push(String(formData.get('text')));
}

export const likePost = async (postId: string) => {
  return { postId, likes: comments.length };
};

export async function deletePost(postId: string) {
  comments.length = 0;
  return postId;
}
