// The page against the native window, side by side in one interleaved run: CPU per frame of the game's
// scenes in headless Chromium (every process of the browser counted, from /proc) and in the player's
// window (lumora_scene_cost, under the X display it is given), both 960 x 640, both on software rendering
// (SwiftShader; the window on what its GL has, Mesa llvmpipe under Xvfb). bench/web-window runs it.
//
//   node bench/web-window.mjs --native BUILD [--page [LABEL=]DIR]... [--repeat N] [--frames N] [--scene NAME]...
//                             [--floors]
//
// --native: a desktop build with the benchmarks (BUILD/bench/lumora_scene_cost); --page: a built page
// (build-web/web), several to compare builds; each figure is the median of N runs (default 3), runs of
// the window and of each page taking turns. Timed are N frames (default 300) after each scene's settle
// frames, counted from the game's start on both sides (the page's by its game time). --floors also times
// what Chromium itself costs at the game's frame rate (see `floors`), once a round (with --scene none,
// alone).
//   LUMORA_NODE_MODULES: where puppeteer-core is installed.
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchChromium } from '../tests/web/chromium.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { servePage } = await import(join(root, 'player/web/serve.mjs'));

// The game steps its clock by whole frames at this rate: the page's frame count is its game time times it.
const kFramesPerSecond = 30;
// The scenes: where the game starts, the script that plays it (from tests/playthroughs, which the page
// also carries), and the frames let go by before the timed ones. The main menu is played as a child
// plays the page (the start screen's tap); cake is mid-stage (adding the flour, the second time).
const scenes = {
  'main menu': { start: 'MainMenu', settle: 150 },
  'cake mid-stage': { start: 'GamePlaySceneSelection', script: 'cake', settle: 300 },
};

function usage(message) {
  console.error(`web-window: ${message}\nusage: node bench/web-window.mjs --native BUILD [--page [LABEL=]DIR]... ` +
    `[--repeat N] [--frames N] [--scene NAME]... [--floors]\nscenes: ${Object.keys(scenes).join(', ')}, none (only the floors)`);
  process.exit(2);
}

function parseArgs(argv) {
  const o = { native: null, pages: [], repeat: 3, frames: 300, scenes: [], floors: false };
  for (let i = 0; i < argv.length; ++i) {
    const value = () => (i + 1 < argv.length ? argv[++i] : usage(`${argv[i]} needs a value`));
    const count = (name) => { const n = Number(value()); return Number.isInteger(n) && n > 0 ? n : usage(`${name} must be a whole number above 0`); };
    if (argv[i] === '--native') o.native = resolve(value());
    else if (argv[i] === '--page') {
      const v = value(), at = v.indexOf('=');
      o.pages.push(at > 0 ? { label: v.slice(0, at), dir: resolve(v.slice(at + 1)) } : { label: `page ${o.pages.length + 1}`, dir: resolve(v) });
    } else if (argv[i] === '--repeat') o.repeat = count('--repeat');
    else if (argv[i] === '--frames') o.frames = count('--frames');
    else if (argv[i] === '--floors') o.floors = true;
    else if (argv[i] === '--scene') { const s = value(); if (!scenes[s] && s !== 'none') usage(`no scene "${s}"`); o.scenes.push(s); }
    else usage(`unknown argument ${argv[i]}`);
  }
  if (!o.native) usage('--native is needed');
  if (!o.pages.length) usage('at least one --page is needed');
  if (!o.scenes.length) o.scenes = Object.keys(scenes);
  o.scenes = o.scenes.filter((s) => s !== 'none'); // --scene none: only the floors
  return o;
}

// CPU seconds (user and system) of process `pid` and every process below it, from /proc, in all and by
// the kind of process (Chromium's --type: renderer, gpu-process, utility, zygote; the browser's own).
const ticks = Number(execFileSync('getconf', ['CLK_TCK']).toString()) || 100;
function treeCpuSeconds(pid) {
  const children = new Map(), cpu = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = readFileSync(`/proc/${name}/stat`, 'utf8'); } catch { continue; } // gone meanwhile
    // The command name may hold spaces and parentheses: the fields are counted after its last ')'.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
    cpu.set(Number(name), (Number(fields[11]) + Number(fields[12])) / ticks);
  }
  const byKind = {};
  let total = 0;
  const pids = [];
  for (const stack = [pid]; stack.length;) {
    const p = stack.pop();
    pids.push(p);
    let kind = 'browser';
    try { kind = /--type=([\w-]+)/.exec(readFileSync(`/proc/${p}/cmdline`, 'utf8'))?.[1] || kind; } catch { /* gone */ }
    byKind[kind] = (byKind[kind] || 0) + (cpu.get(p) || 0);
    total += cpu.get(p) || 0;
    stack.push(...(children.get(p) || []));
  }
  return { total, byKind, pids };
}

