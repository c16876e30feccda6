// `vite build` of the example app: the rsc, ssr and client builds in dist/vite.
import react from '@vitejs/plugin-react';
import rscBoundary from 'rsc-boundary/vite';

export default {
  plugins: [
    react(),
    rscBoundary({
      entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' },
      outDir: 'dist/vite',
    }),
  ],
};
