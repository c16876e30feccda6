// The module through which a build reaches the modules that React loads by id
// (client components, server functions). Its text is made by
// references-loader.js from what the other builds found; this file's own text
// is never used.
