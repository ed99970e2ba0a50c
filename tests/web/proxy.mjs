// A phone's network between the browser and a server, for the web build's tests and benchmarks: the
// page is opened at the proxy's own address (so a service worker's fetches cross it too), and the
// proxy passes every request on to `target`.
//   proxy.set({ rttMs, mbps })   each new connection costs a round trip, each request another before
//                                its answer starts, and every answer shares one link of that speed
//   proxy.set({ stall: true })   requests are taken in and never answered
//   proxy.set({})                straight through
// proxy.requests lists what was asked for since the last clear(): {path, at, done, wall, encoding},
// at and done in ms of this process's performance.now(), wall as Date.now().
import http from 'node:http';

export async function startProxy({ target }) {
  const to = new URL(target);
  let mode = {};
  let linkFreeAt = 0;  // when the shared link has sent everything queued on it
  const sockets = new Set();
  const stalled = new Set();
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

  // Writes `chunk` once the link has carried what was queued before it.
  const overLink = (chunk) => {
    if (!mode.mbps) return Promise.resolve();
    const now = performance.now();
    linkFreeAt = Math.max(now, linkFreeAt) + (chunk.length * 8) / (mode.mbps * 1000);
    return sleep(linkFreeAt - now);
  };

  const server = http.createServer(async (req, res) => {
    const seen = { path: req.url, at: performance.now(), wall: Date.now(), done: 0, encoding: '' };
    proxy.requests.push(seen);
    if (mode.stall) {
      stalled.add(res);
      return;
    }
    const body = [];
    for await (const c of req) body.push(c);
    const sock = req.socket;
    if (mode.rttMs) {
      // A new connection's handshake, then the request's own round trip.
      await sleep(mode.rttMs * (sock.trFresh ? 2 : 1));
      sock.trFresh = false;
    }
    const up = http.request({ host: to.hostname, port: to.port, method: req.method, path: req.url,
                              headers: { ...req.headers, host: to.host } }, async (answer) => {
      seen.encoding = answer.headers['content-encoding'] || '';
      res.writeHead(answer.statusCode, answer.headers);
      for await (const chunk of answer) {
        for (let i = 0; i < chunk.length; i += 16384) {
          const piece = chunk.subarray(i, i + 16384);
          await overLink(piece);
          if (!res.write(piece)) await new Promise((r) => res.once('drain', r));
        }
      }
      res.end();
      seen.done = performance.now();
    });
    up.on('error', () => res.destroy());
    up.end(Buffer.concat(body));
  });
  server.on('connection', (s) => {
    s.trFresh = true;
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const proxy = {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests: [],
    set(m) {
      mode = m;
      if (!m.stall) {
        for (const r of stalled) r.destroy();
        stalled.clear();
      }
    },
    clear() { proxy.requests = []; },
    close() {
      for (const s of sockets) s.destroy();
      server.close();
    },
  };
  return proxy;
}

// The phone network the outside tests measured on: a 4G link of 9 Mbit/s with 150 ms round trips.
export const FOUR_G = { rttMs: 150, mbps: 9 };
