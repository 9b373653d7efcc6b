// The page's host app (player/web/host.js): it answers as the native player's simulated host does, on the
// game's clock, draws its views over the canvas and offers saved photos as downloads.
//   node --test tests/web/host.test.mjs   (see harness.mjs)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { useBrowser, nativeTrace, runToEnd, story, firstDifference, root, recordHostMessages } from './harness.mjs';

// Under /studio/ the same page with a studio's own host app in place of host.js, which acknowledges every
// message the moment it hears it (inside its receive).
const studioHost = `window.createLumoraHost = (game) => ({
  receive(json) { game.deliver(JSON.stringify({ calling_method_name: 'heard', calling_method_params: JSON.parse(json) })); },
  frame() {},
});`;
const web = useBrowser({
  serve(req, res) {
    if (new URL(req.url, 'http://127.0.0.1').pathname === '/studio/host.js') {
      res.writeHead(200, { 'Content-Type': 'text/javascript' }).end(studioHost);
      return true;
    }
    if (req.url.startsWith('/studio/')) req.url = req.url.slice('/studio'.length); // the page's own files
    return false;
  },
});
const name = (json) => JSON.parse(json).calling_method_name;

test('the ad break of the overlay demo: the page\'s host answers as --host desktop, and ?host=silent as --host silent', async () => {
  const cases = [
    // The interstitial asked for 2 s after the scene's first frame (0.033 s) covers the game until the host
    // closes it 3 s later.
    { host: 'desktop', adBreak: [['out', 'loadAdMobInterstitial', 2.033, true], ['in', 'onCloseReturn', 5.033, false]] },
    // Nobody answers: nothing is shown, and the game gives up waiting on its own.
    { host: 'silent', adBreak: [['out', 'loadAdMobInterstitial', 2.033, false]] },
  ];
  for (const c of cases) {
    const native = nativeTrace(['--start', 'OverlayDemo', '--seconds', '8', '--host', c.host]);
    const run = await runToEnd(`start=OverlayDemo&seconds=8&host=${c.host}&trace=hidden&headless=1`, 60000, { setup: recordHostMessages });
    assert.equal(firstDifference(story(native), story(run.trace)), '', c.host);
    const adBreak = run.host.filter((m) => /Interstitial|onCloseReturn/.test(name(m.json)) && name(m.json) !== 'requestAdMobInterstitial');
    assert.deepEqual(adBreak.map((m) => [m.direction, name(m.json), Math.round(m.time * 1000) / 1000, m.interstitial]), c.adBreak, c.host);
  }
});

test('each photo the game saves is offered once as a download of the picture', async () => {
  // Two photos in make-up 0.5 s apart, each saved twice (at once and 2.2 s later): one download each.
  const native = nativeTrace(['--start', 'GamePlaySceneSelection', '--script', join(root, 'tests/playthroughs/makeup.script')],
    ['data/gallery/photo_1.png', 'data/gallery/photo_2.png']);
  assert.equal(native.trace.filter((l) => l.includes('savePhoto')).length, 4);
  const saves = 2;
  const downloads = mkdtempSync(join(tmpdir(), 'lumora-downloads-'));
  try {
    const context = await web.browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } });
    const run = await runToEnd('script=makeup&start=GamePlaySceneSelection&trace=hidden&headless=1', 120000, { context });
    assert.equal(run.status, 0);
    const finished = () => readdirSync(downloads).filter((f) => f.endsWith('.png'));
    for (let waited = 0; finished().length < saves && waited < 10000; waited += 100) await new Promise((ok) => setTimeout(ok, 100));
    await context.close();
    // Nothing more comes of the repeated messages.
    await new Promise((ok) => setTimeout(ok, 500));
    assert.deepEqual(finished().sort(), ['lumora-photo-1.png', 'lumora-photo-2.png']);
    // PNGs of the same size as the native gallery's copies (the pixels differ a little between the GLs), each
    // its own photo.
    const size = (png) => [png.subarray(1, 4).toString(), png.readUInt32BE(16), png.readUInt32BE(20)];
    const [first, second] = ['lumora-photo-1.png', 'lumora-photo-2.png'].map((f) => readFileSync(join(downloads, f)));
    assert.deepEqual(size(first), size(native.files['data/gallery/photo_1.png']));
    assert.deepEqual(size(second), size(native.files['data/gallery/photo_2.png']));
    assert.equal(size(first)[0], 'PNG');
    assert.notDeepEqual(first, second);
  } finally {
    rmSync(downloads, { recursive: true, force: true });
  }
});

