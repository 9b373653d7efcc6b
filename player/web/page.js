// The page around the player: turns the address's query into the player's command line, feeds it the
// canvas's input and the browser's audio, keeps its data folder in the browser's storage, collects the
// trace, hands the host bridge to the page's host app (host.js), and shows the start and end screens.
//   ?script=NAME   run tests/playthroughs/NAME(.script) (preloaded)     ?trace=1   trace as JSON lines
//   ?start=SCENE   start scene            ?host=silent   the silent host  ?seconds=S  stop after S seconds
//   ?headless=1    no pacing: frames as fast as they go, drawn only for a shot (as the headless player)
//   ?promo-server=URL  the promotion server, for testing: only one on this machine or the page's own origin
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
  const state = (window.lumora = { trace: [], firstFrameMs: null, exitStatus: null, time: 0, stored: 0, photos: [] });
  const traceView = $('trace');

  const input = [];
  function pointer(kind, e) {
    const r = canvas.getBoundingClientRect();
    input.push([kind, (e.clientX - r.left) * (canvas.width / r.width), (e.clientY - r.top) * (canvas.height / r.height)]);
    e.preventDefault();
  }
  let down = false;
  canvas.addEventListener('pointerdown', (e) => { down = true; canvas.setPointerCapture(e.pointerId); pointer(0, e); });
  canvas.addEventListener('pointermove', (e) => { if (down) pointer(1, e); });
  canvas.addEventListener('pointerup', (e) => { if (down) pointer(2, e); down = false; });
  canvas.addEventListener('pointercancel', (e) => { if (down) pointer(3, e); down = false; });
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
      if (this.paused) this.context.suspend().catch(() => {});
      this.musicGain = this.context.createGain();
      this.musicGain.connect(this.context.destination);
    },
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
    // The game in the background: the context holds every sound where it is, and whatever starts
    // meanwhile, until it runs again.
    paused: false,
    pause(on) {
      this.paused = on;
      if (this.context) (on ? this.context.suspend() : this.context.resume()).catch(() => {});
    },
  };

  // The data folder in IndexedDB: read before the game starts, written back after each settings change.
  let storing = false, storeAgain = false;
  let whenStored = [];
  function storeData(then) {
    if (then) whenStored.push(then);
    if (storing) { storeAgain = true; return; }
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
  });
  state.photos = (host && host.photos) || [];

  // The end: the data folder stored for good, then the end screen over everything.
  function ended(status) {
    if (state.ending) return;
    state.ending = true;
    storeData(() => {
      state.exitStatus = status;
      $('ended').hidden = false;
      canvas.hidden = true;
      $('host').hidden = true;
    });
  }

  window.Module = {
    arguments: args,
    canvas,
    lumoraInput: input,
    lumoraAudio: audio,
    lumoraStoreData: () => storeData(),
    print(line) {
      if (tracing && line.startsWith('{')) {
        state.trace.push(line);
        if (!traceView.hidden) traceView.append(line + '\n');
      } else console.log(line);
    },
    printErr(line) { console.warn(line); },
    preRun: [() => {
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      addRunDependency('lumora-data');
      FS.syncfs(true, (err) => {
        if (err) console.warn('lumora: could not read the data folder', err);
        removeRunDependency('lumora-data');
      });
    }],
    onRuntimeInitialized() { $('loading').hidden = true; },
    onGameTime(t) { state.time = t; },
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
    onFirstFrame() { state.firstFrameMs = performance.now(); },
    onRunEnded: ended,
    onExit: ended,
  };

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

  function load() {
    $('loading').hidden = false;
    const s = document.createElement('script');
    s.src = 'lumora.js';
    document.body.append(s);
  }
  // Browsers keep sound off until a gesture on the page: a played game asks for one first; a script or a
  // headless run starts at once (its sounds are traced all the same).
  if (script || params.get('headless') === '1') { catchBackButton(); load(); }
  else {
    $('start').hidden = false;
    $('start').addEventListener('click', () => { $('start').hidden = true; catchBackButton(); audio.start(); load(); }, { once: true });
  }
})();
