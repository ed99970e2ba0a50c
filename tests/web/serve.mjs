// make serve: the web build on this machine's network, for a phone on the same network.
//   node tests/web/serve.mjs --site DIR [--port N]
import os from 'node:os';
import { startServer } from './server.mjs';

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const site = arg('--site', 'build-web/web/site');
const port = Number(arg('--port', '8080'));
await startServer({ root: site, host: '0.0.0.0', port });
console.log(`Serving ${site}. Open one of these on a phone on the same network:`);
for (const list of Object.values(os.networkInterfaces()))
  for (const a of list || []) if (a.family === 'IPv4') console.log(`  http://${a.address}:${port}/`);
console.log('Ctrl+C stops.');
