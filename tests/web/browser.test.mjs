// The browser version in headless Chromium (Debian's), driven by puppeteer-core: the page is served by a
// server this test starts on 127.0.0.1; the reference is the native player of the desktop build.
//   node --test tests/web/browser.test.mjs    (LUMORA_WEB_PAGE: the built page, default build-web/web;
//   LUMORA_PLAYER: the native player, default build/lumora)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const page = resolve(process.env.LUMORA_WEB_PAGE || join(root, 'build-web/web'));
const player = resolve(process.env.LUMORA_PLAYER || join(root, 'build/lumora'));
const require = createRequire(process.env.LUMORA_NODE_MODULES ? join(process.env.LUMORA_NODE_MODULES, 'x.js') : import.meta.url);
const puppeteer = require('puppeteer-core');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
let server, base, browser, profile;

before(async () => {
  server = createServer((req, res) => {
    const file = join(page, new URL(req.url, 'http://127.0.0.1').pathname.replace(/^\/$/, '/index.html'));
    if (!file.startsWith(page) || !existsSync(file)) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' }).end(readFileSync(file));
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  base = `http://127.0.0.1:${server.address().port}/`;
  profile = mkdtempSync(join(tmpdir(), 'lumora-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--use-gl=angle', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args, ignoreDefaultArgs: ['--enable-automation'] });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// The native player's trace of a run, as JSON lines.
function nativeTrace(args) {
  const data = mkdtempSync(join(tmpdir(), 'lumora-native-'));
  try {
    const out = execFileSync(player, ['--headless', '--data-dir', join(data, 'data'), '--trace', '-', ...args],
      { cwd: data, env: { ...process.env, LUMORA_PROMO_SERVER: '' }, maxBuffer: 1 << 28 });
    return out.toString().split('\n').filter((l) => l.startsWith('{'));
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// A page in a fresh browser context (its own storage), with the given query.
async function open(query, context) {
  const ctx = context || (await browser.createBrowserContext());
  const tab = await ctx.newPage();
  tab.on('pageerror', (e) => console.error('page error:', e.message));
  await tab.goto(base + '?' + query);
  return { tab, ctx };
}

async function runToEnd(query, timeout = 240000) {
  const { tab, ctx } = await open(query);
  await tab.waitForFunction(() => window.lumora && window.lumora.exitStatus !== null, { timeout, polling: 200 });
  const result = await tab.evaluate(() => ({ trace: window.lumora.trace, status: window.lumora.exitStatus }));
  await ctx.close();
  return result;
}

// Which GL the run drew with is the one line that tells the platforms apart.
const story = (lines) => lines.filter((l) => !/"ev":"log","text":"renderer: /.test(l));
// The first line where two traces part, for the failure message.
function firstDifference(a, b) {
  const n = Math.max(a.length, b.length);
  for (let i = 0; i < n; ++i) if (a[i] !== b[i]) return `line ${i + 1}:\n  native:  ${a[i]}\n  browser: ${b[i]}`;
  return '';
}

const scripts = readdirSync(join(root, 'tests/playthroughs')).filter((f) => f.endsWith('.script')).sort();
for (const script of scripts) {
  test(`playthrough ${script} leaves the native player's trace in the browser`, async () => {
    const start = script === 'launch-to-hub.script' ? [] : ['--start', 'GamePlaySceneSelection'];
    const native = nativeTrace(['--script', join(root, 'tests/playthroughs', script), ...start]);
    const query = `script=${script}&trace=hidden&headless=1` + (start.length ? '&start=GamePlaySceneSelection' : '');
    const web = await runToEnd(query);
    assert.equal(web.status, 0);
    assert.ok(native.length > 20, 'the native run traced its story');
    assert.equal(firstDifference(story(native), story(web.trace)), '');
  });
}
