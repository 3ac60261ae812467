// Starts the game in the page: arguments from the address, sound once the
// browser allows it, full screen and landscape on the first tap where the
// browser allows them, and the service worker for offline play.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');

  // The page's own parameters: "nofullscreen" keeps the first tap from
  // asking for full screen, "tap" waits for a tap before starting as where
  // the browser blocks sound until one (headless browsers never do).
  const query = new URLSearchParams(location.search);
  const pageOptions = new Set(['nofullscreen', 'tap']);

  // "?autoplay=A&seed=3" gives the program "--autoplay A --seed 3"; a
  // parameter with no value is a switch ("?stats" gives "--stats").
  function argumentsFromAddress() {
    const args = [];
    for (const [name, value] of query) {
      if (!/^[a-z][a-z0-9-]*$/.test(name) || pageOptions.has(name)) continue;
      args.push('--' + name);
      if (value !== '') args.push(value);
    }
    return args;
  }

  // Every audio context the game makes, so that the first tap can resume it.
  const contexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...args) { super(...args); contexts.push(this); }
    };
  }

  function resumeSound() {
    for (const context of contexts) if (context.state === 'suspended') context.resume();
  }

  // Full screen and landscape, where allowed; refusals are fine (a desktop
  // browser, iOS Safari).
  function fillScreen() {
    const root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock
          ? screen.orientation.lock('landscape').catch(() => {}) : null)
        .catch(() => {});
    }
  }

  let tapped = false;
  function firstTap() {
    resumeSound();
    if (tapped) return;
    tapped = true;
    if (!query.has('nofullscreen')) fillScreen();
  }
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    window.addEventListener(type, firstTap, { capture: true, passive: true });

  // The browser decides whether a page may start sound before a tap: a
  // context made now starts suspended where it may not. Then the game (and
  // its splash) waits for a tap, so that the child hears it from the start.
  function soundAllowed() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return true;
    const probe = new Context();
    const allowed = probe.state === 'running';
    probe.close();
    contexts.splice(contexts.indexOf(probe), 1);
    return allowed;
  }

  function start() {
    status.textContent = 'Loading…';
    status.className = '';
    window.Module = {
      canvas,
      arguments: argumentsFromAddress(),
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      setStatus: (text) => { status.textContent = text; },
      monitorRunDependencies: () => {},
      onRuntimeInitialized: () => { status.hidden = true; },
    };
    const script = document.createElement('script');
    script.src = 'alphabet-game.js';
    document.body.appendChild(script);
  }

  if (!query.has('tap') && soundAllowed()) {
    start();
  } else {
    status.textContent = 'Tap to play';
    status.className = 'tap';
    status.addEventListener('pointerup', function go() {
      status.removeEventListener('pointerup', go);
      start();
    });
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch((e) =>
      console.warn('No offline play: ' + e.message));
  }
})();
