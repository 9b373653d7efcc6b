// The browser version in headless Chromium against the native player of the desktop build (see
// harness.mjs for what runs where).
//   node --test tests/web/browser.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { useBrowser, nativeTrace, runToEnd, story, firstDifference, root, player, recordHostMessages, screenshot, endScreen,
  differingPixels } from './harness.mjs';

const web = useBrowser();

// Every activity's playthrough from the hub, and the launch to the hub; the whole-game script plays the same
// scripts one after the other, so it would only double the run.
const scripts = readdirSync(join(root, 'tests/playthroughs'))
  .filter((f) => f.endsWith('.script') && f !== 'full-game.script')
  .sort();
for (const script of scripts) {
  test(`playthrough ${script} leaves the native player's trace in the browser`, async () => {
    const start = script === 'launch-to-hub.script' ? [] : ['--start', 'GamePlaySceneSelection'];
    const native = nativeTrace(['--script', join(root, 'tests/playthroughs', script), ...start]);
    const query = `script=${script}&trace=hidden&headless=1` + (start.length ? '&start=GamePlaySceneSelection' : '');
    const web = await runToEnd(query);
    assert.equal(web.status, 0);
    // The script's end ends the game: the page says so in place of the game.
    assert.deepEqual(web.endScreen, { onTop: 'ended', text: 'the game has ended', canvasShown: false });
    assert.ok(native.length > 20, 'the native run traced its story');
    assert.equal(firstDifference(story(native), story(web.trace)), '');
    // Each photo the game saves (twice: at once and as it leaves the screen) is offered once, a PNG.
    const saves = native.filter((l) => l.includes('savePhoto')).length;
    assert.equal(web.photos.length, saves / 2);
    assert.ok(web.photos.every((p) => p.png && p.bytes > 1000), JSON.stringify(web.photos));
  });
}

// --- Played by hand: the page as a person opens it, paced by the browser, tapped with the mouse. ---

const events = (lines) => lines.map((l) => JSON.parse(l));
const downs = (lines) => events(lines).filter((e) => e.ev === 'touch' && e.phase === 'down');


// What the game did in the frame of each back key, after the key, without the times.
function reactionsToBack(lines) {
  const all = events(story(lines));
  return all.flatMap((e, i) => (e.ev === 'key' ? [all.slice(i + 1).filter((r) => r.f === e.f).map(({ t, f, ...r }) => r)] : []));
}

class Tab {
  constructor(tab) { this.tab = tab; }
  // The nth line (from 1) that matches, once it is there.
  async traced(pattern, timeout = 30000, n = 1) {
    const source = pattern.source;
    if (process.env.DEBUG_TRACE) setTimeout(async () => console.log((await this.trace().catch(() => [])).slice(-40).join('\n')), timeout - 500);
    const nth = (s, n) => window.lumora.trace.filter((l) => new RegExp(s).test(l))[n - 1];
    await this.tab.waitForFunction(nth, { timeout, polling: 50 }, source, n);
    return this.tab.evaluate(nth, source, n);
  }
  async until(time, timeout = 30000) {
    await this.tab.waitForFunction((t) => window.lumora.time >= t, { timeout, polling: 10 }, time);
  }
  // A tap at a design point (origin bottom left) of the 960 x 640 page.
  async tap({ x, y }) {
    await this.tab.mouse.move(x, 640 - y);
    await this.tab.mouse.down();
    await new Promise((ok) => setTimeout(ok, 60));
    await this.tab.mouse.up();
  }
  trace() { return this.tab.evaluate(() => window.lumora.trace); }
}

// The page opened from its address with a tap on "tap to play", in a context of its own.
async function openByHand(context, query = 'trace=hidden') {
  const tab = await context.newPage();
  await tab.setViewport({ width: 960, height: 640 });
  // What the page hears of the host bridge.
  await tab.evaluateOnNewDocument(recordHostMessages);
  tab.on('pageerror', (e) => console.error('page error:', e.message));
  await tab.goto(web.base + '?' + query);
  await tab.waitForSelector('#start', { visible: true });
  await tab.click('#start');
  return new Tab(tab);
}