// The host by itself, on a blank page of the same server, with a game played by the test: what no
// playthrough reaches (another frame size, messages out of turn, the frame an answer is due in).
test('the page\'s host on its own: answers due on the game\'s clock, the banner sized to the frame, messages out of turn', async () => {
  const context = await web.browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.goto(web.base + 'missing-page');
  await tab.addScriptTag({ url: web.base + 'host.js' });
  const steps = await tab.evaluate(() => {
    const view = document.body.appendChild(document.createElement('div'));
    const answers = [];
    const game = { clock: { time: 0, width: 800, height: 480 }, dataDir: '/data', view, readFile: () => null,
      deliver: (json) => answers.push(json) };
    const host = window.createLumoraHost(game);
    const shown = (v) => { const e = view.querySelector('.lumora-' + v); return !!e && !e.hidden; };
    const frame = 1 / 30;
    const log = [];
    const at = (frames, what) => {
      game.clock.time = frames * frame;
      if (what) host.receive(JSON.stringify({ calling_method_name: what }));
      else host.frame();
      log.push([frames, what || 'frame', answers.splice(0).join(' '), shown('banner'), shown('interstitial')]);
    };
    at(0, 'showAd'); // not loaded yet: nothing to show
    at(3, 'loadAdMobBanner');
    at(32, null);
    at(33, null); // 1 s later
    at(34, 'hideAd');
    at(35, 'showAd');
    at(40, 'loadAdMobInterstitial'); // none prepared: nothing
    at(41, 'requestAdMobInterstitial');
    at(42, 'loadAdMobInterstitial');
    at(60, 'loadAdMobInterstitial'); // already showing: nothing more
    at(131, null);
    at(132, null); // 3 s after it was shown
    at(133, 'loadAdMobInterstitial'); // used up
    at(134, 'savePhoto'); // no picture: no download
    return { log, bannerHeight: view.querySelector('.lumora-banner').style.height };
  });
  await context.close();
  const returnFromBanner = '{"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"60"}}';
  assert.deepEqual(steps.log, [
    [0, 'showAd', '', false, false],
    [3, 'loadAdMobBanner', '', false, false],
    [32, 'frame', '', false, false],
    [33, 'frame', returnFromBanner, true, false],
    [34, 'hideAd', '', false, false],
    [35, 'showAd', '', true, false],
    [40, 'loadAdMobInterstitial', '', true, false],
    [41, 'requestAdMobInterstitial', '', true, false],
    [42, 'loadAdMobInterstitial', '', false, true],
    [60, 'loadAdMobInterstitial', '', false, true],
    [131, 'frame', '', false, true],
    [132, 'frame', '{"calling_method_name":"onCloseReturn"}', true, false],
    [133, 'loadAdMobInterstitial', '', true, false],
    [134, 'savePhoto', '', true, false],
  ]);
  assert.equal(steps.bannerHeight, '12.5%');
});

test('a studio\'s own host app in place of the page\'s: answers given at once reach the game at the end of the frame', async () => {
  const run = await runToEnd('start=OverlayDemo&seconds=3&trace=hidden&headless=1', 60000, { path: 'studio/' });
  const lines = run.trace.map((l) => JSON.parse(l));
  const sent = lines.filter((e) => e.ev === 'host_out');
  const answers = lines.filter((e) => e.ev === 'host_in');
  assert.ok(sent.length >= 5, 'the demo talks to its host');
  // Each acknowledged, in order, in the frame it was sent in (or the first frame, for what the launch sent)...
  assert.deepEqual(answers.map((e) => JSON.parse(e.json).calling_method_params), sent.map((e) => JSON.parse(e.json)));
  assert.deepEqual(answers.map((e) => e.f), sent.map((e) => Math.max(e.f, 1)));
  // ...after everything else the game did in that frame: never inside the game's own sending.
  lines.forEach((e, i) => {
    if (e.ev === 'host_in') assert.ok(lines.slice(i + 1).every((later) => later.ev === 'host_in' || later.f > e.f), JSON.stringify(e));
  });
});
