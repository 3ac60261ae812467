// Runs inside the game's module before main: the game's data folder (its
// preferences, the promotion cache, the coloured pictures) lives in the
// browser's IndexedDB. It is read in before the program starts, and written
// back after every file is put in place: the game saves by writing a new file
// and renaming it over the old, so each write back holds whole saves only,
// and a reload or a closed tab can lose nothing that was already saved.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  const root = '/home/web_user/.local/share';
  FS.mkdirTree(root);
  FS.mount(IDBFS, {}, root);

  let busy = false;
  let again = false;
  function persist() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.warn('Saving to the browser failed: ' + error);
      if (again) { again = false; persist(); }
    });
  }
  let queued = false;
  function persistSoon() {
    // Once per turn of the event loop, after the program's own writes.
    if (queued) return;
    queued = true;
    setTimeout(function () { queued = false; persist(); }, 0);
  }
  function under(path) { return typeof path === 'string' && path.startsWith(root + '/'); }
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    if (under(to) || under(from)) persistSoon();
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function (path) {
    const result = unlink.apply(this, arguments);
    if (under(path)) persistSoon();
    return result;
  };
  const rmdir = FS.rmdir;
  FS.rmdir = function (path) {
    const result = rmdir.apply(this, arguments);
    if (under(path)) persistSoon();
    return result;
  };
  // Anything written in place is saved when the page is hidden.
  addEventListener('pagehide', persist);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });

  addRunDependency('saved-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Reading the saved data failed: ' + error);
    removeRunDependency('saved-data');
  });
});

// SDL's audio code asks the runtime to resume its audio context on the
// first user gesture, a helper that this Emscripten's runtime predates.
function autoResumeAudioContext(context) {
  if (!context || context.state !== 'suspended') return;
  const resume = function () {
    if (context.state === 'suspended') context.resume();
    ['keydown', 'mousedown', 'touchstart', 'touchend', 'pointerup'].forEach(function (type) {
      document.removeEventListener(type, resume, true);
    });
  };
  ['keydown', 'mousedown', 'touchstart', 'touchend', 'pointerup'].forEach(function (type) {
    document.addEventListener(type, resume, true);
  });
}

// SDL's audio callbacks call into the program through dynCall, which this
// runtime leaves out unless asked; the function table gives the same call.
if (typeof dynCall === 'undefined') {
  var dynCall = function (signature, pointer, args) {
    return getWasmTableEntry(pointer).apply(null, args || []);
  };
}

// The game's frame loop ticks slowly while its screen is idle; any input
// brings it back to every animation frame at once (engine/platform/Runner.cpp).
(function () {
  // Input can come while the WebAssembly is still being compiled (a slow
  // device, a busy machine): there is no loop to wake before the runtime
  // is up, and its exports are not there to call.
  function wake() {
    if (typeof runtimeInitialized !== 'undefined' && runtimeInitialized &&
        Module['_WakeFrameLoop']) {
      Module['_WakeFrameLoop']();
    }
  }
  ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'touchstart', 'touchmove',
    'touchend', 'touchcancel', 'mousedown', 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup',
    'resize', 'focus'].forEach(function (type) {
    addEventListener(type, wake, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', wake);
})();
