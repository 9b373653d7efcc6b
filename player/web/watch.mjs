// The page's server with the pack's watch (?watch=1): the page as serve.mjs serves it, and two more
// addresses. /watch/events is a stream of server-sent events, one a file of the pack (its name) each
// time the pack's generator makes it again; the first page to listen starts the generator in its watch
// mode on the pack's sources (it remakes what is saved there), and it runs until the server stops.
// /watch/pack/FILE is that file as the generator left it. Nothing outside the pack is served.
//   node watch.mjs PAGE_DIR PORT PACK SOURCES GENERATOR CACHE     on 127.0.0.1, until interrupted
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { resolve, sep } from 'node:path';
import { servePage } from './serve.mjs';

const [page, port, pack, sources, generator, cache] = process.argv.slice(2);
if (!page || !pack || !sources || !generator || !cache) {
  console.error('usage: node watch.mjs PAGE_DIR PORT PACK SOURCES GENERATOR CACHE');
  process.exit(2);
}
const packRoot = resolve(pack);
const listeners = new Set();
let maker = null;

// The generator remakes the pack as its sources are saved; each file it makes is told to every page.
function startGenerator() {
  if (maker) return;
  maker = spawn(generator, [sources, pack, cache, '--watch'], { stdio: ['ignore', 'pipe', 'inherit'] });
  let pending = '';
  maker.stdout.on('data', (chunk) => {
    pending += chunk;
    const lines = pending.split('\n');
    pending = lines.pop();
    for (const line of lines)
      if (line.startsWith('made ')) for (const res of listeners) res.write(`data: ${line.slice(5)}\n\n`);
  });
  maker.on('exit', () => { maker = null; });
}
process.on('exit', () => maker && maker.kill());
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(0));

createServer((req, res) => {
  let path;
  try { path = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname); } catch { path = ''; }
  if (path === '/watch/events') {
    res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache' });
    res.write(': watching the pack\n\n');
    listeners.add(res);
    req.on('close', () => listeners.delete(res));
    startGenerator();
    return;
  }
  if (path.startsWith('/watch/pack/')) {
    const file = resolve(packRoot, '.' + path.slice('/watch/pack'.length));
    if (!file.startsWith(packRoot + sep) || !existsSync(file) || !statSync(file).isFile()) return res.writeHead(404).end();
    const body = readFileSync(file);
    res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': body.length, 'Cache-Control': 'no-store' });
    return res.end(body);
  }
  servePage(page, req, res);
}).listen(Number(port || 8030), '127.0.0.1');
