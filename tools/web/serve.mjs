// A static file server for the web folder.
//   node tools/web/serve.mjs [DIR] [--port N] [--host ADDRESS]
// serves DIR (build/web) on http://127.0.0.1:8000/ unless told otherwise. Only files inside DIR
// are served; nothing is listed.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm', '.json': 'application/json',
  '.png': 'image/png', '.wav': 'audio/wav', '.css': 'text/css; charset=utf-8',
  '.pack': 'application/octet-stream',
};

// Kinds sent gzipped to a browser that takes it, as most static hosts do (each file compressed
// once, kept while its size and time stay the same).
const COMPRESS = new Set(['.wasm', '.pack', '.js', '.html', '.json']);
const gzipped = new Map();
function gzipOf(file, st) {
  const key = `${file}:${st.size}:${st.mtimeMs}`;
  let z = gzipped.get(key);
  if (!z) {
    z = zlib.gzipSync(fs.readFileSync(file), { level: 6 });
    gzipped.set(key, z);
  }
  return z;
}

// Starts serving `dir`; resolves to {server, url} once it listens. Port 0 picks a free one.
// `extra` serves more files by their path on the server ({'/bare.html': FILE}).
export function serve(dir, { port = 8000, host = '127.0.0.1', quiet = true, extra = {} } = {}) {
  const rootDir = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = extra[rel] ?? path.resolve(rootDir, `.${rel}`);
    if ((!extra[rel] && !file.startsWith(rootDir + path.sep)) || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        if (!quiet) console.log(`404 ${rel}`);
        res.writeHead(404, { 'content-type': 'text/plain' }).end('not found\n');
        return;
      }
      const type = TYPES[path.extname(file)] ?? 'application/octet-stream';
      if (COMPRESS.has(path.extname(file)) && /\bgzip\b/.test(req.headers['accept-encoding'] ?? '')) {
        const z = gzipOf(file, st);
        res.writeHead(200, {
          'content-type': type, 'content-length': z.length, 'content-encoding': 'gzip',
          'cache-control': 'no-cache', vary: 'accept-encoding',
        });
        res.end(req.method === 'HEAD' ? undefined : z);
        return;
      }
      res.writeHead(200, { 'content-type': type, 'content-length': st.size, 'cache-control': 'no-cache' });
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const a = server.address();
      const shown = a.family === 'IPv6' ? `[${a.address}]` : a.address;
      resolve({ server, url: `http://${shown}:${a.port}/` });
    });
  });
}

// Takes `--name VALUE` out of `args` (a list of words); `def` when it is not there.
export function takeOption(args, name, def) {
  const i = args.indexOf(name);
  if (i < 0) return def;
  const v = args[i + 1];
  args.splice(i, 2);
  return v;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const opt = (name, def) => takeOption(args, name, def);
  const port = Number(opt('--port', '8000'));
  const host = opt('--host', '127.0.0.1');
  const dir = args[0] ?? 'build/web';
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`serve: ${dir} holds no index.html (./run.sh --web builds it)`);
    process.exit(1);
  }
  serve(dir, { port, host, quiet: false }).then(({ url }) => {
    const shown = host === '0.0.0.0' ? url.replace('0.0.0.0', '<this machine\'s address>') : url;
    console.log(`Gunroom is served at ${shown} (Ctrl-C stops it)`);
  }, (e) => {
    console.error(`serve: cannot listen on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}
