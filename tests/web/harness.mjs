// What the browser tests share: the built page served on 127.0.0.1 by a server the test starts, Debian's
// headless Chromium driven by puppeteer-core, and the native player of the desktop build as the reference.
//   LUMORA_WEB_PAGE: the built page, default build-web/web; LUMORA_PLAYER: the native player, default
//   build/lumora; LUMORA_NODE_MODULES: where puppeteer-core is installed.
import { before, after } from 'node:test';
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const page = resolve(process.env.LUMORA_WEB_PAGE || join(root, 'build-web/web'));
export const player = resolve(process.env.LUMORA_PLAYER || join(root, 'build/lumora'));
const require = createRequire(process.env.LUMORA_NODE_MODULES ? join(process.env.LUMORA_NODE_MODULES, 'x.js') : import.meta.url);
const puppeteer = require('puppeteer-core');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// The page's server and the browser, set up before the file's tests and closed after them.
// `web.base` is the page's address; `web.browser` the puppeteer browser. `options.serve(req, res)` may
// answer a request itself (it returns true when it did); everything else is a file of the built page.
export const web = { base: '', browser: null, server: null };
export function useBrowser(options = {}) {
  let profile;
  before(async () => {
    web.server = createServer((req, res) => {
      if (options.serve && options.serve(req, res)) return;
      const file = join(page, new URL(req.url, 'http://127.0.0.1').pathname.replace(/^\/$/, '/index.html'));
      if (!file.startsWith(page) || !existsSync(file)) return res.writeHead(404).end();
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' }).end(readFileSync(file));
    });
    await new Promise((ok) => web.server.listen(0, '127.0.0.1', ok));
    web.base = `http://127.0.0.1:${web.server.address().port}/`;
    profile = mkdtempSync(join(tmpdir(), 'lumora-chromium-'));
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--use-gl=angle', '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    web.browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, ignoreDefaultArgs: ['--enable-automation'] });
  });
  after(async () => {
    await web.browser?.close();
    web.server?.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
  });
  return web;
}

// Runs the native player headless in a fresh folder and returns its trace as JSON lines; `keep` names
// files of its folder (its shots) to return as well, as { trace, files }.
export function nativeTrace(args, keep = [], env = {}) {
  const data = mkdtempSync(join(tmpdir(), 'lumora-native-'));
  try {
    const out = execFileSync(player, ['--headless', '--data-dir', join(data, 'data'), '--trace', '-', ...args],
      { cwd: data, env: { ...process.env, LUMORA_PROMO_SERVER: '', ...env }, maxBuffer: 1 << 28 });
    const trace = out.toString().split('\n').filter((l) => l.startsWith('{'));
    if (!keep.length) return trace;
    return { trace, files: Object.fromEntries(keep.map((f) => [f, readFileSync(join(data, f))])) };
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// A page in a fresh browser context (its own storage) unless one is given, with the given query.
export async function open(query, context) {
  const ctx = context || (await web.browser.createBrowserContext());
  const tab = await ctx.newPage();
  tab.on('pageerror', (e) => console.error('page error:', e.message));
  await tab.goto(web.base + '?' + query);
  return { tab, ctx };
}

// Opens the page and waits for the game to end; its trace, exit status and the photos it offered.
export async function runToEnd(query, timeout = 240000) {
  const { tab, ctx } = await open(query);
  await tab.waitForFunction(() => window.lumora && window.lumora.exitStatus !== null, { timeout, polling: 200 });
  const result = await tab.evaluate(() => ({ trace: window.lumora.trace, status: window.lumora.exitStatus, photos: window.lumora.photos }));
  await ctx.close();
  return result;
}

// The trace without the one line that tells the platforms apart: which GL the run drew with.
export const story = (lines) => lines.filter((l) => !/"ev":"log","text":"renderer: /.test(l));

// The first line where two traces part, for a failure message; empty when they are the same.
export function firstDifference(a, b) {
  const n = Math.max(a.length, b.length);
  for (let i = 0; i < n; ++i) if (a[i] !== b[i]) return `line ${i + 1}:\n  native:  ${a[i]}\n  browser: ${b[i]}`;
  return '';
}
