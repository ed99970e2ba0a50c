// A small static server for the web build: right MIME types, the .br or .gz copy where the browser
// takes it, no caching of the page and its script (so a new build shows at once). Tests add routes of
// their own. Loopback only unless asked.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { spawn } from 'node:child_process';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.svg': 'image/svg+xml', '.jsonl': 'application/x-ndjson', '.txt': 'text/plain; charset=utf-8',
};

export function startServer({ root, host = '127.0.0.1', port = 0, routes = {} }) {
  const realRoot = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const route = routes[url.pathname];
    if (route) return route(req, res, url);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' });
      return res.end();
    }
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(realRoot, path.normalize(rel));
    if (!file.startsWith(realRoot + path.sep)) {
      res.writeHead(403);
      return res.end();
    }
    let send = file;
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    const accepts = req.headers['accept-encoding'] || '';
    for (const [coding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (!fs.existsSync(file + ext)) continue;
      headers['Vary'] = 'Accept-Encoding';
      if (send === file && new RegExp(`\\b${coding}\\b(?!;q=0)`).test(accepts)) {
        send = file + ext;
        headers['Content-Encoding'] = coding;
      }
    }
    fs.stat(send, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' });
        return res.end('not found\n');
      }
      headers['Content-Length'] = st.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') return res.end();
      fs.createReadStream(send).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve({ server, url: `http://${host === '0.0.0.0' ? '127.0.0.1' : host}:${server.address().port}/` }));
  });
}

// The leaderboard server serving the web build (tamurun-server --web-root), on a free loopback port
// with a throwaway database, listing plain pushes too (the page's test game is started mid-way, so no
// ticket proves it). Resolves once it listens.
export function startTamurunServer({ exe, root, dataDir }) {
  return new Promise((resolve, reject) => {
    const child = spawn(exe, ['--listen', '127.0.0.1:0', '--accept-unproven', '--web-root', root, '--database', path.join(dataDir, 'leaderboard.db')],
                        { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    const timer = setTimeout(() => { child.kill(); reject(new Error(`tamurun-server did not start: ${out}`)); }, 10000);
    const seen = (chunk) => {
      out += chunk;
      const m = /listening on ([\d.]+):(\d+)/.exec(out);
      if (!m) return;
      clearTimeout(timer);
      child.stdout.removeAllListeners('data');
      child.stderr.removeAllListeners('data');
      child.stdout.resume();
      child.stderr.resume();
      resolve({ url: `http://${m[1]}:${m[2]}/`, close: () => child.kill() });
    };
    child.stdout.on('data', seen);
    child.stderr.on('data', seen);
    child.on('error', (e) => { clearTimeout(timer); reject(e); });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`tamurun-server exited (${code}): ${out}`)); });
  });
}
