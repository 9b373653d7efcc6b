// The page's service worker: every file of the build kept by Workbox's precaching, so that after one visit
// the game starts and plays without the network. The build writes the list with each file's revision; a new
// build is a new list, which this worker fetches in the background on the next visit and takes over with at
// once (the page then reloads itself if the game has not started yet, and otherwise runs it next time).
'use strict';
importScripts('workbox/workbox-sw.js');
workbox.setConfig({ modulePathPrefix: 'workbox/', debug: false });
workbox.core.skipWaiting();
workbox.core.clientsClaim();
workbox.precaching.cleanupOutdatedCaches();
// The address's query is the player's command line, not another file: every query opens the same page.
workbox.precaching.precacheAndRoute(/*lumora-precache*/[], { ignoreURLParametersMatching: [/.*/] });