// The native window: lumora_scene_cost's own figure (the player's process, every thread of it).
function nativeRun(o, s) {
  const argv = [s.start, '--settle', String(s.settle), '--frames', String(o.frames), '--host', 'desktop'];
  if (s.script) argv.push('--script', join(root, 'tests/playthroughs', s.script + '.script'));
  const out = execFileSync(join(o.native, 'bench/lumora_scene_cost'), argv, { stdio: ['ignore', 'pipe', 'ignore'] });
  const figures = Object.fromEntries(out.toString().trim().split('\n').pop().split(' ').map((kv) => kv.split('=')));
  return { cpuMs: Number(figures.cpu_ms_per_frame), wallMs: Number(figures.wall_ms_per_frame) };
}

// What Chromium itself costs a page at the game's frame rate, measured as the game's page is: a page that
// only asks for animation frames; one whose WebGL canvas keeps its drawing buffer, as the game's does, and
// changes 16 x 16 pixels of it a frame; and one that draws those with WebGL out of sight and copies them to
// a 2D canvas (the other way to show a frame drawn where it changed). Each counts its frames as the game
// does (window.lumora.time).
const floorPage = (draw) => `<!doctype html><body style="margin:0"><canvas id="c" width="960" height="640"></canvas>
<script>
window.lumora = { time: 0, exitStatus: null };
// A function that gives the 16 x 16 pixels at the corner of \`gl\`'s drawing buffer another colour.
function changeCorner(gl) {
  let n = 0;
  gl.enable(gl.SCISSOR_TEST);
  gl.scissor(0, 0, 16, 16);
  return () => { gl.clearColor((++n % 256) / 255, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT); };
}
const draw = (${draw})(document.getElementById('c'));
let due = 0;
requestAnimationFrame(function frame(now) {
  if (now >= due - 4) { due = Math.max(due + 1000 / ${kFramesPerSecond}, now - 1000 / ${kFramesPerSecond}); draw(); window.lumora.time += 1 / ${kFramesPerSecond}; }
  requestAnimationFrame(frame);
});
</script>`;
const floors = {
  'animation frames only': floorPage(() => () => {}),
  'a kept WebGL canvas, 16 x 16 pixels changed a frame': floorPage((canvas) =>
    changeCorner(canvas.getContext('webgl', { alpha: false, antialias: false, preserveDrawingBuffer: true }))),
  'WebGL out of sight, 16 x 16 pixels a frame copied to a 2D canvas': floorPage((canvas) => {
    const gl = new OffscreenCanvas(960, 640).getContext('webgl', { alpha: false, antialias: false });
    const change = changeCorner(gl), shown = canvas.getContext('2d', { alpha: false }), pixels = new ImageData(16, 16);
    return () => {
      change();
      gl.readPixels(0, 0, 16, 16, gl.RGBA, gl.UNSIGNED_BYTE, pixels.data);
      shown.putImageData(pixels, 0, 0);
    };
  }),
};

