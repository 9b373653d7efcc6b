// The page as a parent meets it on a phone: loading on a throttled network and a slowed CPU, the pack's
// parts arriving while the child plays, offline after one visit and a new build on the next, the screen's
// own pixels, upright and hidden, storage between frames, a bad address, two fingers, photos shared.
//   node --test tests/web/phone.test.mjs   (see harness.mjs)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { useBrowser, nativeTrace, runToEnd, story, firstDifference, root, page, screenshot, endScreen } from './harness.mjs';

const { servePage } = await import(join(root, 'player/web/serve.mjs'));

// What the server does besides serving the page: requests it holds until released, and a second build.
const server = { held: new Map(), hold: new Set(), build: 'A' };
const web = useBrowser({
  serve(req, res) {
    const path = new URL(req.url, 'http://127.0.0.1').pathname.slice(1);
    if (server.hold.has(path)) {
      server.held.set(path, () => servePage(page, req, res));
      return true;
    }
    // Build B: page.js marks itself, and the worker's list says page.js changed.
    if (server.build === 'B' && (path === 'page.js' || path === 'sw.js')) {
      let text = readFileSync(join(page, path), 'utf8');
      text = path === 'page.js' ? text + '\nwindow.lumoraMark = "B";\n' : text.replace(/("url":"page\.js","revision":")([0-9a-f]+)/, '$1b0b0b0b0b0b0b0b0');
      res.writeHead(200, { 'Content-Type': 'text/javascript', 'Cache-Control': 'no-cache' }).end(text);
      return true;
    }
    return false;
  },
});
const release = (path) => { server.hold.delete(path); server.held.get(path)?.(); server.held.delete(path); };
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const events = (lines) => lines.map((l) => JSON.parse(l));

// The page opened with `query` on a phone-sized landscape screen, tapped on its start screen once it shows.
async function played(context, query = 'trace=hidden', viewport = { width: 960, height: 640 }, setup) {
  const tab = await context.newPage();
  tab.on('pageerror', (e) => console.error('page error:', e.message));
  await tab.setViewport(viewport);
  if (setup) await tab.evaluateOnNewDocument(setup);
  await tab.goto(web.base + '?' + query);
  await tab.waitForSelector('#start', { visible: true });
  await tab.click('#start');
  return tab;
}
const traced = (tab, pattern, timeout = 30000) =>
  tab.waitForFunction((s) => window.lumora.trace.some((l) => new RegExp(s).test(l)), { timeout, polling: 20 }, pattern.source);

test('served compressed: brotli or gzip as the browser takes them, the first part within 1 MB', async () => {
  const get = (path, encoding) => new Promise((ok, fail) => {
    request(web.base + path, { headers: { 'Accept-Encoding': encoding } }, (res) => {
      let size = 0;
      res.on('data', (d) => { size += d.length; });
      res.on('end', () => ok({ encoding: res.headers['content-encoding'], size }));
    }).on('error', fail).end();
  });
  assert.deepEqual(await get('lumora.wasm', 'gzip, deflate, br'), { encoding: 'br', size: statSync(join(page, 'lumora.wasm.br')).size });
  assert.equal((await get('lumora.wasm', 'gzip')).encoding, 'gzip');
  assert.deepEqual(await get('lumora.wasm', 'identity'), { encoding: undefined, size: statSync(join(page, 'lumora.wasm')).size });
  const boot = await get('part-boot.data', 'br');
  console.log(`first part as served: ${boot.size} bytes`);
  assert.ok(boot.size <= 1e6, `${boot.size} bytes`);
});

// Tap as soon as the start screen shows, on a phone's network and CPU: the launch scene's first frame.
for (const net of [{ name: '9 Mbit/s, 60 ms', mbit: 9, rtt: 60, limit: 1500, progress: 200 }, { name: '1.6 Mbit/s, 150 ms', mbit: 1.6, rtt: 150, limit: 6000 }]) {
  test(`at ${net.name}, CPU x 4: progress counts the bytes from the first paint, the tap's first frame in ${net.limit / 1000} s`, async () => {
    const context = await web.browser.createBrowserContext();
    const tab = await context.newPage();
    await tab.setViewport({ width: 844, height: 390 });
    const cdp = await tab.createCDPSession();
    await tab.emulateNetworkConditions({ download: (net.mbit * 1e6) / 8, upload: (net.mbit * 1e6) / 8, latency: net.rtt });
    // The tab's renderer is up first (a phone's browser is running when the link is tapped), on the same site.
    await tab.goto(web.base + 'no-such-page');
    // The start screen with its count is the first thing painted (on this machine's CPU: a slowed one
    // measures how busy the machine is as much as the page).
    const paint = async () => {
      await tab.goto(web.base + '?trace=hidden', { waitUntil: 'domcontentloaded' });
      return tab.evaluate(() => new Promise((ok) => new PerformanceObserver((l) => {
        const contentful = l.getEntries().find((e) => e.name === 'first-contentful-paint');
        if (contentful) ok(contentful.startTime);
      }).observe({ type: 'paint', buffered: true })));
    };
    const firstPaint = net.progress ? await paint() : null;
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await tab.evaluateOnNewDocument(() => {
      window.progressSeen = [];
      new MutationObserver(() => {
        const text = document.querySelector('#start .progress .text')?.textContent;
        if (text && text !== window.progressSeen.at(-1)) window.progressSeen.push(text);
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    await tab.goto(web.base + '?trace=hidden', { waitUntil: 'domcontentloaded' });
    await tab.waitForSelector('#start', { visible: true });
    await tab.click('#start');
    await tab.waitForFunction(() => window.lumora.firstFrameMs !== null, { timeout: 60000, polling: 20 });
    const r = await tab.evaluate(() => ({
      tapToFrame: window.lumora.firstFrameMs - window.lumora.tapMs,
      seen: window.progressSeen,
    }));
    console.log(`${net.name}: first paint ${firstPaint && Math.round(firstPaint)} ms, tap -> first frame ${Math.round(r.tapToFrame)} ms, ` +
      `progress ${r.seen.slice(0, 3).join(' | ')} ... ${r.seen.at(-1)} (${r.seen.length} steps)`);
    await tab.emulateNetworkConditions(null);
    await context.close();
    assert.ok(r.tapToFrame <= net.limit, `${Math.round(r.tapToFrame)} ms`);
    if (net.progress) assert.ok(firstPaint <= net.progress, `first paint at ${firstPaint} ms`);
    // Bytes of the total, from none to all of them, with steps between.
    const counts = r.seen.map((t) => t.match(/^(\d+) of (\d+) kB$/)).filter(Boolean).map((m) => [+m[1], +m[2]]);
    assert.ok(counts.length >= 3, r.seen.join(' | '));
    assert.ok(counts.some(([n, total]) => n > 0 && n < total), r.seen.join(' | '));
    assert.equal(counts.at(-1)[0], counts.at(-1)[1]);
  });
}

test('an activity reached before its part arrived: the ad break\'s loading screen with frames going on, then the activity', async () => {
  const board = events(nativeTrace(['--start', 'GamePlaySceneSelection', '--script', join(root, 'tests/playthroughs/cake.script')]))
    .find((e) => e.ev === 'touch' && e.phase === 'down');
  server.hold.add('part-GamePlaySceneCackMake.data');
  const context = await web.browser.createBrowserContext();
  const tab = await played(context, 'start=GamePlaySceneSelection&trace=hidden');
  await tab.waitForFunction((t) => window.lumora.time >= t, { timeout: 30000, polling: 10 }, board.t);
  await tab.mouse.click(board.x, 640 - board.y);
  await traced(tab, /"ev":"scene","name":"PackLoading","phase":"built","waits_for":"GamePlaySceneCackMake"/);
  const waitStarted = await tab.evaluate(() => window.lumora.time);
  await sleep(2000);
  const waited = await tab.evaluate(() => window.lumora.time) - waitStarted;
  assert.ok(waited > 1.5, `the game went on for ${waited} s of game time while it waited`);
  const [bar] = await screenshot(tab, 'pack-loading', [[480, 640 - 112]]);
  assert.ok(!(await tab.evaluate(() => window.lumora.trace.some((l) => /"name":"GamePlaySceneCackMake","phase":"built"/.test(l)))));
  release('part-GamePlaySceneCackMake.data');
  await traced(tab, /"name":"GamePlaySceneCackMake","phase":"ready"/);
  console.log('waiting screen at its bar:', JSON.stringify(bar));
  await context.close();
});

test('after one visit it installs and plays offline, and a new build served later runs after a reload', async () => {
  // Not a fresh (incognito) context: a browser offers no installing there.
  const context = web.browser.defaultBrowserContext();
  const tab = await played(context);
  await tab.waitForFunction(() => window.lumora.allParts, { timeout: 60000, polling: 100 });
  await tab.evaluate(() => navigator.serviceWorker.ready);
  await tab.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000, polling: 100 });
  const cdp = await tab.createCDPSession();
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);

  // The network off: the launch to the hub and an activity, as the native player plays them from a fresh
  // data folder (the played visit's is put away first).
  await tab.setOfflineMode(true);
  await tab.evaluateOnNewDocument(() => indexedDB.deleteDatabase('/data'));
  for (const [script, start] of [['launch-to-hub', []], ['cake', ['--start', 'GamePlaySceneSelection']]]) {
    await tab.goto(web.base + `?script=${script}&headless=1&trace=hidden` + (start.length ? '&start=' + start[1] : ''));
    await tab.waitForFunction(() => window.lumora.exitStatus !== null, { timeout: 120000, polling: 100 });
    const run = await tab.evaluate(() => ({ status: window.lumora.exitStatus, trace: window.lumora.trace }));
    assert.equal(run.status, 0, script);
    const native = nativeTrace(['--script', join(root, `tests/playthroughs/${script}.script`), ...start]);
    assert.equal(firstDifference(story(native), story(run.trace)), '', script);
  }

  // Online again, with another build on the server: the reload's start screen gives way to it.
  await tab.setOfflineMode(false);
  server.build = 'B';
  try {
    await tab.goto(web.base + '?trace=hidden');
    let mark;
    for (let waited = 0; waited < 30000 && mark !== 'B'; waited += 200) {
      await sleep(200);
      mark = await tab.evaluate(() => window.lumoraMark).catch(() => undefined);
    }
    assert.equal(mark, 'B');
  } finally {
    server.build = 'A';
    await tab.evaluate(async () => { for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister(); }).catch(() => {});
    await tab.close();
  }
});

test('an 844 x 390 phone at 3x: the drawing buffer has the screen\'s pixels, and the main menu is sharper than at 1x', async () => {
  const widths = {};
  for (const scale of [3, 1]) {
    const context = await web.browser.createBrowserContext();
    const tab = await played(context, 'trace=hidden', { width: 844, height: 390, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
    await traced(tab, /"name":"MainMenu","phase":"ready"/);
    await tab.waitForFunction((t) => window.lumora.time >= t, { timeout: 10000, polling: 10 }, 7.5);
    const buffer = await tab.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert.deepEqual(buffer, [844 * scale, 390 * scale]);
    const png = await tab.screenshot({ path: join(page, `../shots/main-menu-${scale}x.png`) });
    // The width of each strong edge along the rows, in CSS pixels: the run of pixels over which the
    // brightness climbs or falls by at least 96 of 255.
    widths[scale] = await tab.evaluate(async (b64, scale) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      const { data, width, height } = g.getImageData(0, 0, bitmap.width, bitmap.height);
      const found = [];
      for (let y = 0; y < height; y += scale * 4) {
        const l = (x) => { const i = 4 * (y * width + x); return 0.3 * data[i] + 0.59 * data[i + 1] + 0.11 * data[i + 2]; };
        let start = 0, direction = 0;
        for (let x = 1; x < width; ++x) {
          const step = l(x) - l(x - 1);
          const d = Math.abs(step) < 2 ? 0 : Math.sign(step);
          if (d !== direction) {
            if (direction !== 0 && Math.abs(l(x - 1) - l(start)) >= 96) found.push((x - 1 - start) / scale);
            start = x - 1;
            direction = d;
          }
        }
      }
      return { edges: found.length, mean: found.reduce((a, b) => a + b, 0) / found.length };
    }, Buffer.from(png).toString('base64'), scale);
    await context.close();
  }
  console.log('edge widths in CSS pixels, 3x against 1x:', JSON.stringify(widths));
  assert.ok(widths[3].edges > 50 && widths[1].edges > 50, JSON.stringify(widths));
  assert.ok(widths[3].mean <= 0.8 * widths[1].mean, JSON.stringify(widths));
});

test('upright, the turn picture and nothing moves; on its side again the game goes on from the same time', async () => {
  const context = await web.browser.createBrowserContext();
  const phone = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const tab = await played(context, 'trace=hidden', phone);
  await tab.waitForFunction(() => window.lumora.time >= 2, { timeout: 30000, polling: 10 });
  await tab.setViewport({ ...phone, width: 390, height: 844 });
  await tab.waitForFunction(() => window.lumora.away, { timeout: 5000, polling: 10 });
  const stopped = await tab.evaluate(() => window.lumora.time);
  const seen = await tab.evaluate(() => document.elementFromPoint(innerWidth / 2, innerHeight / 2)?.closest('.screen')?.id);
  assert.equal(seen, 'turn');
  await screenshot(tab, 'turn-your-device', []);
  await sleep(1000);
  assert.equal(await tab.evaluate(() => window.lumora.time), stopped, 'no game time passes upright');
  await tab.setViewport(phone);
  await tab.waitForFunction((t) => window.lumora.time > t, { timeout: 5000, polling: 10 }, stopped);
  const resumed = await tab.evaluate(() => window.lumora.time);
  assert.ok(resumed - stopped < 0.2, `went on from ${stopped} to ${resumed}`);
  assert.equal(await tab.evaluate(() => document.getElementById('turn').hidden), true);
  await context.close();
});

test('a hidden tab: its sound suspended within 100 ms and no game time passes; visible again, both go on', async () => {
  const context = await web.browser.createBrowserContext();
  const tab = await played(context);
  await tab.waitForFunction(() => window.lumora.time >= 1 && Module.lumoraAudio.context?.state === 'running', { timeout: 30000, polling: 10 });
  await tab.evaluate(() => {
    window.changes = [];
    document.addEventListener('visibilitychange', () => window.changes.push([document.visibilityState, performance.now()]));
    Module.lumoraAudio.context.addEventListener('statechange', (e) => window.changes.push([e.target.state, performance.now()]));
  });
  const other = await context.newPage();
  await other.bringToFront();
  await tab.waitForFunction(() => window.changes.some(([s]) => s === 'suspended'), { timeout: 5000, polling: 10 });
  const hiddenAt = await tab.evaluate(() => window.lumora.time);
  await sleep(1000);
  const after = await tab.evaluate(() => ({ time: window.lumora.time, changes: window.changes, away: window.lumora.away }));
  assert.equal(after.time, hiddenAt, 'no game time passes while hidden');
  assert.equal(after.away, true);
  const [[hidden, t0], [suspended, t1]] = after.changes;
  assert.deepEqual([hidden, suspended], ['hidden', 'suspended']);
  assert.ok(t1 - t0 <= 100, `suspended ${t1 - t0} ms after the tab was hidden`);
  await tab.bringToFront();
  await tab.waitForFunction((t) => window.lumora.time > t && Module.lumoraAudio.context.state === 'running', { timeout: 5000, polling: 10 }, hiddenAt);
  assert.equal(typeof await tab.evaluate(() => window.lumora.persisted), 'boolean', 'persistent storage was asked for');
  await context.close();
});

test('cake making stores its settings between frames: no frame over 33 ms but those that build a scene, no temporary file left in storage', async () => {
  const context = await web.browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.goto(web.base + '?script=cake&start=GamePlaySceneSelection&trace=hidden&headless=1');
  await tab.waitForFunction(() => window.lumora.exitStatus !== null, { timeout: 120000, polling: 100 });
  const r = await tab.evaluate(async () => {
    const db = await new Promise((ok, fail) => { const q = indexedDB.open('/data'); q.onsuccess = () => ok(q.result); q.onerror = fail; });
    const keys = await new Promise((ok) => { const q = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys(); q.onsuccess = () => ok(q.result); });
    return { longest: window.lumora.longestFrameMs, slow: window.lumora.slowFrames, inFrame: window.lumora.storesInFrame,
      stored: window.lumora.stored, status: window.lumora.exitStatus, trace: window.lumora.trace, keys };
  });
  const building = new Set(events(r.trace).filter((e) => e.ev === 'scene' && /built|enter/.test(e.phase)).map((e) => e.t.toFixed(3)));
  const over = r.slow.filter(([t, ms]) => ms > 33 && !building.has(t.toFixed(3)));
  console.log(`cake: longest frame ${r.longest.toFixed(1)} ms (frames over 33 ms: ${JSON.stringify(r.slow.filter(([, ms]) => ms > 33))}, ` +
    `those that build a scene excepted: ${JSON.stringify(over)}), ${r.stored} stores; storage: ${r.keys.join(', ')}`);
  await context.close();
  assert.equal(r.status, 0);
  assert.ok(r.stored > 1);
  assert.equal(r.inFrame, 0);
  assert.deepEqual(over, []);
  assert.ok(r.keys.includes('/data/settings.json'), r.keys.join(', '));
  assert.deepEqual(r.keys.filter((k) => k.endsWith('.tmp')), []);
});

test('a bad address ends as the native player does: its exit status, and the reason on the end screen', async () => {
  for (const [query, status, reason] of [
    ['script=does-not-exist', 2, /cannot read the script \/scripts\/does-not-exist\.script/],
    ['start=NoSuchScene&headless=1', 2, /--start NoSuchScene: no such scene class/],
  ]) {
    const run = await runToEnd(query, 60000);
    assert.equal(run.status, status, query);
    assert.equal(run.endScreen.onTop, 'ended', query);
    assert.match(run.endScreen.text, /^the game has ended/, query);
    assert.match(run.endScreen.text, reason, query);
  }
});

test('two fingers: the game follows the first one only, whatever the second does', async () => {
  const context = await web.browser.createBrowserContext();
  const tab = await played(context, 'start=GamePlaySceneSelection&trace=hidden', { width: 960, height: 640, hasTouch: true, isMobile: true });
  await tab.waitForFunction(() => window.lumora.time >= 1, { timeout: 30000, polling: 10 });
  const cdp = await tab.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const first = { x: 100, y: 300, id: 1 }, second = { x: 700, y: 200, id: 2 };
  await touch('touchStart', [first]);
  await touch('touchStart', [first, second]);
  for (let k = 1; k <= 5; ++k) await touch('touchMove', [first, { ...second, x: 700 - 40 * k }]);
  await touch('touchMove', [{ ...first, x: 120 }, { ...second, x: 500 }]);
  await touch('touchMove', [{ ...first, x: 120 }]); // the second finger lifted
  await touch('touchStart', [{ ...first, x: 120 }, { ...second, id: 3 }]); // and put down again
  await touch('touchMove', [{ ...second, id: 3, x: 650 }]); // the first lifted, the other moves on
  await touch('touchEnd', []);
  await tab.waitForFunction(() => window.lumora.trace.filter((l) => l.includes('"ev":"touch"')).some((l) => l.includes('"up"')), { timeout: 5000, polling: 20 });
  await sleep(300);
  const touches = events(await tab.evaluate(() => window.lumora.trace)).filter((e) => e.ev === 'touch').map((e) => [e.phase, e.x, e.y]);
  await context.close();
  // Design points of the 960 x 640 page, origin bottom left.
  assert.deepEqual(touches, [['down', 100, 340], ['move', 120, 340], ['up', 120, 340]]);
});

test('where the browser shares files, each photo is offered to share or save instead of downloaded', async () => {
  const run = await runToEnd('script=makeup&start=GamePlaySceneSelection&trace=hidden&headless=1', 120000, {
    setup: () => {
      window.shared = [];
      navigator.canShare = (data) => !!data.files && data.files.every((f) => f instanceof File);
      navigator.share = async (data) => { window.shared.push(data.files.map((f) => [f.name, f.type, f.size])); };
      HTMLAnchorElement.prototype.click = function () { window.shared.push(['download', this.download]); };
    },
  });
  assert.equal(run.status, 0);
  // Two photos, each offered once.
  assert.deepEqual(run.photos.map((p) => [p.name, p.offered]), [1, 2].map((n) => [`lumora-photo-${n}.png`, 'share']));
});
