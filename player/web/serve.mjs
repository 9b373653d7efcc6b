// Serves the built page as its files lie (the build compressed each beside itself): a browser that takes
// brotli or gzip gets NAME.br or NAME.gz with the matching Content-Encoding, any other the file itself.
// Nothing outside the page's folder is served.
//   node serve.mjs DIR PORT      on 127.0.0.1, until interrupted
// or, in a test's own server: import { servePage } from 'serve.mjs'; servePage(dir, req, res).
import { createServer } from 'node:http';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png',
};

// Answers GET and HEAD for a file of the page in `dir`; 404 for anything else.
export function servePage(dir, req, res) {
  const root = resolve(dir);
  let path;
  try { path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname); } catch { path = null; }
  const file = path && resolve(root, '.' + (path.endsWith('/') ? path + 'index.html' : path));
  if (!file || !file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile() || !['GET', 'HEAD'].includes(req.method))
    return res.writeHead(404).end();
  const accepted = String(req.headers['accept-encoding'] || '').split(',').map((e) => e.trim().split(';')[0]);
  const encoding = ['br', 'gzip'].find((e) => accepted.includes(e) && existsSync(file + (e === 'br' ? '.br' : '.gz')));
  const body = readFileSync(encoding ? file + (encoding === 'br' ? '.br' : '.gz') : file);
  res.writeHead(200, {
    'Content-Type': types[extname(file)] || 'application/octet-stream',
    'Content-Length': body.length,
    'Vary': 'Accept-Encoding',
    // Always asked again: a new build must reach the next visit (the service worker keeps the offline copy).
    'Cache-Control': 'no-cache',
    ...(encoding && { 'Content-Encoding': encoding }),
  });
  res.end(req.method === 'HEAD' ? undefined : body);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  if (!dir || !existsSync(join(dir, 'index.html'))) {
    console.error('usage: node serve.mjs PAGE_DIR [PORT]   (PAGE_DIR: the built page, build-web/web)');
    process.exit(2);
  }
  createServer((req, res) => servePage(dir, req, res)).listen(Number(port || 8030), '127.0.0.1');
}
