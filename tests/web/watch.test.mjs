// The page's watch of the pack (?watch=1): told by the server that a pack file was made again, it fetches
// the file, writes it over its copy and the game takes it in as the native player does. This test is the
// server: it says which file changed and answers with its bytes (web-serve's watch.mjs does so for the
// generator's files).
//   node --test tests/web/watch.test.mjs   (see harness.mjs)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { useBrowser, open, root } from './harness.mjs';

let listener = null;
const files = new Map();
const web = useBrowser({
  serve(req, res) {
    const path = new URL(req.url, 'http://127.0.0.1').pathname;
    if (path === '/watch/events') {
      res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache' });
      res.write(': watching\n\n');
      listener = res;
      return true;
    }
    if (path.startsWith('/watch/pack/')) {
      const body = files.get(decodeURIComponent(path.slice('/watch/pack/'.length)));
      if (!body) res.writeHead(404).end();
      else res.writeHead(200, { 'Content-Type': 'application/octet-stream' }).end(body);
      return true;
    }
    return false;
  },
});

const watchLines = (tab) =>
  tab.evaluate(() => window.lumora.trace.map((l) => JSON.parse(l)).filter((e) => e.ev === 'log' && e.text.startsWith('watch: ')).map((e) => e.text));

async function until(tab, what, test) {
  for (let i = 0; i < 200; ++i) {
    const lines = await watchLines(tab);
    if (test(lines)) return lines;
    await new Promise((ok) => setTimeout(ok, 50));
  }
  assert.fail(`${what}: ${JSON.stringify(await watchLines(tab))}`);
}

test('a picture made again reaches the running game; a damaged one keeps the last good one and is said once', async () => {
  const { tab, ctx } = await open('start=GamePlaySceneCackMake&host=silent&trace=hidden&headless=1&seconds=3600&watch=1');
  await tab.waitForFunction(() => window.lumora.time > 1, { timeout: 60000 });
  for (let i = 0; i < 100 && !listener; ++i) await new Promise((ok) => setTimeout(ok, 50));
  assert.ok(listener, 'the page listens to the watch');

  // A picture of the scene, as the generator would make it again (here: the milk's, given as the sugar's).
  files.set('cake/sip_shade_2.png', readFileSync(join(root, 'build/assets/cake/sip_shade_3.png')));
  listener.write('data: cake/sip_shade_2.png\n\n');
  await until(tab, 'the new picture', (l) => l.includes('watch: cake/sip_shade_2.png: the new picture is shown'));

  files.set('cake/sip_shade_3.png', Buffer.from('not a picture'));
  listener.write('data: cake/sip_shade_3.png\n\n');
  listener.write('data: cake/sip_shade_3.png\n\n');
  const lines = await until(tab, 'the damaged picture', (l) => l.some((t) => t.startsWith('watch: cake/sip_shade_3.png')));
  await new Promise((ok) => setTimeout(ok, 500));
  const said = (await watchLines(tab)).filter((t) => t.startsWith('watch: cake/sip_shade_3.png'));
  assert.deepEqual(said, [lines.find((t) => t.startsWith('watch: cake/sip_shade_3.png'))]);
  assert.match(said[0], /the picture cannot be read .*; the last good one stays$/);
  await ctx.close();
});
