// What the browser tests share: the built page served on 127.0.0.1 by a server the test starts, Debian's
// headless Chromium driven by puppeteer-core (chromium.mjs), and the native player of the desktop build as
// the reference.
//   LUMORA_WEB_PAGE: the built page, default build-web/web; LUMORA_PLAYER: the native player, default
//   build/lumora; LUMORA_NODE_MODULES: where puppeteer-core is installed.
import { before, after } from 'node:test';
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './chromium.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const page = resolve(process.env.LUMORA_WEB_PAGE || join(root, 'build-web/web'));
export const player = resolve(process.env.LUMORA_PLAYER || join(root, 'build/lumora'));

const { servePage } = await import(join(root, 'player/web/serve.mjs'));

// The page's server and the browser, set up before the file's tests and closed after them.
// `web.base` is the page's address; `web.browser` the puppeteer browser. `options.serve(req, res)` may
// answer a request itself (it returns true when it did); everything else is a file of the built page, as the
// serve command sends it (compressed).
export const web = { base: '', browser: null, server: null };
export function useBrowser(options = {}) {
  let profile;
  before(async () => {
    web.server = createServer((req, res) => {
      if (options.serve && options.serve(req, res)) return;
      servePage(page, req, res);
    });
    await new Promise((ok) => web.server.listen(0, '127.0.0.1', ok));
    web.base = `http://127.0.0.1:${web.server.address().port}/`;
    profile = mkdtempSync(join(tmpdir(), 'lumora-chromium-'));
    web.browser = await launchChromium(profile);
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

// A page in a fresh browser context (its own storage) unless one is given, with the given query;
// `setup` runs in the page before any of its own scripts; `path` is the page's below the server's root.
export async function open(query, context, setup, path = '') {
  const ctx = context || (await web.browser.createBrowserContext());
  const tab = await ctx.newPage();
  tab.on('pageerror', (e) => console.error('page error:', e.message));
  if (setup) await tab.evaluateOnNewDocument(setup);
  await tab.goto(web.base + path + '?' + query);
  return { tab, ctx };
}

// What a person sees once the game has ended: which screen is on top in the middle of the page with its
// text, and whether the canvas is hidden.
export function endScreen(tab) {
  return tab.evaluate(() => {
    const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2)?.closest('.screen');
    const canvas = document.getElementById('canvas');
    return { onTop: top ? top.id : null, text: top ? top.innerText : '', canvasShown: canvas.getBoundingClientRect().width > 0 };
  });
}

// Opens the page and waits for the game to end; its trace, exit status, the photos it offered and its end
// screen. `options.context`, `options.setup` and `options.path` as for open().
export async function runToEnd(query, timeout = 240000, options = {}) {
  const { tab, ctx } = await open(query, options.context, options.setup, options.path);
  await tab.waitForFunction(() => window.lumora && window.lumora.exitStatus !== null, { timeout, polling: 200 });
  const result = await tab.evaluate(() => ({ trace: window.lumora.trace, status: window.lumora.exitStatus, photos: window.lumora.photos, host: window.hostMessages }));
  result.endScreen = await endScreen(tab);
  if (!options.context) await ctx.close();
  return result;
}

// For open()'s `setup`: every host message the page passes on (`lumora-host` events), with whether the
// host app's banner and interstitial are shown once the host has taken it, as `window.hostMessages`.
export function recordHostMessages() {
  window.hostMessages = [];
  const shown = (view) => {
    const v = document.querySelector('#host .lumora-' + view);
    return !!v && getComputedStyle(v).display !== 'none';
  };
  window.addEventListener('lumora-host', (e) =>
    window.hostMessages.push({ ...e.detail, banner: shown('banner'), interstitial: shown('interstitial') }));
}

// Where the tests leave the screenshots they take, for a person to look at.
export const shots = resolve(page, '../shots');
mkdirSync(shots, { recursive: true });

// A screenshot of the tab, kept as shots/NAME.png; the colours at the given points (CSS pixels, origin
// top left) as [r, g, b].
export async function screenshot(tab, name, points) {
  const png = await tab.screenshot({ path: join(shots, name + '.png') });
  return tab.evaluate(async (b64, points) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return points.map(([x, y]) => [...g.getImageData(x, y, 1, 1).data.slice(0, 3)]);
  }, Buffer.from(png).toString('base64'), points);
}

// How two pictures (PNG, base64) differ, both decoded by the browser in `tab`: their sizes, the pixels where
// a channel is off by more than 8 of 255, the largest difference and the pixels in all.
export function differingPixels(tab, a, b) {
  return tab.evaluate(async (a, b) => {
    const pixels = async (b64) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return { w: bitmap.width, h: bitmap.height, data: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const [p, q] = [await pixels(a), await pixels(b)];
    if (p.w !== q.w || p.h !== q.h) return { size: [p.w, p.h, q.w, q.h] };
    let differ = 0, worst = 0;
    for (let i = 0; i < p.data.length; i += 4) {
      const d = Math.max(...[0, 1, 2].map((k) => Math.abs(p.data[i + k] - q.data[i + k])));
      worst = Math.max(worst, d);
      if (d > 8) differ++;
    }
    return { size: [p.w, p.h], differ, worst, total: p.w * p.h };
  }, a, b);
}

// The trace without the one line that tells the platforms apart: which GL the run drew with.
export const story = (lines) => lines.filter((l) => !/"ev":"log","text":"renderer: /.test(l));

// The first line where two traces part, for a failure message; empty when they are the same.
export function firstDifference(a, b) {
  const n = Math.max(a.length, b.length);
  for (let i = 0; i < n; ++i) if (a[i] !== b[i]) return `line ${i + 1}:\n  native:  ${a[i]}\n  browser: ${b[i]}`;
  return '';
}
