// A static file server for the page on 127.0.0.1, as a web host would serve build/web/: the
// precompressed NAME.br or NAME.gz beside a file for a client that takes it (a file without them is
// gzipped here), files whose name carries a content hash cached for good, index.html and the service
// worker asked for anew every time. setDir() switches the folder served (a new build deployed); the
// bytes sent are counted for the test.
import { existsSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const COMPRESSED = new Set(['.html', '.js', '.css', '.wasm', '.data', '.webmanifest']);
const STAMPED = /\.[0-9a-f]{10}\.[a-z]+$/;

// Serves dir on a free port; resolves to { url, close, setDir, sent }.
export function serve(dir) {
  let root = path.resolve(dir);
  const gzipped = new Map(); // file -> { mtimeMs, bytes }
  const stats = { bytes: 0, requests: 0, files: {} }; // files: path -> bytes sent
  const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    let stat = null;
    try {
      if (file.startsWith(root + path.sep)) stat = statSync(file);
    } catch {
      stat = null;
    }
    stats.requests++;
    if (!stat || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const ext = path.extname(file);
    let body = readFileSync(file);
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': STAMPED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
    };
    const accepts = req.headers['accept-encoding'] || '';
    if (COMPRESSED.has(ext) && /\bbr\b/.test(accepts) && existsSync(`${file}.br`)) {
      body = readFileSync(`${file}.br`);
      headers['Content-Encoding'] = 'br';
    } else if (COMPRESSED.has(ext) && /\bgzip\b/.test(accepts)) {
      if (existsSync(`${file}.gz`)) {
        body = readFileSync(`${file}.gz`);
      } else {
        let kept = gzipped.get(file);
        if (!kept || kept.mtimeMs !== stat.mtimeMs) {
          kept = { mtimeMs: stat.mtimeMs, bytes: gzipSync(body, { level: 9 }) };
          gzipped.set(file, kept);
        }
        body = kept.bytes;
      }
      headers['Content-Encoding'] = 'gzip';
    }
    if (COMPRESSED.has(ext)) headers.Vary = 'Accept-Encoding';
    headers['Content-Length'] = body.length;
    stats.bytes += body.length;
    stats.files[name] = (stats.files[name] || 0) + body.length;
    res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}`,
        close: () => server.close(),
        setDir: (next) => {
          root = path.resolve(next);
        },
        sent: stats,
      });
    });
  });
}
