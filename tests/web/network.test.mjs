// The browser version's network: the promotion documents and pictures fetched through the browser's fetch
// from a promotion server this test starts on 127.0.0.1 (another origin than the page's, so every answer
// carries the CORS header the page needs), against the native player's run on the same server.
//   node --test tests/web/network.test.mjs    (see harness.mjs for the folders it uses)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { execFile } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';
import { useBrowser, player } from './harness.mjs';

const web = useBrowser();

const exitPath = '/tavikstudio_extra/universal/back_exit.xml';
const startPath = '/tavikstudio_extra/universal/start_universal_landscape.txt';

// A PNG picture of one colour.
function png(width, height, [r, g, b]) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    for (let k = 0; k < 8; ++k) n = n & 1 ? 0xedb88320 ^ (n >>> 1) : n >>> 1;
    return n >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const length = Buffer.alloc(4), sum = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    sum.writeUInt32BE(crc(body));
    return Buffer.concat([length, body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8 bits, RGB
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: width }, () => [r, g, b]).flat())]);
  const pixels = deflateSync(Buffer.concat(Array.from({ length: height }, () => row)));
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header), chunk('IDAT', pixels),
    chunk('IEND', Buffer.alloc(0))]);
}

// The promotion server, answering each path as `routes` says (404 for any other): `status`, `body` and
// `location`, or
// `stall` (no answer until the server is closed), or `cutAfter` (the whole length announced, that many
// bytes sent, then the connection closed).
async function promotionServer() {
  const routes = {};
  const server = createServer((req, res) => {
    const route = routes[new URL(req.url, 'http://127.0.0.1').pathname] || { status: 404 };
    res.setHeader('Access-Control-Allow-Origin', '*');
    if (route.stall) return;
    const body = Buffer.from(route.body || '');
    res.writeHead(route.status || 200, { 'Content-Type': 'application/octet-stream', 'Content-Length': body.length,
      ...(route.location && { Location: route.location }) });
    if (route.cutAfter === undefined) return res.end(body);
    res.write(body.subarray(0, route.cutAfter), () => res.destroy());
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const base = `http://127.0.0.1:${server.address().port}`;
  return { base, routes, close: () => { server.closeAllConnections(); server.close(); } };
}

// The native player on the data folder `data`, paced to the wall clock as the page is; asynchronous, so
// that this process's promotion server answers it.
function nativeRun(data, args) {
  return new Promise((resolve, reject) => {
    execFile(player, ['--headless', '--realtime', '--data-dir', data, '--trace', '-', ...args],
      { cwd: data, env: { ...process.env, LUMORA_PROMO_SERVER: '' }, maxBuffer: 1 << 28 },
      (error, out) => (error ? reject(error) : resolve(out.split('\n').filter((l) => l.startsWith('{')))));
  });
}

const events = (lines) => lines.map((l) => JSON.parse(l));
// The transfers of a run, each as "ev url status-or-error", in the order they ended.
const transfers = (lines) => events(lines).filter((e) => e.ev === 'http' || e.ev === 'download')
  .map((e) => `${e.ev} ${e.url} ${e.error ?? e.status}`);

// The page opened as a person opens it (a tap on "tap to play"), paced by the browser, until the run ends.
async function playToEnd(tab, query) {
  await tab.goto(web.base + '?' + query);
  await tab.waitForSelector('#start', { visible: true });
  await tab.click('#start');
  await tab.waitForFunction(() => window.lumora.exitStatus !== null, { timeout: 60000, polling: 100 });
  return tab.evaluate(() => window.lumora.trace);
}

const readData = (tab, file) => tab.evaluate((f) => {
  try { return Array.from(FS.readFile('/data/' + f)); } catch (e) { return null; }
}, file);

test('the launch fetches the promotion documents and shows the downloaded picture, which a reload keeps', async () => {
  const promo = await promotionServer();
  const picture = png(480, 320, [200, 40, 160]);
  Object.assign(promo.routes, {
    [exitPath]: { body: `<ids>com.tavik.one,com.tavik.two,com.tavik.three,com.tavik.four</ids><img>${promo.base}/exit.png</img>` },
    [startPath]: { body: `a=on|b=off|u=2|l=5|s=1|ids=com.a.one|thumb=|pro=com.a.pro|img=${promo.base}/pro.png` },
    '/exit.png': { body: png(400, 400, [20, 120, 220]) },
    '/pro.png': { body: picture },
  });
  const data = mkdtempSync(join(tmpdir(), 'lumora-native-'));
  const context = await web.browser.createBrowserContext();
  try {
    // The launch to the main menu, where the panel opens on the promotion picture: natively and in the page
    // at the same time, on the same server.
    const tab = await context.newPage();
    tab.on('pageerror', (e) => console.error('page error:', e.message));
    const [native, browser] = await Promise.all([nativeRun(data, ['--promo-server', promo.base, '--seconds', '9']),
      playToEnd(tab, `trace=hidden&seconds=9&promo-server=${encodeURIComponent(promo.base)}`)]);

    // The same transfers on both platforms; the start document is asked for again by the main menu's panel.
    // Both documents are asked for at once, so they may end in either order. When each ended depends on the
    // network, so it is only shown.
    const expected = [
      `http ${promo.base}${exitPath} 200`, `http ${promo.base}${startPath} 200`,
      `download ${promo.base}/exit.png 200`, `download ${promo.base}/pro.png 200`, `http ${promo.base}${startPath} 200`,
    ];
    const ended = (lines) => events(lines).filter((e) => e.ev === 'http' || e.ev === 'download')
      .map((e) => `${e.url.replace(promo.base, '')} ${e.t} s`).join(', ');
    console.log(`transfers ended, native: ${ended(native)}; browser: ${ended(browser)}`);
    assert.deepEqual(transfers(native).sort(), expected.sort());
    assert.deepEqual(transfers(browser).sort(), expected.sort());
    // The documents, asked for when the splash is built, are answered through the frame loop: on a later frame.
    const splash = events(browser).find((e) => e.ev === 'scene' && e.name === 'Splash' && e.phase === 'built');
    const first = events(browser).find((e) => e.ev === 'http');
    assert.ok(first.f > splash.f, `asked for on frame ${splash.f}, answered on frame ${first.f}`);
    // The picture in the data folder and the panel opening on it.
    assert.deepEqual(await readData(tab, 'adImage.png'), Array.from(picture));
    const opening = (lines) => events(lines).filter((e) => e.ev === 'anim' && e.name === 'adIncoming').length;
    assert.equal(opening(native), 1);
    assert.equal(opening(browser), 1);

    // A download cut off by the end of a page, as its temporary file would be left in the stored folder.
    await tab.evaluate(() => new Promise((ok) => {
      FS.writeFile('/data/adImage.png.part7', 'half a picture');
      FS.syncfs(false, ok);
    }));
    // Reloaded, without a server: nothing is asked for (each launch starts the promotion afresh), the
    // picture is still in the data folder, read back from the browser's storage, and the unfinished file
    // is gone.
    await tab.goto(web.base + '?trace=hidden&seconds=1&headless=1');
    await tab.waitForFunction(() => window.lumora.exitStatus !== null, { timeout: 60000, polling: 100 });
    const again = await tab.evaluate(() => window.lumora.trace);
    assert.deepEqual(transfers(again), []);
    assert.deepEqual(await readData(tab, 'adImage.png'), Array.from(picture));
    assert.equal(await readData(tab, 'adImage.png.part7'), null);
    assert.ok(again.some((l) => l.includes('removed 1 unfinished file(s) of an earlier run')));
  } finally {
    await context.close();
    promo.close();
    rmSync(data, { recursive: true, force: true });
  }
});

// Waits for the first trace line that matches `pattern` and returns it as an event.
async function traced(tab, pattern, timeout = 30000) {
  await tab.waitForFunction((s) => window.lumora.trace.some((l) => new RegExp(s).test(l)), { timeout, polling: 50 }, pattern.source);
  return JSON.parse(await tab.evaluate((s) => window.lumora.trace.find((l) => new RegExp(s).test(l)), pattern.source));
}

test('a missing picture and a server that stalls never hold up the child', async () => {
  const promo = await promotionServer();
  Object.assign(promo.routes, {
    [exitPath]: { stall: true },
    [startPath]: { body: `a=off|b=off|u=2|l=5|s=1|ids=com.a.one|thumb=|pro=com.a.pro|img=${promo.base}/missing.png` },
  });
  const context = await web.browser.createBrowserContext();
  try {
    const tab = await context.newPage();
    tab.on('pageerror', (e) => console.error('page error:', e.message));
    // The launch, the privacy notice's OK and the play button, paced by the browser; the game goes on after.
    await tab.goto(web.base + `?script=launch-to-hub&trace=hidden&seconds=60&promo-server=${encodeURIComponent(promo.base)}`);
    const hub = await traced(tab, /"name":"GamePlaySceneSelection","phase":"ready"/);
    assert.ok((await tab.evaluate(() => window.lumora.trace)).some((l) => l.includes(`"ev":"download","url":"${promo.base}/missing.png","status":404`)));
    await tab.waitForFunction((t) => window.lumora.time >= t, { timeout: 10000, polling: 20 }, hub.t + 1);

    // The back key opens the exit dialog in its own frame, whatever the exit document's request is doing.
    await tab.keyboard.press('Escape');
    const key = await traced(tab, /"ev":"key","name":"back"/);
    const dialog = await traced(tab, /"timeline":"exitMenu.csb","node":"exitMenu","name":"exitIn"/);
    assert.equal(dialog.f, key.f);
    // The stalled request ended at its time limit, after the game had gone on for seconds meanwhile (a
    // transfer that held up the frame loop would end in the frame that asked).
    const stalled = await traced(tab, new RegExp(`"ev":"http","url":"${promo.base}${exitPath}","error":`), 20000);
    assert.match(stalled.error, /timed out/);
    assert.ok(stalled.t > 1, `the stalled request ended at ${stalled.t} s`);
  } finally {
    await context.close();
    promo.close();
  }
});

// What the page and the native player make of broken answers, one launch each: the transfers' trace lines
// in order (a RegExp where the platforms word an error differently), and no picture left in the data folder, not
// even a temporary file.
test('broken answers end as errors and leave no file behind, as natively', async () => {
  const promo = await promotionServer();
  const start = `${promo.base}${startPath}`, picture = `${promo.base}/pro.png`;
  const withPicture = { body: `a=on|b=off|u=2|l=5|s=1|ids=com.a.one|thumb=|pro=com.a.pro|img=${picture}` };
  const faults = [
    { what: 'a start document over the size cap', start: { body: 'a=on|' + 'x'.repeat(70000) },
      expect: [`http ${start} body larger than 65536 bytes`] },
    { what: 'a server error', start: { status: 500 }, expect: [`http ${start} 500`] },
    // Never followed; the browser hides a redirect's status, so there it ends as an error.
    { what: 'a redirect', start: { status: 302, location: '/elsewhere' }, elsewhere: withPicture,
      expect: [new RegExp(`^http ${start} (302|redirected; redirects are not followed)$`)] },
    { what: 'a picture that is not one', start: withPicture, picture: { body: '<html>Sign in</html>' },
      expect: [`download ${picture} not a valid PNG picture: no PNG signature`, `http ${start} 200`] },
    { what: 'a picture cut short', start: withPicture, picture: { body: png(64, 64, [1, 2, 3]), cutAfter: 40 },
      expect: [new RegExp(`^download ${picture} \\D`), `http ${start} 200`] },
  ];
  const context = await web.browser.createBrowserContext();
  try {
    for (const f of faults) {
      Object.assign(promo.routes, { [startPath]: f.start, '/pro.png': f.picture, '/elsewhere': f.elsewhere });
      const data = mkdtempSync(join(tmpdir(), 'lumora-native-'));
      const tab = await context.newPage();
      const [native, browser] = await Promise.all([nativeRun(data, ['--promo-server', promo.base, '--seconds', '3']),
        playToEnd(tab, `trace=hidden&seconds=3&promo-server=${encodeURIComponent(promo.base)}`)]);
      const files = { native: readdirSync(data), browser: await tab.evaluate(() => FS.readdir('/data')) };
      rmSync(data, { recursive: true, force: true });
      for (const [name, lines] of [['native', native], ['browser', browser]]) {
        const got = transfers(lines).filter((l) => !l.includes(exitPath)).sort();
        const message = `${f.what}, ${name}: ${JSON.stringify(got)}`;
        assert.equal(got.length, f.expect.length, message);
        f.expect.forEach((e, i) => (e instanceof RegExp ? assert.match(got[i], e, message) : assert.equal(got[i], e, message)));
        assert.deepEqual(files[name].filter((n) => n.includes('Image.png')), [], `${f.what}, ${name}: ${files[name]}`);
      }
      await tab.close();
    }
  } finally {
    await context.close();
    promo.close();
  }
});

// A link cannot point the game at a server elsewhere: the page takes only a server on this machine or its
// own origin. (The refused addresses are still this machine's, so a fault here sends nothing outside.)
test('the page takes a promotion server only on this machine or its own origin', async () => {
  const promo = await promotionServer();
  const port = new URL(promo.base).port;
  const own = web.base.replace(/\/$/, '');
  const cases = [
    [promo.base, promo.base],
    [`http://localhost:${port}/some/path`, `http://localhost:${port}`],
    [own, own],
    [`http://0.0.0.0:${port}`, null],
    [`http://127.0.0.1@0.0.0.0:${port}`, null],
    [`ftp://127.0.0.1:${port}`, null],
    ['not a url', null],
  ];
  const context = await web.browser.createBrowserContext();
  try {
    for (const [given, taken] of cases) {
      const tab = await context.newPage();
      await tab.goto(web.base + `?trace=hidden&headless=1&seconds=2&promo-server=${encodeURIComponent(given)}`);
      await tab.waitForFunction(() => window.lumora.exitStatus !== null, { timeout: 60000, polling: 100 });
      const lines = await tab.evaluate(() => window.lumora.trace);
      const asked = [...new Set(events(lines).filter((e) => e.ev === 'http').map((e) => new URL(e.url).origin))];
      assert.deepEqual(asked, taken ? [taken] : [], given);
      assert.equal(lines.some((l) => l.includes('promotion: no server configured')), !taken, given);
      await tab.close();
    }
  } finally {
    await context.close();
    promo.close();
  }
});
