// Packages the built page (run by the build after the player is linked): the asset pack in parts (the
// first one before the game starts, one per activity after it, with emscripten's file packager: NAME.data
// and its loader NAME.js), the build's description in index.html (its parts and sizes, for the start
// screen's progress), the service worker with the list of every file it keeps for offline play (Workbox's
// precaching, its files copied from npm beside the page), and each file compressed beside itself (.br,
// .gz) for the serve command to send as it is.
//   node package.mjs --page DIR --source DIR --assets DIR --parts FILE --scripts DIR --workbox DIR --file-packager FILE
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, gzip, constants } from 'node:zlib';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const name of ['page', 'source', 'assets', 'parts', 'scripts', 'workbox', 'file-packager'])
  if (!options[name]) throw new Error(`package.mjs: --${name} is missing`);
const page = options.page;

// The parts, as `lumora-assets packs` split the pack; the first also carries the playthrough scripts.
const parts = JSON.parse(readFileSync(options.parts, 'utf8'));
for (const old of readdirSync(page)) if (/\.(br|gz)$|^part-|^lumora\.data$/.test(old)) rmSync(join(page, old));
for (const [i, part] of parts.entries()) {
  const preload = part.files.flatMap((f) => ['--preload', `${join(options.assets, f)}@/assets/${f}`]);
  if (i === 0) preload.push('--preload', `${options.scripts}@/scripts`);
  part.data = `part-${part.name}.data`;
  part.loader = `part-${part.name}.js`;
  execFileSync('python3', [options['file-packager'], part.data, ...preload, `--js-output=${part.loader}`, '--no-node'],
    { cwd: page, stdio: ['ignore', 'ignore', 'pipe'] });
  part.bytes = statSync(join(page, part.data)).size;
  delete part.files;
}

// Workbox's precaching, as plain scripts beside the page (no bundler): workbox-sw loads the others.
rmSync(join(page, 'workbox'), { recursive: true, force: true });
mkdirSync(join(page, 'workbox'));
copyFileSync(join(options.workbox, 'workbox-sw/build/workbox-sw.js'), join(page, 'workbox/workbox-sw.js'));
for (const module of ['core', 'precaching', 'routing', 'strategies'])
  copyFileSync(join(options.workbox, `workbox-${module}/build/workbox-${module}.prod.js`), join(page, `workbox/workbox-${module}.prod.js`));
for (const file of ['manifest.webmanifest', 'icon.svg']) copyFileSync(join(options.source, file), join(page, file));

// What the page loads itself: the game's code and the first part, with the sizes the start screen counts.
const hash = (file) => createHash('sha256').update(readFileSync(join(page, file))).digest('hex').slice(0, 16);
const offline = ['page.js', 'host.js', 'lumora.js', 'lumora.wasm', 'manifest.webmanifest', 'icon.svg',
  ...parts.flatMap((p) => [p.loader, p.data])];
const revisions = Object.fromEntries(offline.map((f) => [f, hash(f)]));
const build = {
  id: createHash('sha256').update(JSON.stringify(revisions)).digest('hex').slice(0, 12),
  wasmBytes: statSync(join(page, 'lumora.wasm')).size,
  parts: parts.map(({ name, needs, data, loader, bytes }) => ({ name, needs, data, loader, bytes })),
};
// The start screen counts from its first paint: what it must load before the game can start, from nothing.
const firstBytes = build.wasmBytes + build.parts[0].bytes;
const index = readFileSync(join(options.source, 'index.html'), 'utf8')
  .replace('<!--lumora-build-->', `<script>window.lumoraBuild = ${JSON.stringify(build)};</script>`)
  .replace('<!--lumora-progress-->', `0 of ${Math.round(firstBytes / 1000)} kB`);
writeFileSync(join(page, 'index.html'), index);
revisions['index.html'] = hash('index.html');
const precache = Object.entries(revisions).map(([url, revision]) => ({ url, revision }));
writeFileSync(join(page, 'sw.js'), readFileSync(join(options.source, 'sw.js'), 'utf8')
  .replace('/*lumora-precache*/[]', JSON.stringify(precache)));

// Each file compressed beside itself, as the serve command sends it to a browser that takes it.
const brotli = promisify(brotliCompress), gz = promisify(gzip);
const files = readdirSync(page, { recursive: true })
  .filter((f) => !/\.(br|gz)$/.test(f) && statSync(join(page, f)).isFile());
await Promise.all(files.map(async (f) => {
  const bytes = readFileSync(join(page, f));
  const [br, gzipped] = await Promise.all([
    brotli(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
    gz(bytes, { level: 9 }),
  ]);
  writeFileSync(join(page, f + '.br'), br);
  writeFileSync(join(page, f + '.gz'), gzipped);
}));
console.log(`page packaged: build ${build.id}, ${parts.length} parts, ${files.length} files compressed`);
