// The page around the game: the canvas and its integer scale, the key and
// mouse events queued for the program, its sleeps between timer periods, the
// collection in the address, full screen, the sound (Web Audio, started at
// the first key, click or touch), and a hook for tests that reads the game's
// state and steps its clock.
'use strict';

(function () {
  var canvas = document.getElementById('screen');
  var stage = document.getElementById('stage');
  var context = canvas.getContext('2d', { alpha: false });
  var image = null;
  var events = [];
  var held = {};
  var wakeUp = null;
  var sleepTimer = 0;
  var periods = 0;
  var stateRequests = [];
  var keptWaiters = [];
  var SlotDatabase = 'zandrix-saves';
  var SlotStore = 'slots';
  var database = null;  // the promise of the opened store, or of null without one
  var params = new URLSearchParams(location.search);

  // Virtual-key codes as the game knows them, for the keys that have names.
  var namedKeys = {
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
    Enter: 0x0D, NumpadEnter: 0x0D, Space: 0x20, Escape: 0x1B, Tab: 0x09,
    Backspace: 0x08, Delete: 0x2E, Home: 0x24, End: 0x23, PageUp: 0x21, PageDown: 0x22,
    Insert: 0x2D, Numpad0: 0x60, ShiftLeft: 0x10, ShiftRight: 0x10,
    ControlLeft: 0x11, ControlRight: 0x11,
    Minus: 0xBD, Equal: 0xBB, NumpadSubtract: 0x6D, NumpadAdd: 0x6B,
  };
  // Keys that stay the browser's as well: reload, full screen, its tools.
  var browserKeys = { 0x74: true, 0x7A: true, 0x7B: true };

  function virtualKey(event) {
    var code = event.code || '';
    if (namedKeys[code]) return namedKeys[code];
    if (/^F([1-9]|1[0-2])$/.test(code)) return 0x70 + Number(code.slice(1)) - 1;
    if (/^Digit[0-9]$/.test(code)) return 0x30 + Number(code.slice(5));
    if (/^Numpad[1-9]$/.test(code)) return 0x61 + Number(code.slice(6)) - 1;
    // Letters follow the keyboard's layout, as the window's keys do.
    if (event.key && event.key.length === 1 && /[a-z]/i.test(event.key)) {
      return event.key.toUpperCase().charCodeAt(0);
    }
    if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
    return 0;
  }

  // The sound: the program names its rate and how to pull samples; the
  // context starts at the player's first key, click or touch. The device
  // asks for 512 samples at a time (23 ms at 22050 Hz).
  var SoundStoreKey = 'zandrix-sound';
  var SoundBufferFrames = 256;
  var sound = { rate: 0, pull: null, context: null, node: null, frames: 0, started: 0 };

  function startSound() {
    if (sound.context || !sound.pull) return;
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return;
    try {
      sound.context = new AudioContextType({ sampleRate: sound.rate, latencyHint: 'interactive' });
    } catch (error) {
      // A browser that cannot run at the game's rate runs at its own; the
      // samples are then played slower or faster, never not at all.
      try {
        sound.context = new AudioContextType({ latencyHint: 'interactive' });
      } catch (again) {
        return;
      }
    }
    sound.node = sound.context.createScriptProcessor(SoundBufferFrames, 0, 1);
    sound.node.onaudioprocess = function (event) {
      var out = event.outputBuffer.getChannelData(0);
      var samples = sound.pull(out.length);
      if (!samples) {
        out.fill(0);
        return;
      }
      for (var i = 0; i < out.length; ++i) out[i] = samples[i] / 32768;
      sound.frames += out.length;
    };
    sound.node.connect(sound.context.destination);
    if (sound.context.state === 'suspended') sound.context.resume().catch(function () {});
    sound.started = performance.now();
  }

  function readKeptSound() {
    try {
      var kept = window.localStorage.getItem(SoundStoreKey);
      var match = /^([0-4]),([01])$/.exec(kept || '');
      return match ? Number(match[1]) * 2 + Number(match[2]) : -1;
    } catch (error) {
      return -1;
    }
  }

  var Kind = { KeyDown: 1, KeyUp: 2, Character: 3, MouseMove: 4, MouseDown: 5, MouseUp: 6, Close: 7 };

  function queue(kind, key, x, y, right) {
    events.push([kind, key, x, y, right ? 1 : 0]);
    wake();
  }

  function wake() {
    if (!wakeUp) return;
    var resume = wakeUp;
    wakeUp = null;
    clearTimeout(sleepTimer);
    resume();
  }

  // A sleep of 0 lets the page run without the clamping of nested timeouts.
  var channel = new MessageChannel();
  channel.port1.onmessage = function () { wake(); };

  function pending() { return events.length > 0 || stateRequests.length > 0 || periods > 0; }

  function pictureCoordinates(event) {
    var box = canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * canvas.width / Math.max(box.width, 1));
    var y = Math.floor((event.clientY - box.top) * canvas.height / Math.max(box.height, 1));
    return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
  }

  // The largest integer scale that fits the stage, at least 1.
  function fit() {
    var header = document.querySelector('header');
    var footer = document.querySelector('footer');
    var full = document.fullscreenElement === stage;
    var room = full ? [window.innerWidth, window.innerHeight]
                    : [document.documentElement.clientWidth - 16,
                       window.innerHeight - header.offsetHeight - footer.offsetHeight - 8];
    var scale = Math.max(1, Math.floor(Math.min(room[0] / canvas.width, room[1] / canvas.height)));
    canvas.style.width = canvas.width * scale + 'px';
    canvas.style.height = canvas.height * scale + 'px';
    stage.style.height = full ? '100%' : canvas.height * scale + 'px';
  }

  // The browser's store, opened once. A browser without IndexedDB, or one
  // that refuses it (private modes, blocked storage), plays without saves and
  // says so once.
  function openDatabase() {
    if (database) return database;
    database = new Promise(function (resolve) {
      var request;
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
        request = indexedDB.open(SlotDatabase, 1);
      } catch (error) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = function () { request.result.createObjectStore(SlotStore); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { resolve(null); };
      request.onblocked = function () { resolve(null); };
    }).then(function (opened) {
      if (!opened) sayNoSaves();
      return opened;
    });
    return database;
  }

  function sayNoSaves() {
    var note = document.getElementById('no-saves');
    if (note) note.hidden = false;
    console.warn('Zandrix: this browser keeps no saved games here; the game plays without them');
  }

  // One transaction for a collection's record: it is whole in the browser or
  // not there, and done only when the browser says it is complete.
  function inTransaction(mode, work, done) {
    openDatabase().then(function (opened) {
      if (!opened) {
        done(false, null);
        return;
      }
      var result = null;
      var finished = false;
      function finish(ok) {
        if (finished) return;
        finished = true;
        done(ok, result);
      }
      try {
        var transaction = opened.transaction(SlotStore, mode, { durability: 'strict' });
        transaction.oncomplete = function () { finish(true); };
        transaction.onerror = function () { finish(false); };
        transaction.onabort = function () { finish(false); };
        work(transaction.objectStore(SlotStore), function (value) { result = value; });
      } catch (error) {
        finish(false);
      }
    });
  }

  var page = {
    keeping: false,

    loadSlot: function (collection, names, resume) {
      inTransaction('readonly', function (store, keep) {
        var request = store.get(collection);
        request.onsuccess = function () { keep(request.result || {}); };
      }, function (ok, slot) { resume(ok ? slot || {} : null); });
    },

    storeSlot: function (collection, slot, resume) {
      page.keeping = true;
      inTransaction('readwrite', function (store) { store.put(slot, collection); }, function (ok) {
        page.keeping = false;
        if (!ok) console.warn('Zandrix: the browser did not keep the save');
        page.kept();
        resume(ok);
      });
    },

    // Only rows firstRow..endRow-1 changed since the last picture: only they
    // are converted and sent to the canvas (all of them at a new size).
    present: function (pixels, width, height, firstRow, endRow) {
      if (canvas.width !== width || canvas.height !== height || !image) {
        canvas.width = width;
        canvas.height = height;
        image = context.createImageData(width, height);
        fit();
        firstRow = 0;
        endRow = height;
      }
      var data = image.data;
      var end = endRow * width;
      for (var i = firstRow * width, j = i * 4; i < end; ++i, j += 4) {
        var pixel = pixels[i];
        data[j] = (pixel >>> 16) & 0xFF;
        data[j + 1] = (pixel >>> 8) & 0xFF;
        data[j + 2] = pixel & 0xFF;
        data[j + 3] = 0xFF;
      }
      context.putImageData(image, 0, 0, 0, firstRow, width, endRow - firstRow);
      ++window.zandrixTest.presented;
      if (!window.zandrixTest.firstPicture) window.zandrixTest.firstPicture = performance.now();
    },

    wait: function (milliseconds, resume) {
      wakeUp = resume;
      if (pending() || milliseconds === 0) {
        channel.port2.postMessage(0);
      } else if (milliseconds > 0) {
        sleepTimer = setTimeout(wake, milliseconds);
      }
    },

    takeEvent: function () { return events.shift() || null; },
    takePeriod: function () {
      if (periods <= 0) return false;
      --periods;
      return true;
    },
    takeStateRequest: function () { return stateRequests.length > 0; },
    stateReady: function (json) {
      var waiting = stateRequests;
      stateRequests = [];
      var state = JSON.parse(json);
      waiting.forEach(function (resolve) { resolve(state); });
    },
    kept: function () {
      var waiting = keptWaiters;
      keptWaiters = [];
      waiting.forEach(function (resolve) { resolve(); });
    },
    // The program takes only the names of its collections.
    collection: function () {
      var name = location.hash.replace(/^#/, '');
      return /^[a-z]{1,24}$/.test(name) ? name : '';
    },
    playing: function (collection) {
      document.getElementById('collections').hidden = collection === '';
      var address = location.pathname + location.search + (collection ? '#' + collection : '');
      history.replaceState(null, '', address);
      document.title = collection
        ? 'Zandrix: ' + collection.charAt(0).toUpperCase() + collection.slice(1)
        : 'Zandrix';
      canvas.focus();
    },
    seed: function () {
      var seed = params.get('seed');
      return seed !== null && /^[0-9]{1,10}$/.test(seed) ? Number(seed) : -1;
    },
    stepped: function () { return params.get('clock') === 'stepped'; },
    sound: function (rate, pull) {
      sound.rate = rate;
      sound.pull = pull;
    },
    soundSettings: readKeptSound,
    keepSound: function (volume, muted) {
      try {
        window.localStorage.setItem(SoundStoreKey, volume + ',' + (muted ? 1 : 0));
      } catch (error) {
        // A browser without storage forgets the volume when the page closes.
      }
    },
  };

  function afterKept() {
    if (!page.keeping) return Promise.resolve();
    return new Promise(function (resolve) { keptWaiters.push(resolve); });
  }

  // Browsers let a page sound only after the player has done something.
  ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function (name) {
    window.addEventListener(name, startSound, { capture: true, passive: true });
  });

  window.addEventListener('keydown', function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    var key = virtualKey(event);
    if (key === 0) return;
    if (!browserKeys[key]) event.preventDefault();
    held[key] = true;
    queue(Kind.KeyDown, key, 0, 0, false);
    if (event.key && event.key.length === 1) queue(Kind.Character, event.key.charCodeAt(0), 0, 0, false);
  });
  window.addEventListener('keyup', function (event) {
    var key = virtualKey(event);
    if (key === 0 || !held[key]) return;
    if (!browserKeys[key]) event.preventDefault();
    delete held[key];
    queue(Kind.KeyUp, key, 0, 0, false);
  });
  // A key let go while the page had no focus would stay held for ever.
  window.addEventListener('blur', function () {
    Object.keys(held).forEach(function (key) { queue(Kind.KeyUp, Number(key), 0, 0, false); });
    held = {};
  });

  canvas.addEventListener('mousemove', function (event) {
    var point = pictureCoordinates(event);
    queue(Kind.MouseMove, 0, point[0], point[1], false);
  });
  canvas.addEventListener('mousedown', function (event) {
    if (event.button !== 0 && event.button !== 2) return;
    event.preventDefault();
    canvas.focus();
    var point = pictureCoordinates(event);
    queue(Kind.MouseMove, 0, point[0], point[1], false);
    queue(Kind.MouseDown, 0, point[0], point[1], event.button === 2);
  });
  canvas.addEventListener('mouseup', function (event) {
    if (event.button !== 0 && event.button !== 2) return;
    var point = pictureCoordinates(event);
    queue(Kind.MouseUp, 0, point[0], point[1], event.button === 2);
  });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  document.getElementById('fullscreen').addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    }
    canvas.focus();
  });
  // The touch player's M: mute and unmute.
  document.getElementById('mute').addEventListener('click', function () {
    queue(Kind.KeyDown, 0x4D, 0, 0, false);
    queue(Kind.KeyUp, 0x4D, 0, 0, false);
    canvas.focus();
  });
  // As the window's close box: the game asks "Exit ?" and, on Yes, the
  // launcher's choice comes back.
  document.getElementById('collections').addEventListener('click', function () {
    queue(Kind.Close, 0, 0, 0, false);
    canvas.focus();
  });
  window.addEventListener('hashchange', function () { location.reload(); });

  // For tests: the game's state in the JSON of zandrix-headless, periods of
  // the stepped clock (address ?clock=stepped), the moment the browser has
  // stored the last save, and when the
  // first picture was shown (milliseconds since the page was asked for).
  window.zandrixTest = {
    state: function () {
      return new Promise(function (resolve) {
        stateRequests.push(resolve);
        wake();
      });
    },
    step: function (count) {
      // Only the stepped clock takes periods; others would wait for ever.
      if (page.stepped()) periods += Math.max(0, count | 0);
      wake();
      return window.zandrixTest.state();
    },
    kept: afterKept,
    firstPicture: 0,
    // How many times the canvas was drawn.
    presented: 0,
    // Whether the page's sound runs and how many samples it has played; the
    // latency of its output (the device's and the browser's buffers).
    sound: function () {
      var context = sound.context;
      return {
        context: !!context,
        state: context ? context.state : 'none',
        sampleRate: context ? context.sampleRate : 0,
        frames: sound.frames,
        bufferSeconds: context ? SoundBufferFrames / context.sampleRate : 0,
        baseLatency: context && context.baseLatency ? context.baseLatency : 0,
        outputLatency: context && context.outputLatency ? context.outputLatency : 0,
      };
    },
  };

  window.Module = {
    zandrixPage: page,
    canvas: canvas,
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () { window.zandrixTest.running = performance.now(); },
  };
  fit();
})();