test('played by hand: the launch reaches the main menu on time, taps reach the hub and cake making past the ad break (not under its interstitial), the back key and the browser\'s back button work the exit dialog, its yes ends the game', async () => {
  // The native reference plays the same way: from the launch to the hub, then the cake's first stage.
  const lines = (name) => readFileSync(join(root, 'tests/playthroughs', name), 'utf8').split('\n');
  const cakeStart = lines('cake.script');
  const script = [...lines('launch-to-hub.script').filter((l) => !l.startsWith('shot')),
    ...cakeStart.slice(0, cakeStart.findIndex((l) => l.startsWith('until anim ready1_0')) + 1),
    // The back key opens the exit dialog, closes it, opens it again, and its yes ends the game.
    'key back', 'wait 1', 'key back', 'wait 2', 'key back', 'wait 0.6', 'tap @exitMenu.csb/text/yes'];
  const folder = mkdtempSync(join(tmpdir(), 'lumora-script-'));
  writeFileSync(join(folder, 'hand.script'), script.join('\n') + '\n');
  const native = nativeTrace(['--script', join(folder, 'hand.script')]);
  rmSync(folder, { recursive: true, force: true });
  const context = await web.browser.createBrowserContext();
  const tab = await openByHand(context);
  await tab.traced(/"name":"MainMenu","phase":"ready"/);
  // From the navigation to the first frame on the canvas (the tap on the start screen included).
  const firstFrame = await tab.tab.evaluate(() => window.lumora.firstFrameMs);
  assert.ok(firstFrame > 0, 'the first frame was reported');
  console.log(`first frame ${Math.round(firstFrame)} ms after the navigation`);
  // The tap on the start screen let the sound on: the splash's sound was decoded and played.
  const sound = await tab.tab.evaluate(() => ({ state: Module.lumoraAudio.context.state, started: Module.lumoraAudio.started }));
  assert.equal(sound.state, 'running');
  assert.ok(sound.started > 0, 'a sound was played');
  const scenes = (lines) => lines.filter((l) => l.includes('"ev":"scene"'));
  const menuReady = scenes(native).findIndex((l) => /"MainMenu","phase":"ready"/.test(l));
  assert.deepEqual(scenes(await tab.trace()).slice(0, menuReady + 1), scenes(native).slice(0, menuReady + 1));
  assert.match(scenes(native)[menuReady], /"t":6\.633,/);

  // The privacy notice's OK, then play: at the game times the playthrough taps them.
  const [ok, play, board, firstShade] = downs(native);
  await tab.until(ok.t);
  await tab.tap(ok);
  await tab.until(play.t + 0.1);
  await tab.tap(play);
  const hub = JSON.parse(await tab.traced(/"name":"GamePlaySceneSelection","phase":"ready"/));

  // The cake board (its buttons come alive 3 s after the hub is ready), then the first stage's shade.
  await tab.until(hub.t + 3.6);
  await tab.tap(board);
  await tab.traced(/"name":"GamePlaySceneCackMake","phase":"ready"/);
  // The ad break: the interstitial the game asks for covers the game, drawn by the page.
  await tab.tab.waitForFunction(() => window.hostMessages.some((m) => m.json.includes('"loadAdMobInterstitial"')), { timeout: 15000, polling: 20 });
  const [cover] = await screenshot(tab.tab, 'interstitial', [[20, 20]]);
  assert.deepEqual(cover, [40, 44, 52], 'the interstitial is on screen');
  // It takes the finger and the back key, as a device's host does: neither reaches the game while it shows.
  const shownAt = (await tab.trace()).length;
  await tab.tap({ x: 480, y: 320 });
  await tab.tab.keyboard.press('Escape');
  await tab.until((await tab.tab.evaluate(() => window.lumora.time)) + 0.3);
  assert.deepEqual((await tab.trace()).slice(shownAt).filter((l) => /"ev":"(touch|key)"/.test(l)), []);
  await tab.traced(/"name":"ready_0"/);
  await tab.until(JSON.parse(await tab.traced(/"name":"ready_0"/)).t + 0.1);
  await tab.tap(firstShade);
  await tab.traced(/"name":"ready1_0"/, 10000);

  // The banner asked of the host app, as a message to the page; the interstitial shown until the host app
  // closed it, 3 s of game time after the game asked for it.
  const heard = await tab.tab.evaluate(() => window.hostMessages);
  assert.ok(heard.some((m) => m.direction === 'out' && m.json.includes('"showAd"')), JSON.stringify(heard.slice(0, 5)));
  const adBreak = heard.filter((m) => /"(loadAdMobInterstitial|onCloseReturn)"/.test(m.json));
  assert.deepEqual(adBreak.map((m) => [m.direction, m.interstitial]), [['out', true], ['in', false]]);
  assert.ok(Math.abs(adBreak[1].time - adBreak[0].time - 3) < 1e-6, JSON.stringify(adBreak));

  await tab.tab.keyboard.press('Escape');
  const back = /"ev":"key","name":"back"/, exitIn = /"timeline":"exitMenu.csb","node":"exitMenu","name":"exitIn"/;
  const firstBack = JSON.parse(await tab.traced(back));
  await tab.traced(exitIn);

  // The browser's back button is the back key as well: it closes the dialog, and the banner the host app
  // loaded at the hub comes back, drawn by the page over the top of the game.
  await tab.until(firstBack.t + 1);
  await tab.tab.goBack();
  const secondBack = JSON.parse(await tab.traced(back, 10000, 2));
  await tab.traced(/"name":"exitOut"/);
  const banner = await tab.tab.evaluate(() => {
    const r = document.querySelector('#host .lumora-banner').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  assert.deepEqual(banner, [0, 0, 960, 80]);
  const [strip, belowBanner] = await screenshot(tab.tab, 'banner', [[20, 20], [480, 200]]);
  assert.deepEqual(strip, [235, 180, 60], 'the banner strip is on screen');
  assert.notDeepEqual(belowBanner, [235, 180, 60]);

  // Again: the dialog opens; its yes ends the game, and the page says so in place of the game.
  await tab.until(secondBack.t + 2);
  await tab.tab.goBack();
  const thirdBack = JSON.parse(await tab.traced(back, 10000, 3));
  await tab.traced(exitIn, 10000, 2);
  assert.equal(await tab.tab.evaluate(() => getComputedStyle(document.querySelector('#host .lumora-banner')).display), 'none');
  await tab.until(thirdBack.t + 0.6);
  await tab.tap(downs(native)[4]);
  await tab.traced(/"ev":"exit","status":0/);
  await tab.tab.waitForFunction(() => window.lumora.exitStatus === 0, { timeout: 10000 });
  assert.deepEqual(await endScreen(tab.tab), { onTop: 'ended', text: 'the game has ended', canvasShown: false });
  const [middle] = await screenshot(tab.tab, 'ended', [[100, 100]]);
  assert.deepEqual(middle, [0x2a, 0x1f, 0x4d], 'the end screen covers the page');

  // Each press did in its frame what the back key did natively.
  assert.deepEqual(reactionsToBack(await tab.trace()), reactionsToBack(native));
  await context.close();
});

test('a reload keeps what the game stored before it', async () => {
  // Natively: cake making played to its end, then the launch again on the same data folder.
  const data = mkdtempSync(join(tmpdir(), 'lumora-native-'));
  const run = (args) => execFileSync(player, ['--headless', '--data-dir', data, '--trace', '-', ...args], { cwd: data, env: { ...process.env, LUMORA_PROMO_SERVER: '' }, maxBuffer: 1 << 28 })
    .toString().split('\n').filter((l) => l.startsWith('{'));
  run(['--start', 'GamePlaySceneSelection', '--script', join(root, 'tests/playthroughs/cake.script')]);
  const again = run(['--seconds', '7']);
  rmSync(data, { recursive: true, force: true });
  const fresh = nativeTrace(['--seconds', '7']);
  assert.notDeepEqual(story(again), story(fresh), 'the stored settings change the next launch');

  const context = await web.browser.createBrowserContext();
  const tab = await context.newPage();
  // Left while the game still runs, once the cake's last setting was written (the page stores after every
  // frame that wrote one, not only at the end).
  const cake = nativeTrace(['--start', 'GamePlaySceneSelection', '--script', join(root, 'tests/playthroughs/cake.script')]);
  const lastSetting = cake.filter((l) => l.includes('"ev":"setting"')).length;
  await tab.goto(web.base + '?script=cake&start=GamePlaySceneSelection&trace=hidden&headless=1&seconds=3600');
  await tab.waitForFunction((n) => window.lumora.trace.filter((l) => l.includes('"ev":"setting"')).length >= n,
    { timeout: 120000, polling: 20 }, lastSetting);
  await tab.waitForFunction(() => window.lumora.stored > 0 && !window.lumora.storing, { timeout: 10000, polling: 20 });
  assert.equal(await tab.evaluate(() => window.lumora.exitStatus), null, 'the game was still running');
  await tab.goto(web.base + '?trace=hidden&headless=1&seconds=7');
  await tab.waitForFunction(() => window.lumora.exitStatus !== null, { timeout: 60000, polling: 100 });
  assert.equal(firstDifference(story(again), story(await tab.evaluate(() => window.lumora.trace))), '');
  await context.close();
});

test('the main menu drawn in the browser matches the native shot at the same game time', async () => {
  const native = nativeTrace(['--script', join(root, 'tests/playthroughs/launch-to-hub.script')], ['3-main-menu.png']);
  const context = await web.browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.goto(web.base + '?script=launch-to-hub&headless=1&trace=hidden');
  await tab.waitForFunction(() => window.lumora.exitStatus !== null, { timeout: 60000, polling: 100 });
  const shot = await tab.evaluate(() => {
    const bytes = FS.readFile('/3-main-menu.png');
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    return btoa(text);
  });
  const diff = await differingPixels(tab, native.files['3-main-menu.png'].toString('base64'), shot);
  console.log('main menu, browser against native:', JSON.stringify(diff));
  assert.deepEqual(diff.size, [960, 640]);
  assert.ok(diff.differ / diff.total < 0.005, `${diff.differ} of ${diff.total} pixels differ`);
  await context.close();
});

test('what the canvas shows after frames drawn only where they changed is the whole frame the native player draws', async () => {
  // The main menu a frame before the launch script's shot of it: by then the page has shown a run of frames
  // repaired where they changed since the last whole one (the fade). The native player shoots that frame
  // whole.
  const script = readFileSync(join(root, 'tests/playthroughs/launch-to-hub.script'), 'utf8').split('\n');
  const untilMenu = script.indexOf('until scene MainMenu');
  assert.equal(script[untilMenu + 1], 'wait 1.5', 'the launch script waits 1.5 s on the menu before its shot');
  const dir = mkdtempSync(join(tmpdir(), 'lumora-canvas-'));
  const nativeScript = join(dir, 'menu.script');
  writeFileSync(nativeScript, [...script.slice(0, untilMenu + 1), 'frames 44', 'shot menu.png', 'quit', ''].join('\n'));
  const native = nativeTrace(['--script', nativeScript], ['menu.png']);
  rmSync(dir, { recursive: true, force: true });
  const menuFrame = JSON.parse(native.trace.find((l) => /"ev":"scene","name":"MainMenu"/.test(l))).f + 44;

  const context = await web.browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.setViewport({ width: 960, height: 640, deviceScaleFactor: 1 });
  // Paced as a played page is (not headless), so that every frame is shown on the canvas.
  await tab.goto(web.base + '?script=launch-to-hub');
  const shown = await tab.evaluate((frame) => new Promise((resolve) => {
    const atFrameEnd = Module.onGameFrame;
    Module.onGameFrame = (reported) => {
      atFrameEnd(reported);
      if (Math.round(reported.time * 30) !== frame) return;
      const copy = document.createElement('canvas');
      copy.width = 960;
      copy.height = 640;
      copy.getContext('2d').drawImage(document.getElementById('canvas'), 0, 0);
      resolve(copy.toDataURL('image/png').split(',')[1]);
    };
  }), menuFrame);
  const diff = await differingPixels(tab, native.files['menu.png'].toString('base64'), shown);
  console.log('main menu on the canvas against the native shot:', JSON.stringify(diff));
  assert.deepEqual(diff.size, [960, 640]);
  assert.ok(diff.differ / diff.total < 0.005, `${diff.differ} of ${diff.total} pixels differ`);
  await context.close();
});