// A fresh browser on a server of its own (`serve(req, res)`) opens `path`, and `ready(tab)` takes it to
// the first frame to time; CPU over the next frames from every process of the browser.
async function timeTab(o, serve, path, ready) {
  const server = createServer(serve);
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const profile = mkdtempSync(join(tmpdir(), 'lumora-bench-chromium-'));
  const browser = await launchChromium(profile, { defaultViewport: { width: 960, height: 640, deviceScaleFactor: 1 } });
  const pid = browser.process().pid;
  let processes = [];
  try {
    const tab = await browser.newPage();
    await tab.goto(`http://127.0.0.1:${server.address().port}${path}`);
    const frames = () => tab.evaluate((fps) => {
      if (window.lumora.exitStatus !== null) throw new Error(`the game ended (status ${window.lumora.exitStatus})`);
      return Math.round(window.lumora.time * fps);
    }, kFramesPerSecond);
    // Waits for frame `n` (or later): asleep until it is due, then looking twice a second.
    const reach = async (n) => {
      for (let f = await frames(); f < n; f = await frames())
        await sleep(Math.max(500, ((n - f) * 1000) / kFramesPerSecond));
    };
    await ready(tab, reach);
    const f0 = await frames(), cpu0 = treeCpuSeconds(pid), wall0 = performance.now();
    await reach(f0 + o.frames);
    const f1 = await frames(), cpu1 = treeCpuSeconds(pid), wall1 = performance.now();
    processes = cpu1.pids;
    const perFrame = (seconds) => (seconds * 1000) / (f1 - f0);
    const kinds = Object.keys(cpu1.byKind).sort().map((k) => `${k} ${perFrame(cpu1.byKind[k] - (cpu0.byKind[k] || 0)).toFixed(2)}`);
    return { cpuMs: perFrame(cpu1.total - cpu0.total), wallMs: (wall1 - wall0) / (f1 - f0), detail: kinds.join(', ') };
  } finally {
    await browser.close();
    server.close();
    // The next run starts once every process of this browser has gone (a GPU process may outlive it briefly).
    for (let i = 0; i < 50 && processes.some((p) => existsSync(`/proc/${p}`)); ++i) await sleep(100);
    rmSync(profile, { recursive: true, force: true });
  }
}

// The game's page, the scene played to its settle frames.
function pageRun(o, page, s) {
  const query = new URLSearchParams({ start: s.start });
  if (s.script) query.set('script', s.script);
  return timeTab(o, (req, res) => servePage(page.dir, req, res), `/?${query}`, async (tab, reach) => {
    if (!s.script) await tab.click('#start');
    await reach(s.settle);
    // A played page fetches the activities' parts after its first frame: the timing starts once they are in.
    if (!s.script) await tab.waitForFunction(() => window.lumora.allParts, { timeout: 60000, polling: 500 });
  });
}

function floorRun(o, html) {
  return timeTab(o, (req, res) => res.writeHead(200, { 'Content-Type': 'text/html' }).end(html), '/',
    (tab, reach) => reach(kFramesPerSecond));
}

const median = (values) => { const v = [...values].sort((a, b) => a - b); return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2; };

async function main() {
  const o = parseArgs(process.argv.slice(2));
  const runners = [{ label: 'window', run: (s) => nativeRun(o, s) },
    ...o.pages.map((page) => ({ label: page.label, run: (s) => pageRun(o, page, s) }))];
  const results = new Map(); // scene (or "floors") -> label -> [cpu ms per frame]
  const record = (rep, group, label, r) => {
    console.log(`run ${rep + 1}: ${group}, ${label}: ${r.cpuMs.toFixed(2)} ms CPU a frame (${r.wallMs.toFixed(1)} ms apart` +
      `${r.detail ? `; ${r.detail}` : ''})`);
    if (!results.has(group)) results.set(group, new Map());
    const byLabel = results.get(group);
    if (!byLabel.has(label)) byLabel.set(label, []);
    byLabel.get(label).push(r.cpuMs);
  };
  for (let rep = 0; rep < o.repeat; ++rep) {
    for (const scene of o.scenes) {
      // Each round in another order, so that no runner always goes first.
      const order = runners.map((_, i) => runners[(i + rep) % runners.length]);
      for (const runner of order) record(rep, scene, runner.label, await runner.run(scenes[scene]));
    }
    if (o.floors) for (const [label, html] of Object.entries(floors)) record(rep, 'floors', label, await floorRun(o, html));
  }
  const figure = (values) => `${median(values).toFixed(2)} ms`;
  console.log(`\nCPU per frame, median of ${o.repeat} runs of ${o.frames} frames; ratio = page / window`);
  for (const [group, byLabel] of results) {
    if (group === 'floors') continue;
    const window = median(byLabel.get('window'));
    console.log(`${group}: window ${window.toFixed(2)} ms`);
    for (const page of o.pages)
      console.log(`  ${page.label}: ${figure(byLabel.get(page.label))}, ratio ${(median(byLabel.get(page.label)) / window).toFixed(2)}`);
  }
  if (results.has('floors')) {
    console.log("Chromium's own cost at the game's frame rate, whatever the page draws:");
    for (const [label, values] of results.get('floors')) console.log(`  ${label}: ${figure(values)}`);
  }
}

await main();
