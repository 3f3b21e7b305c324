// The page around the game: its command line, the settings folder on IndexedDB and its syncs, audio unlocked
// by the first gesture, and on phones full screen in landscape.
(function () {
  'use strict';
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const query = new URLSearchParams(location.search);
  // A touch screen as the main pointer plays by the phone's rules (no key hints, phone links).
  const touchDevice = window.matchMedia('(pointer: coarse)').matches || query.get('platform') === 'android';

  const args = ['--content-dir', '/content', '--data-dir', '/data'];
  if (touchDevice) args.push('--platform', 'android');
  for (const name of ['scene', 'seed']) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  }
  if (query.has('offline')) args.push('--offline');
  // ?bench=N: the render benchmark over N frames of level 10 (./go web --bench).
  const benchFrames = parseInt(query.get('bench') || '0', 10) || 0;
  if (benchFrames > 0) args.push('--scene', 'GamePlay', '--seed', '1');

  // IndexedDB holds only what a sync wrote. One sync at a time; a request during one runs again after it.
  let syncing = false, again = false;
  function sync() {
    if (!window.FS || !FS.syncfs) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('Settings not saved to IndexedDB: ' + err);
      page.synced++;
      if (again) { again = false; sync(); }
    });
  }
  // A tab is never told it closes: these are the last moments it surely runs.
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') sync(); });
  window.addEventListener('pagehide', sync);

  // Browsers start audio only from a gesture; so do phones' full screen and orientation lock.
  function firstGesture() {
    const sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
    if (touchDevice && !document.fullscreenElement && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
    }
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) {
    window.addEventListener(type, firstGesture, { capture: true, passive: true });
  }

  const page = window.twinformPage = { started: false, ended: null, synced: 0, touch: touchDevice };

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (!page.started) status.textContent = text || 'Loading…'; },
    preRun: [function () {
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      Module.addRunDependency('settings');
      FS.syncfs(true, function (err) {
        if (err) console.error('Settings not read from IndexedDB: ' + err);
        Module.removeRunDependency('settings');
      });
    }],
    twinformSync: sync,
    twinformBench: benchFrames,
    onGameStarted: function () { page.started = true; status.style.display = 'none'; },
    onGameEnded: function (code) { page.ended = code; sync(); status.textContent = 'The game has ended.'; status.style.display = ''; },
  };
})();
