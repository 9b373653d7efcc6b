// The host app of the browser version: the phone app the game lives in, played by the page. It answers the
// game's host messages as the desktop player's simulated host does, on the game's clock (never the wall
// clock), so a run in the browser traces what the native player traces; its views are HTML over the canvas.
// A studio puts its own host in place of this file; the page asks of it one function:
//
//   createLumoraHost(game) -> { receive(json), frame(), photos, covers() }
//     game.deliver(json)   an answer to the game (handed over at the end of the frame when given inside
//                          receive)
//     game.clock           { time, width, height }: the game time in seconds and the frame size in pixels,
//                          as the game last reported them (when it sent the message, when it ended a frame)
//     game.readFile(path)  a file of the game's file system as bytes, or null
//     game.fileStamp(path) what tells one writing of that file from another (its node and time), or null
//     game.dataDir         the game's writable folder in that file system
//     game.view            the element over the canvas where the host shows its views
//     receive(json)        the game sent a message; frame() the game ended a frame; photos: what was saved
//     covers()             (optional) whether the host shows a view of its own over the whole game: while it
//                          does, the page gives the game no touch and no back key, as on a device
//
// What this host does:
//   "loadAdMobBanner"          -> "returnFromBanner" {"bundleid": "<banner height in pixels>"} 1 s later;
//                                 the banner is then loaded
//   "showAd" / "hideAd"        -> the loaded banner strip shown at the top of the game / hidden
//   "requestAdMobInterstitial" -> an interstitial is prepared
//   "loadAdMobInterstitial"    -> the prepared interstitial covers the game for 3 s, taking every touch
//                                 and the back key, then "onCloseReturn" (nothing happens without a
//                                 prepared one)
//   "savePhoto"                -> the game's "GalleryImageName.png" is offered to share or save to the
//                                 gallery where the browser shares files (the Web Share API, on phones),
//                                 else as a download; once per photo: the game sends "savePhoto" twice for
//                                 each, and a picture unchanged since the last one offered is not offered
//                                 again
'use strict';
window.createLumoraHost = function (game) {
  const bannerLoadSeconds = 1, interstitialSeconds = 3;
  // The phone it plays: a 50 dp banner on a screen 400 dp tall.
  const bannerShare = 50 / 400;
  const sameTime = 1e-6;

  let pending = [];
  let bannerLoaded = false, bannerShown = false, interstitialReady = false, interstitialShowing = false;
  const photos = [];

  function later(seconds, answer) {
    pending.push({ due: game.clock.time + seconds, answer });
  }
  const bannerHeight = () => Math.round(game.clock.height * bannerShare);

  // The views: plain panels with a sign from the pack on them, so that nobody takes them for a glitch.
  function sign(file) {
    const bytes = game.readFile('/assets/player/' + file);
    return bytes ? URL.createObjectURL(new Blob([bytes], { type: 'image/png' })) : null;
  }
  function panel(className, signFile) {
    const outer = document.createElement('div');
    outer.className = className;
    outer.hidden = true;
    const inner = document.createElement('div');
    const picture = sign(signFile);
    if (picture) inner.style.backgroundImage = `url(${picture})`;
    else inner.className = 'plain';
    outer.append(inner);
    game.view.append(outer);
    return outer;
  }
  let bannerView, interstitialView;
  function show() {
    if (!bannerView) {
      bannerView = panel('lumora-banner', 'simulatedBanner.png');
      interstitialView = panel('lumora-interstitial', 'simulatedInterstitial.png');
    }
    interstitialView.hidden = !interstitialShowing;
    bannerView.hidden = !(bannerLoaded && bannerShown) || interstitialShowing;
    if (!bannerView.hidden) bannerView.style.height = `${(100 * bannerHeight()) / game.clock.height}%`;
  }

  // The last picture offered: the same writing of the file with the same bytes is the same photo.
  let lastOffered = null;
  const sameBytes = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);
  function savePhoto() {
    const path = game.dataDir + '/GalleryImageName.png';
    const bytes = game.readFile(path);
    if (!bytes) return; // nothing to save: a real gallery would stay unchanged
    const stamp = game.fileStamp ? game.fileStamp(path) : null;
    if (lastOffered && lastOffered.stamp === stamp && sameBytes(lastOffered.bytes, bytes)) return;
    lastOffered = { stamp, bytes };
    const name = `lumora-photo-${photos.length + 1}.png`;
    const photo = { name, bytes: bytes.length, png: bytes[1] === 0x50 && bytes[2] === 0x4e && bytes[3] === 0x47 };
    photos.push(photo);
    const file = new File([bytes], name, { type: 'image/png' });
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      // The phone's own sheet: the gallery, a message, ... A child who closes it has chosen: no download.
      photo.offered = 'share';
      navigator.share({ files: [file], title: name }).catch((e) => { if (e.name !== 'AbortError') download(file); });
      return;
    }
    download(file);
  }
  function download(file) {
    photos.find((p) => p.name === file.name).offered = 'download';
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    link.click();
    // The picture is let go once the browser has surely taken it.
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  const messages = {
    loadAdMobBanner() {
      later(bannerLoadSeconds, () => {
        bannerLoaded = true;
        show();
        game.deliver(JSON.stringify({ calling_method_name: 'returnFromBanner', calling_method_params: { bundleid: String(bannerHeight()) } }));
      });
    },
    showAd() { bannerShown = true; },
    hideAd() { bannerShown = false; },
    requestAdMobInterstitial() { interstitialReady = true; },
    loadAdMobInterstitial() {
      if (!interstitialReady || interstitialShowing) return;
      interstitialReady = false;
      interstitialShowing = true;
      later(interstitialSeconds, () => {
        interstitialShowing = false;
        show();
        game.deliver('{"calling_method_name":"onCloseReturn"}');
      });
    },
    savePhoto,
  };

  return {
    photos,
    covers: () => interstitialShowing,
    receive(json) {
      let name;
      try { name = JSON.parse(json).calling_method_name; } catch (e) { return; }
      if (typeof name === 'string' && Object.hasOwn(messages, name)) messages[name]();
      show();
    },
    frame() {
      // Answers may schedule more answers: the due ones are taken out first, in the order they were scheduled.
      const now = game.clock.time;
      const due = pending.filter((p) => p.due <= now + sameTime);
      pending = pending.filter((p) => p.due > now + sameTime);
      for (const p of due) p.answer();
      show(); // the frame may have changed its size
    },
  };
};
