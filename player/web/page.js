// The page around the player: turns the address's query into the player's command line, loads the game
// from the navigation on (with its progress on the start screen), feeds it the canvas's input and the
// browser's audio, keeps its data folder in the browser's storage, collects the trace, hands the host
// bridge to the page's host app (host.js), takes the game to the background while the tab is hidden or the
// window stands upright, and shows the start and end screens. After one visit it plays offline (sw.js).
//   ?script=NAME   run tests/playthroughs/NAME(.script) (preloaded)     ?trace=1   trace as JSON lines
//   ?start=SCENE   start scene            ?host=silent   the silent host  ?seconds=S  stop after S seconds
//   ?headless=1    no pacing: frames as fast as they go, drawn only for a shot (as the headless player)
//   ?promo-server=URL  the promotion server, for testing: only one on this machine or the page's own origin
//   ?watch=1       the pack reloads while the game runs (--watch): scripts/web-serve tells the page each
//                  file the pack's generator remakes, and the page hands it to the game
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const args = ['--data-dir', '/data'];
  const script = params.get('script');
  if (script) args.push('--script', '/scripts/' + (script.endsWith('.script') ? script : script + '.script'));
  const tracing = params.has('trace') && params.get('trace') !== '0';
  if (tracing) args.push('--trace', '-');
  for (const name of ['start', 'host', 'seconds'])
    if (params.get(name)) args.push('--' + name, params.get(name));
  if (params.get('headless') === '1') args.push('--headless');
  const watching = params.get('watch') === '1';
  if (watching) args.push('--watch');
  // A link must not be able to point the game at a server of its choosing: only a server on this machine
  // (a loopback address or localhost) or the page's own origin is taken, and only its origin (scheme, host
  // and port) is passed on.
  const promoServer = params.get('promo-server');
  if (promoServer) {
    let url = null;
    try { url = new URL(promoServer); } catch (e) { /* not a URL */ }
    const local = url && /^https?:$/.test(url.protocol) &&
      (/^127\.\d+\.\d+\.\d+$/.test(url.hostname) || ['localhost', '[::1]'].includes(url.hostname) || url.origin === location.origin);
    if (local) args.push('--promo-server', url.origin);
    else console.warn(`lumora: promotion server ${promoServer} refused: only a loopback address, localhost or this page's origin`);
  }

  // What the tests and a tester read: the trace lines, the first frame's time, the exit status.
  const state = (window.lumora = { trace: [], firstFrameMs: null, tapMs: null, exitStatus: null, time: 0, stored: 0,
    photos: [], longestFrameMs: 0, slowFrames: [], storesInFrame: 0, away: false, build: window.lumoraBuild.id, error: '' });
  const traceView = $('trace');

  // ?watch=1: each pack file the server says was made again is fetched, written over the game's copy and
  // handed to the game, which takes it in at the end of its frame. Names are the server's own; one that
  // would leave the pack is refused.
  function watchPack() {
    const events = new EventSource('/watch/events');
    events.onmessage = async (e) => {
      const file = e.data;
      if (!file || file.startsWith('/') || file.split('/').includes('..')) return;
      try {
        const answer = await fetch('/watch/pack/' + file.split('/').map(encodeURIComponent).join('/'), { cache: 'no-store' });
        if (!answer.ok) throw new Error(answer.status);
        const path = '/assets/' + file;
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, new Uint8Array(await answer.arrayBuffer()));
        Module.ccall('lumora_pack_changed', null, ['string'], [file]);
      } catch (err) {
        console.warn(`lumora: watch: ${file} could not be fetched (${err.message})`);
      }
    };
  }

  const input = [];
  function pointer(kind, e) {
    const r = canvas.getBoundingClientRect();
    input.push([kind, (e.clientX - r.left) * (canvas.width / r.width), (e.clientY - r.top) * (canvas.height / r.height)]);
    e.preventDefault();
  }
  // The game follows one touch: the first finger (or mouse, or pen) down, until it is lifted; the others
  // are left out, so that a second finger never moves what the first one holds.
  let finger = null;
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    if (finger !== null) return;
    finger = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    pointer(0, e);
  });
  canvas.addEventListener('pointermove', (e) => { if (e.pointerId === finger) pointer(1, e); });
  const lifted = (phase) => (e) => { if (e.pointerId !== finger) return; pointer(phase, e); finger = null; };
  canvas.addEventListener('pointerup', lifted(2));
  canvas.addEventListener('pointercancel', lifted(3));
  const back = () => input.push([4, 0, 0]);
  window.addEventListener('keydown', (e) => {
    if (e.key === 'Escape' || e.key === 'Backspace') { back(); e.preventDefault(); }
  });
  // The browser's back button: one page of history of our own, put back each time it is taken. It is first
  // added on the start tap where there is one: Chromium's back button passes over history entries that a
  // page adds without a gesture of the user's.
  const catchBackButton = () => history.pushState({ lumora: true }, '');
  window.addEventListener('popstate', () => { back(); catchBackButton(); });

  const audio = {
    context: null, buffers: new Map(), effects: new Map(), music: null, musicGain: null, volume: 1, started: 0,
    start() {
      if (this.context) return;
      this.context = new AudioContext();
      this.musicGain = this.context.createGain();
      this.musicGain.connect(this.context.destination);
      if (state.away) this.context.suspend();
    },
    // Quiet while the game is in the background, on again when it is back.
    away(away) { if (this.context) away ? this.context.suspend() : this.context.resume(); },
    decoded(path) {
      if (!this.buffers.has(path)) {
        const bytes = FS.readFile(path);
        this.buffers.set(path, this.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)));
      }
      return this.buffers.get(path);
    },
    source(path, loop, then) {
      if (!this.context) return;
      let buffer;
      try { buffer = this.decoded(path); } catch (e) { return; }
      buffer.then((b) => { const s = this.context.createBufferSource(); s.buffer = b; s.loop = loop; then(s); }, () => {});
    },
    music(path, loop) {
      this.stopMusic();
      const token = (this.music = {});
      this.source(path, loop, (s) => { if (this.music !== token) return; token.source = s; s.connect(this.musicGain); s.start(); this.started++; });
    },
    stopMusic() { if (this.music && this.music.source) this.music.source.stop(); this.music = null; },
    musicVolume(v) { this.volume = v; if (this.musicGain) this.musicGain.gain.value = v; },
    effect(id, path, loop, pitch, pan, gain) {
      this.effects.set(id, null);
      this.source(path, loop, (s) => {
        if (!this.effects.has(id)) return;
        s.playbackRate.value = pitch;
        const g = this.context.createGain(); g.gain.value = gain;
        const p = this.context.createStereoPanner(); p.pan.value = pan;
        s.connect(g).connect(p).connect(this.context.destination);
        s.onended = () => { if (this.effects.get(id) === s) this.effects.delete(id); };
        this.effects.set(id, s);
        s.start();
        this.started++;
      });
    },
    stopEffect(id) { const s = this.effects.get(id); this.effects.delete(id); if (s) s.stop(); },
    stopEffects() { for (const id of [...this.effects.keys()]) this.stopEffect(id); },
  };

  // The data folder in IndexedDB: read before the game starts, written back after each frame that changed
  // a setting, once the frame is over (the browser's storage works between frames, never inside one).
  let storing = false, storeAgain = false, storeQueued = false;
  let whenStored = [];
  function storeAfterFrame(then) {
    if (then) whenStored.push(then);
    if (storeQueued) return;
    storeQueued = true;
    setTimeout(() => { storeQueued = false; storeData(); }, 0);
  }
  function storeData(then) {
    if (then) whenStored.push(then);
    if (storing) { storeAgain = true; return; }
    if (typeof FS === 'undefined') { whenStored.splice(0).forEach((f) => f()); return; } // the game never came
    if (inFrame) state.storesInFrame++;
    storing = state.storing = true;
    FS.syncfs(false, (err) => {
      if (err) console.warn('lumora: could not store the data folder', err);
      storing = state.storing = false;
      state.stored++;
      if (storeAgain) { storeAgain = false; storeData(); return; }
      const waiting = whenStored;
      whenStored = [];
      waiting.forEach((f) => f());
    });
  }

  // The host app: host.js's, or none for the silent host (which never answers).
  const clock = { time: 0, width: 0, height: 0 };
  const heard = (direction, json) => window.dispatchEvent(new CustomEvent('lumora-host', { detail: { direction, json, time: clock.time } }));
  let receiving = false, answersInReceive = [];
  function deliver(json) {
    if (state.exitStatus !== null || state.ending) return;
    // An answer given while the game is sending waits for the end of the frame, as the game expects.
    if (receiving) { answersInReceive.push(json); return; }
    Module.ccall('lumora_host_deliver', null, ['string'], [json]);
    heard('in', json);
  }
  const host = params.get('host') === 'silent' ? null : window.createLumoraHost({
    deliver, clock, dataDir: '/data', view: $('host'),
    readFile(path) { try { return FS.readFile(path); } catch (e) { return null; } },
    // A file written again gets a node of its own (written beside its name and renamed into place).
    fileStamp(path) { try { const s = FS.stat(path); return `${s.ino}:${+s.mtime}`; } catch (e) { return null; } },
  });
  state.photos = (host && host.photos) || [];

  // The end: the data folder stored for good, then the end screen over everything, with the player's own
  // words when it ended on an error (as the native player's exit status and its message on the terminal).
  function ended(status) {
    if (state.ending) return;
    state.ending = true;
    storeAfterFrame(() => {
      state.exitStatus = status;
      if (status !== 0) $('reason').textContent = state.error || `the player ended with status ${status}`;
      $('ended').hidden = false;
      for (const screen of ['start', 'loading']) $(screen).hidden = true;
      canvas.hidden = true;
      $('host').hidden = true;
    });
  }

  // --- Loading: from the navigation on, counted in bytes of what the game needs before it starts. ---
  const build = window.lumoraBuild;
  const [firstPart, ...laterParts] = build.parts;
  // A played game starts with the first part (the menus, the frame) and fetches the activities' parts in
  // the background after its first frame; a script or a headless run loads everything first, so that it
  // traces what the native player traces.
  const played = !script && params.get('headless') !== '1';
  const parts = new Map(build.parts.map((p) => [p.name, { ...p, loaded: 0, installed: null, buffer: null }]));
  const upFront = played ? [firstPart] : build.parts;
  const counted = { loaded: 0, total: build.wasmBytes + upFront.reduce((n, p) => n + p.bytes, 0) };
  const kB = (bytes) => Math.round(bytes / 1000);
  function showProgress() {
    const share = `${(100 * counted.loaded) / counted.total}%`;
    for (const screen of ['start', 'loading']) {
      $(screen).querySelector('.progress .text').textContent = `${kB(counted.loaded)} of ${kB(counted.total)} kB`;
      $(screen).querySelector('.progress .bar > div').style.width = share;
    }
  }
  const failed = (what) => (e) => {
    state.error = `could not load ${what} (${e && e.message ? e.message : e}): reload the page to try again`;
    console.warn('lumora: ' + state.error);
    if (!state.started) ended(1);
    throw e;
  };
  // The body of a response, read as it comes; `onBytes` hears each piece's size.
  async function readCounted(response, onBytes) {
    if (!response.ok) throw new Error(`${response.url}: status ${response.status}`);
    const reader = response.body.getReader();
    const pieces = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      pieces.push(value);
      size += value.length;
      onBytes(value.length);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const piece of pieces) { bytes.set(piece, at); at += piece.length; }
    return bytes.buffer;
  }
  const countUpFront = (n) => { counted.loaded += n; showProgress(); };
  // The game's code, compiled while it arrives.
  const wasm = fetch('lumora.wasm').then((response) => {
    if (!response.ok) throw new Error(`lumora.wasm: status ${response.status}`);
    const [mine, compiler] = response.body.tee();
    readCounted(new Response(mine), countUpFront).catch(() => {});
    return WebAssembly.compileStreaming(new Response(compiler, { headers: { 'Content-Type': 'application/wasm' } }));
  }).catch(failed('the game'));
  function fetchPart(part, onBytes) {
    if (!part.arrived) {
      part.arrived = fetch(part.data).then((r) => readCounted(r, (n) => { part.loaded += n; onBytes(n); }));
      part.arrived.catch(failed(`the pictures and sounds (${part.name})`));
    }
    return part.arrived;
  }
  // A part's files go into the game's file system through its loader (emscripten's file packager), which
  // takes the bytes fetched here (getPreloadedPackage) instead of fetching them again.
  function install(part) {
    if (!part.installed) {
      part.installed = fetchPart(part, () => {}).then((buffer) => new Promise((resolve, reject) => {
        part.buffer = buffer;
        const loader = document.createElement('script');
        loader.src = part.loader;
        loader.onload = () => { part.ready = true; resolve(); };
        loader.onerror = () => reject(new Error(`${part.loader} did not load`));
        document.body.append(loader);
      }));
    }
    return part.installed;
  }
  // How far a part and the parts it needs have come, from 0 to 1 (the game asks for an activity's).
  function partProgress(name) {
    const part = parts.get(name);
    if (!part) return 1;
    const all = [...part.needs.map((n) => parts.get(n)), part].filter(Boolean);
    if (all.every((p) => p.ready)) return 1;
    wanted.add(name);
    const bytes = all.reduce((n, p) => n + p.bytes, 0);
    return Math.min(0.99, all.reduce((n, p) => n + p.loaded, 0) / bytes);
  }
  // After the first frame: the activities' parts one by one in play order, one the child waits for first.
  const wanted = new Set();
  async function fetchLaterParts() {
    const queue = laterParts.map((p) => parts.get(p.name));
    while (queue.length) {
      const waitedFor = [...wanted].flatMap((w) => [...parts.get(w).needs, w]).map((n) => parts.get(n));
      const next = waitedFor.find((p) => p && !p.ready && queue.includes(p)) || queue[0];
      queue.splice(queue.indexOf(next), 1);
      await install(next);
    }
    state.allParts = true;
    offerOffline();
  }

  window.Module = {
    arguments: args,
    canvas,
    lumoraInput: input,
    lumoraAudio: audio,
    lumoraStoreData: () => storeAfterFrame(),
    lumoraPackProgress: partProgress,
    getPreloadedPackage(name) {
      const part = [...parts.values()].find((p) => name.endsWith(p.data));
      const buffer = part && part.buffer;
      if (part) part.buffer = null;
      return buffer;
    },
    instantiateWasm(imports, receive) {
      wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch(failed('the game'));
      return {};
    },
    print(line) {
      if (tracing && line.startsWith('{')) {
        state.trace.push(line);
        if (!traceView.hidden) traceView.append(line + '\n');
      } else console.log(line);
    },
    printErr(line) {
      // The player's own words on what went wrong, for the end screen.
      if (line.startsWith('lumora: ')) state.error = line.slice('lumora: '.length);
      console.warn(line);
    },
    preRun: [() => {
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      addRunDependency('lumora-data');
      FS.syncfs(true, (err) => {
        if (err) console.warn('lumora: could not read the data folder', err);
        removeRunDependency('lumora-data');
      });
      // A played game waits for the tap on the start screen.
      if (!tapped) { addRunDependency('lumora-tap'); whenTapped = () => removeRunDependency('lumora-tap'); }
    }],
    onRuntimeInitialized() {
      state.started = true;
      $('loading').hidden = true;
      if (watching) watchPack();
    },
    onGameTime(t) { state.time = t; },
    // The browser's wait for the next frame: what the frame took, and whether the page is inside one.
    onFrameStart() { inFrame = true; frameStart = performance.now(); },
    onFrameEnd() {
      inFrame = false;
      const took = performance.now() - frameStart;
      state.longestFrameMs = Math.max(state.longestFrameMs, took);
      // Those over half the frame budget, by the game time they reached, for a tester to look into.
      if (took > 16.7) state.slowFrames.push([state.time, Math.round(took)]);
    },
    // The host bridge, as the page sees it: every message the game sends the host app ('out') and every
    // answer of the host ('in') is also a `lumora-host` event on the window, with the game time.
    onHostMessage(json, reported) {
      Object.assign(clock, reported);
      receiving = true;
      try { if (host) host.receive(json); } finally { receiving = false; }
      heard('out', json);
    },
    onGameFrame(reported) {
      Object.assign(clock, reported);
      state.time = clock.time;
      const waiting = answersInReceive;
      answersInReceive = [];
      waiting.forEach(deliver);
      if (host) host.frame();
    },
    // A host app that shows a view of its own over the whole game (an interstitial) takes the touches and
    // the back key while it does, as on a device (a host without covers() never does).
    onHostCovers() { return !!(host && host.covers && host.covers()); },
    onFirstFrame() {
      state.firstFrameMs = performance.now();
      if (played) fetchLaterParts();
      else offerOffline();
    },
    // The run is over, with the player's exit status (main's, as the native player exits with).
    onRunEnded: ended,
    onExit: ended,
  };
  let inFrame = false, frameStart = 0;

  if (tracing) {
    traceView.hidden = params.get('trace') === 'hidden';
    const link = document.createElement('a');
    link.textContent = 'download the trace';
    link.href = '#';
    link.onclick = (e) => {
      e.preventDefault();
      link.href = URL.createObjectURL(new Blob([state.trace.join('\n') + '\n'], { type: 'application/x-ndjson' }));
      link.download = 'trace.jsonl';
      link.onclick = null;
      link.click();
    };
    traceView.append(link, '\n');
  }

  // The game's code and what it needs first arrive, then their loaders run in order (the parts' loaders
  // before lumora.js, which starts the game once they and the tap are there).
  Promise.all(upFront.map((p) => fetchPart(parts.get(p.name), countUpFront))).then(async () => {
    for (const p of upFront) await install(parts.get(p.name));
    const s = document.createElement('script');
    s.src = 'lumora.js';
    document.body.append(s);
  }, () => {});
  showProgress();

  // --- The tab hidden or the window upright: the game goes to the background, and its sound with it. ---
  let hiddenByPagehide = false;
  function lifecycle() {
    const upright = innerHeight > innerWidth;
    $('turn').hidden = !upright || state.exitStatus !== null;
    const away = upright || hiddenByPagehide || document.visibilityState === 'hidden';
    if (away === state.away) return;
    state.away = away;
    input.push([away ? 5 : 6, 0, 0]);
    audio.away(away);
    // The game hears it at once, not at the next animation frame (a hidden tab has none).
    if (Module.lumoraWake) Module.lumoraWake();
  }
  document.addEventListener('visibilitychange', lifecycle);
  window.addEventListener('resize', lifecycle);
  window.addEventListener('pagehide', () => { hiddenByPagehide = true; lifecycle(); });
  window.addEventListener('pageshow', () => { hiddenByPagehide = false; lifecycle(); });
  lifecycle();

  // --- Offline: the service worker keeps the build once it is all here (not before: it would fetch the
  // same bytes a second time while the game still waits for them). A new build it finds on a later visit
  // takes over at once; the page reloads into it if the game has not started yet. ---
  function offerOffline() {
    if (!('serviceWorker' in navigator) || offerOffline.done) return;
    offerOffline.done = true;
    const hadOne = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadOne && !state.started && !tapped) location.reload();
    });
    navigator.serviceWorker.register('sw.js').then((r) => { state.offline = r; }, (e) => console.warn('lumora: no offline play:', e));
  }
  // A returning visitor's worker looks for a new build at once: the page may still be on its start screen.
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) offerOffline();

  // Browsers keep sound off until a gesture on the page: a played game asks for one first; a script or a
  // headless run starts at once (its sounds are traced all the same).
  let tapped = !played, whenTapped = null;
  if (!played) { $('start').hidden = true; catchBackButton(); }
  else {
    $('start').addEventListener('click', () => {
      tapped = true;
      state.tapMs = performance.now();
      $('start').hidden = true;
      if (!state.started) $('loading').hidden = false;
      catchBackButton();
      audio.start();
      // Keep the data folder through the browser's clean-ups, where it lets the page ask.
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().then((p) => { state.persisted = p; }, () => {});
      if (whenTapped) whenTapped();
    }, { once: true });
  }
})();
