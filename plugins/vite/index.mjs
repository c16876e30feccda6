// ESM entry of rsc-boundary/vite: the same plugin as index.js.
import rscBoundary from './index.js';

export default rscBoundary;
export { rscBoundary };
