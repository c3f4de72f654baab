// The page around the game: the canvas and its scale, the key and mouse
// events queued for the program, the game controllers it reads and the touch
// controls, the rounds it calls the program for (at each input, each timer
// period and each answer of the browser's store), the collection in the address,
// full screen, the sound (Web Audio, started at the first key, click or
// touch), the service worker that lets it play with no network, and, in
// test builds, a hook that reads the game's state and steps its clock.
'use strict';

(function () {
  var canvas = document.getElementById('screen');
  var stage = document.getElementById('stage');
  var context = canvas.getContext('2d', { alpha: false });
  var events = [];
  var held = {};
  // The program runs once its runtime is up; a round is queued at once
  // (roundQueued) or for a moment (roundTimer, due at roundDue).
  var programRunning = false;
  var roundQueued = false;
  var roundTimer = 0;
  var roundDue = Infinity;
  // The store's work under way, and the answers of stores for the program.
  var loadsPending = 0;
  var storesPending = 0;
  var keptAnswers = [];
  var storeChain = Promise.resolve();
  var periods = 0;
  var stateRequests = [];
  var keptWaiters = [];
  var SlotDatabase = 'zandrix-saves';
  var SlotStore = 'slots';
  var database = null;  // the promise of the opened store, or of null without one
  var saidNoSaves = false;
  var params = new URLSearchParams(location.search);
  // What the page notes of itself, read by the test builds' hooks: when the
  // program ran and showed its first picture, how often the canvas was drawn,
  // how many handed replays the program took (and, in test builds, the files
  // offered as downloads).
  var noted = { running: 0, firstPicture: 0, presented: 0, replaysTaken: 0, downloads: null };

  // Virtual-key codes as the game knows them, for the keys that have names.
  var namedKeys = {
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
    Enter: 0x0D, NumpadEnter: 0x0D, Space: 0x20, Escape: 0x1B, Tab: 0x09,
    Backspace: 0x08, Delete: 0x2E, Home: 0x24, End: 0x23, PageUp: 0x21, PageDown: 0x22,
    Insert: 0x2D, Numpad0: 0x60, ShiftLeft: 0x10, ShiftRight: 0x10,
    ControlLeft: 0x11, ControlRight: 0x11,
    Minus: 0xBD, Equal: 0xBB, BracketLeft: 0xDB, BracketRight: 0xDD, NumpadSubtract: 0x6D, NumpadAdd: 0x6B,
  };
  // Keys that stay the browser's as well: full screen, its tools. F5 is the
  // game's (it writes a replay); the browser reloads on Ctrl+R.
  var browserKeys = { 0x7A: true, 0x7B: true };
  // The keys the game takes with Ctrl: undo and redo.
  var controlKeys = { 0x5A: true, 0x59: true };
  var Modifier = { Shift: 1, Control: 2, Alt: 4 };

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
  // context starts at the player's first key, click or touch. An audio
  // worklet plays them, asking the page for 256 samples at a time (12 ms at
  // 22050 Hz) whenever it holds fewer than two such blocks; the page pulls
  // them from the program on its own thread, where the program runs. A
  // browser without audio worklets (a page not served securely) plays through
  // a script processor instead.
  var SoundStoreKey = 'zandrix-sound';
  var SoundBufferFrames = 256;
  var SoundQueuedBlocks = 2;
  var sound = { rate: 0, pull: null, context: null, node: null, frames: 0, started: 0 };

  // Runs in the audio worklet's own scope, from its source text.
  function soundWorklet() {
    /* global AudioWorkletProcessor, registerProcessor */
    class ZandrixSound extends AudioWorkletProcessor {
      constructor(options) {
        super();
        this.block = options.processorOptions.block;
        this.low = options.processorOptions.low;
        this.blocks = [];
        this.at = 0;       // samples of blocks[0] already played
        this.queued = 0;   // samples held
        this.asked = 0;    // samples asked for and not yet answered
        this.port.onmessage = (event) => {
          this.asked -= event.data.frames;
          if (event.data.samples) {
            this.blocks.push(event.data.samples);
            this.queued += event.data.samples.length;
          }
        };
        this.ask();
      }

      ask() {
        while (this.queued + this.asked < this.low) {
          this.asked += this.block;
          this.port.postMessage(this.block);
        }
      }

      // What the queue lacks stays silence: the output comes zeroed.
      process(inputs, outputs) {
        const out = outputs[0][0];
        let filled = 0;
        while (filled < out.length && this.blocks.length > 0) {
          const block = this.blocks[0];
          const count = Math.min(out.length - filled, block.length - this.at);
          out.set(block.subarray(this.at, this.at + count), filled);
          filled += count;
          this.at += count;
          if (this.at === block.length) {
            this.blocks.shift();
            this.at = 0;
          }
        }
        this.queued -= filled;
        this.ask();
        return true;
      }
    }
    registerProcessor('zandrix-sound', ZandrixSound);
  }

  function pulledSamples(frames) {
    var samples = sound.pull(frames);
    if (!samples) return null;
    var out = new Float32Array(frames);
    for (var i = 0; i < frames; ++i) out[i] = samples[i] / 32768;
    sound.frames += frames;
    return out;
  }

  function startWorklet(context) {
    var source = '(' + soundWorklet.toString() + ')();';
    var url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    return context.audioWorklet.addModule(url).then(function () {
      URL.revokeObjectURL(url);
      var node = new AudioWorkletNode(context, 'zandrix-sound', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
        processorOptions: { block: SoundBufferFrames, low: SoundQueuedBlocks * SoundBufferFrames },
      });
      node.port.onmessage = function (event) {
        var frames = event.data | 0;
        var samples = pulledSamples(frames);
        node.port.postMessage({ frames: frames, samples: samples }, samples ? [samples.buffer] : []);
      };
      node.connect(context.destination);
      sound.node = node;
    });
  }

  function startScriptProcessor(context) {
    var node = context.createScriptProcessor(SoundBufferFrames, 0, 1);
    node.onaudioprocess = function (event) {
      var out = event.outputBuffer.getChannelData(0);
      var samples = pulledSamples(out.length);
      if (samples) {
        out.set(samples);
      } else {
        out.fill(0);
      }
    };
    node.connect(context.destination);
    sound.node = node;
  }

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
    var context = sound.context;
    if (context.audioWorklet && typeof AudioWorkletNode === 'function') {
      startWorklet(context).catch(function (error) {
        console.warn('Zandrix: the sound plays without its worklet: ' + error);
        startScriptProcessor(context);
      });
    } else {
      startScriptProcessor(context);
    }
    if (context.state === 'suspended') context.resume().catch(function () {});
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

  var PlayStoreKey = 'zandrix-play';

  function readPlaySetting() {
    try {
      var kept = window.localStorage.getItem(PlayStoreKey);
      return kept === 'assisted' ? 1 : kept === 'classic' ? 0 : -1;
    } catch (error) {
      return -1;
    }
  }

  // The quality (0..16, or none) and the speed in percent, as "Q,S".
  var ChoicesStoreKey = 'zandrix-choices';

  function readChoices() {
    try {
      var kept = window.localStorage.getItem(ChoicesStoreKey);
      var match = /^(-1|[0-9]|1[0-6]),(50|75|100|150|200)$/.exec(kept || '');
      return match ? (Number(match[1]) + 1) * 1000 + Number(match[2]) : -1;
    } catch (error) {
      return -1;
    }
  }

  var Kind = { KeyDown: 1, KeyUp: 2, Character: 3, MouseMove: 4, MouseDown: 5, MouseUp: 6, Close: 7,
               LetGo: 8, Replay: 9 };

  function queue(kind, key, x, y, right, modifiers, repeat) {
    events.push([kind, key, x, y, right ? 1 : 0, modifiers | 0, repeat ? 1 : 0]);
    wake();
  }

  // The game controllers, read by the program on every round of its loop in
  // the standard layout: each pad's pressed buttons as bits and its left
  // stick. A hidden page reads none, so the playing pad lets go.
  var PadSlots = 4;

  function stickValue(axis) {
    var value = Math.round((Number(axis) || 0) * 32767);
    return Math.min(Math.max(value, -32768), 32767);
  }

  function readGamepads() {
    var read = [];
    for (var slot = 0; slot < PadSlots; ++slot) read.push(null);
    if (document.visibilityState === 'hidden' || typeof navigator.getGamepads !== 'function') return read;
    var pads;
    try {
      pads = navigator.getGamepads() || [];
    } catch (error) {
      return read;
    }
    for (var i = 0; i < Math.min(pads.length, PadSlots); ++i) {
      var pad = pads[i];
      if (!pad || pad.connected === false) continue;
      var buttons = 0;
      var list = pad.buttons || [];
      for (var b = 0; b < Math.min(list.length, 32); ++b) {
        var button = list[b];
        if (typeof button === 'object' ? button && button.pressed : button > 0.5) buttons |= 1 << b;
      }
      var axes = pad.axes || [];
      read[i] = { buttons: buttons | 0, x: stickValue(axes[0]), y: stickValue(axes[1]) };
    }
    return read;
  }

  // A round at once goes through a message channel, free of the clamping of
  // nested timeouts.
  var channel = new MessageChannel();
  channel.port1.onmessage = function () {
    roundQueued = false;
    runRound();
  };

  function scheduleRound(milliseconds) {
    if (!programRunning || milliseconds < 0) return;
    if (milliseconds === 0) {
      if (!roundQueued) {
        roundQueued = true;
        channel.port2.postMessage(0);
      }
      return;
    }
    var due = performance.now() + milliseconds;
    if (roundTimer && roundDue <= due) return;
    clearTimeout(roundTimer);
    roundDue = due;
    roundTimer = setTimeout(function () {
      roundTimer = 0;
      roundDue = Infinity;
      runRound();
    }, milliseconds);
  }

  // While the browser's store works, the program takes no input and no time.
  function holding() { return loadsPending > 0 || storesPending > 0; }

  function pending() {
    return keptAnswers.length > 0 ||
        (!holding() && (events.length > 0 || stateRequests.length > 0 || periods > 0));
  }

  function runRound() {
    var next = Module._zandrix_web_round();
    scheduleRound(pending() ? 0 : next);
  }

  function wake() { scheduleRound(0); }

  function pictureCoordinates(event) {
    var box = canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * canvas.width / Math.max(box.width, 1));
    var y = Math.floor((event.clientY - box.top) * canvas.height / Math.max(box.height, 1));
    return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
  }

  // The room the picture has: the window below the header (the text below
  // may scroll), less the touch controls' room when they are shown: a band
  // below and above it in portrait, a column each side in landscape.
  var Gap = 10;

  function pictureRoom() {
    var full = document.fullscreenElement === stage;
    var header = document.querySelector('header');
    var width = full ? window.innerWidth : document.documentElement.clientWidth - 16;
    var height = full ? window.innerHeight : window.innerHeight - header.offsetHeight - 8;
    if (!document.body.classList.contains('touch-controls')) return [width, height];
    var menu = document.getElementById('touch-menu');
    var undo = document.getElementById('touch-undo');
    var dpad = document.getElementById('touch-dpad');
    var actions = document.getElementById('touch-actions');
    if (window.innerWidth > window.innerHeight) {
      var side = Math.max(menu.offsetWidth, undo.offsetWidth, dpad.offsetWidth, actions.offsetWidth);
      return [width - 2 * side - 4 * Gap, height - 2 * Gap];
    }
    var top = Math.max(menu.offsetHeight, undo.offsetHeight);
    var bottom = Math.max(dpad.offsetHeight, actions.offsetHeight);
    return [width - 2 * Gap, height - top - bottom - 4 * Gap];
  }

  // The picture's box is sized before the program starts and moves nothing
  // when the program's picture changes its size: it is the play picture
  // (the largest the game shows) at the largest whole scale that fits the
  // room, and every picture is shown at the largest whole scale that fits
  // the box, counted in device pixels, so that each of the game's pixels is
  // whole device pixels at any pixel ratio. Below 1 the picture shrinks to
  // fit, kept whole. The picture is placed in its box by a translation that
  // puts its corner on a device pixel; a translation shifts no layout.
  var PlayWidth = 644;
  var PlayHeight = 505;
  var box = document.getElementById('picture');

  function wholeScale(width, height, roomWidth, roomHeight) {
    var scale = Math.min(roomWidth / width, roomHeight / height);
    return scale >= 1 ? Math.floor(scale) : Math.max(scale, 0.1);
  }

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var room = pictureRoom();
    var roomWidth = Math.max(room[0], 1) * ratio;
    var roomHeight = Math.max(room[1], 1) * ratio;
    var widest = Math.max(PlayWidth, canvas.width);
    var tallest = Math.max(PlayHeight, canvas.height);
    var boxScale = wholeScale(widest, tallest, roomWidth, roomHeight);
    var boxWidth = Math.floor(widest * boxScale);
    var boxHeight = Math.floor(tallest * boxScale);
    var scale = wholeScale(canvas.width, canvas.height, boxWidth, boxHeight);
    var width = Math.floor(canvas.width * scale);
    var height = Math.floor(canvas.height * scale);
    box.style.width = boxWidth / ratio + 'px';
    box.style.height = boxHeight / ratio + 'px';
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    canvas.classList.toggle('shrunk', scale < 1);
    stage.style.height = document.fullscreenElement === stage ? '100%' : '';
    var corner = box.getBoundingClientRect();
    var left = corner.left * ratio;
    var top = corner.top * ratio;
    var x = Math.round(left + (boxWidth - width) / 2) - left;
    var y = Math.round(top + (boxHeight - height) / 2) - top;
    canvas.style.transform = 'translate(' + x / ratio + 'px, ' + y / ratio + 'px)';
    document.documentElement.classList.remove('sizing');
  }

  // A page zoomed, or moved to a screen of another pixel ratio, fits again.
  function watchPixelRatio() {
    if (!window.matchMedia) return;
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function () {
      query.removeEventListener('change', changed);
      fit();
      watchPixelRatio();
    };
    query.addEventListener('change', changed);
  }
  watchPixelRatio();

  // The browser's store, opened once and again whenever the browser has
  // closed it (the site's storage was cleared during a game). A browser
  // without IndexedDB, or one that refuses it (private modes, blocked
  // storage), plays without saves and says so once.
  function openDatabase() {
    if (database) return database;
    var opening = new Promise(function (resolve) {
      var request;
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
        request = indexedDB.open(SlotDatabase, 1);
      } catch (error) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = function () { request.result.createObjectStore(SlotStore); };
      request.onsuccess = function () {
        request.result.onclose = function () { forgetDatabase(opening); };
        resolve(request.result);
      };
      request.onerror = function () { resolve(null); };
      request.onblocked = function () { resolve(null); };
    }).then(function (opened) {
      if (!opened && !saidNoSaves) {
        saidNoSaves = true;
        sayNoSaves();
      }
      return opened;
    });
    database = opening;
    return database;
  }

  // The next transaction opens the store anew.
  function forgetDatabase(opening) {
    if (database !== opening) return;
    database = null;
    opening.then(function (opened) {
      try {
        if (opened) opened.close();
      } catch (error) {
        // Closed already.
      }
    });
  }

  function sayNoSaves() {
    var note = document.getElementById('no-saves');
    if (note) note.hidden = false;
    console.warn('Zandrix: this browser keeps no saved games here; the game plays without them');
  }

  // One transaction for a collection's record: it is whole in the browser or
  // not there, and done only when the browser says it is complete. A failed
  // one is tried once more on a store opened anew: the browser may have
  // closed the connection under the page, which no later transaction on it
  // would survive.
  function inTransaction(mode, work, done, again) {
    var opening = openDatabase();
    opening.then(function (opened) {
      if (!opened) {
        done(false, null);
        return;
      }
      var result = null;
      var finished = false;
      function finish(ok) {
        if (finished) return;
        finished = true;
        if (!ok && !again) {
          forgetDatabase(opening);
          inTransaction(mode, work, done, true);
          return;
        }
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

  // A name from the store is a plain file of the levels folder, or nothing.
  function plainName(name) { return /^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(name); }

  function restoreFiles(folder, slot, names, FS) {
    var files = names ? names.split('\n') : Object.keys(slot || {});
    files.filter(plainName).forEach(function (name) {
      var path = '/' + folder + '/levels/' + name;
      try {
        if (slot && slot[name]) {
          FS.writeFile(path, slot[name]);
        } else if (FS.analyzePath(path).exists) {
          FS.unlink(path);  // what the browser does not keep is not there
        }
      } catch (error) {
        console.warn('Zandrix: ' + name + ' could not be restored: ' + error);
      }
    });
  }

  // One tab plays a collection at a time: the tab holding the collection's
  // lock (Web Locks) stores its records; another tab on it plays but saves
  // nothing, says "Zandrix is open in another tab" and offers to take over.
  // Taking over reloads the tab holding the lock it took from the other
  // (which is then told so), so that it reads the records as they stand. A
  // browser without the API plays as one tab.
  var TakeOverKey = 'zandrix-take-over';
  var locks = navigator.locks && typeof navigator.locks.request === 'function' ? navigator.locks : null;
  var owner = { collection: '', claimed: null, held: false, release: null };

  function lockName(collection) { return 'zandrix ' + collection; }

  function showOtherTab(shown) {
    document.getElementById('other-tab').hidden = !shown;
  }

  function takenOver() {
    try {
      var asked = window.sessionStorage.getItem(TakeOverKey);
      window.sessionStorage.removeItem(TakeOverKey);
      return asked;
    } catch (error) {
      return null;
    }
  }

  // The promise of knowing whether this tab holds the collection's lock.
  function claim(collection) {
    if (!locks) return Promise.resolve(true);
    if (owner.collection === collection && owner.claimed) return owner.claimed;
    letGoOfLock();
    var mine = { collection: collection, claimed: null, held: false, release: null };
    var steal = takenOver() === collection;
    owner = mine;
    mine.claimed = new Promise(function (answer) {
      function granted(lock) {
        mine.held = !!lock && owner === mine;
        if (owner === mine) showOtherTab(!mine.held);
        answer(mine.held);
        if (!mine.held) return null;
        return new Promise(function (release) { mine.release = release; });
      }
      function lost(error) {
        if (error && error.name === 'AbortError') {
          // Another tab took it over: from now on this one keeps nothing.
          mine.held = false;
          if (owner === mine) showOtherTab(true);
        } else {
          // A browser that refuses locks here plays as one tab, as one without them.
          console.warn('Zandrix: this browser cannot tell its tabs apart here: ' + error);
          mine.held = owner === mine;
        }
        answer(mine.held);
      }
      try {
        locks.request(lockName(collection), steal ? { steal: true } : { ifAvailable: true }, granted).catch(lost);
      } catch (error) {
        lost(error);
      }
    });
    return mine.claimed;
  }

  function letGoOfLock() {
    if (owner.release) owner.release();
    owner = { collection: '', claimed: null, held: false, release: null };
    showOtherTab(false);
  }

  function holdsLock(collection) { return !locks || (owner.collection === collection && owner.held); }

  document.getElementById('take-over').addEventListener('click', function () {
    try {
      window.sessionStorage.setItem(TakeOverKey, owner.collection);
    } catch (error) {
      return;  // without the tab's storage the reload could not say it takes over
    }
    location.reload();
  });

  var page = {
    keeping: false,

    // A record's files into the collection's folder: those named (all the
    // record keeps without names), each written or, when the record does not
    // keep it, removed.
    loadRecord: function (folder, key, names, FS) {
      ++loadsPending;
      // The lock is known before the records are read: a tab that took over
      // reads them after the other tab let go.
      claim(folder).then(function () {
        inTransaction('readonly', function (store, keep) {
          var request = store.get(key);
          request.onsuccess = function () { keep(request.result || {}); };
        }, loaded);
      });
      function loaded(ok, slot) {
        restoreFiles(folder, ok ? slot || {} : null, names, FS);
        --loadsPending;
        wake();
      }
    },
    loadsPending: function () { return loadsPending; },

    // The named files as they stand now, stored as the record; one store
    // after the other, in the order the program asked. A store the browser
    // did not confirm puts the files back as the record still keeps them.
    storeRecord: function (folder, key, names, ticket, FS) {
      var slot = {};
      var readable = true;
      try {
        names.split('\n').forEach(function (name) {
          var path = '/' + folder + '/levels/' + name;
          if (name && FS.analyzePath(path).exists) slot[name] = FS.readFile(path);
        });
      } catch (error) {
        readable = false;
      }
      ++storesPending;
      page.keeping = true;
      storeChain = storeChain.then(function () {
        return new Promise(function (resolve) {
          if (!readable || !holdsLock(folder)) {
            resolve(false);
            return;
          }
          inTransaction('readwrite', function (store) { store.put(slot, key); }, resolve);
        });
      }).then(function (ok) {
        if (ok) return true;
        console.warn('Zandrix: the browser did not keep the save');
        return new Promise(function (resolve) {
          inTransaction('readonly', function (store, keep) {
            var request = store.get(key);
            request.onsuccess = function () { keep(request.result || {}); };
          }, function (read, kept) {
            restoreFiles(folder, read ? kept || {} : null, names, FS);
            resolve(false);
          });
        });
      }).then(function (kept) {
        --storesPending;
        page.keeping = storesPending > 0;
        keptAnswers.push({ ticket: ticket, kept: kept });
        if (!page.keeping) page.kept();
        wake();
      });
    },
    takeKept: function () { return keptAnswers.shift() || null; },

    // Only rows firstRow..endRow-1 changed since the last picture: `rows`
    // holds them, already as the canvas takes them (a new size comes whole).
    present: function (rows, width, height, firstRow, endRow) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        fit();
      }
      context.putImageData(new ImageData(rows, width, endRow - firstRow), 0, firstRow);
      ++noted.presented;
      if (!noted.firstPicture) noted.firstPicture = performance.now();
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
      if (collection === '') letGoOfLock();
      document.getElementById('collections').hidden = collection === '';
      var address = location.pathname + location.search + (collection ? '#' + collection : '');
      history.replaceState(null, '', address);
      document.title = collection
        ? 'Zandrix: ' + collection.charAt(0).toUpperCase() + collection.slice(1)
        : 'Zandrix';
      canvas.focus({ preventScroll: true });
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
    playSetting: readPlaySetting,
    keepPlaySetting: function (assisted) {
      try {
        window.localStorage.setItem(PlayStoreKey, assisted ? 'assisted' : 'classic');
      } catch (error) {
        // A browser without storage forgets the choice when the page closes.
      }
    },
    gamepads: readGamepads,
    // The replay file handed last, until the program takes it.
    takeReplay: function () {
      var taken = handedReplay;
      handedReplay = null;
      if (taken) ++noted.replaysTaken;
      return taken;
    },
    // The page's files are lost at a reload: a kept replay is also saved as
    // the browser saves a download.
    offerDownload: function (name, bytes) {
      try {
        var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        var link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.hidden = true;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () { URL.revokeObjectURL(url); }, DownloadKeptMs);
      } catch (error) {
        console.warn('Zandrix: ' + name + ' could not be offered as a download: ' + error);
        return false;
      }
      if (noted.downloads) noted.downloads.push({ name: name, bytes: Array.from(bytes) });
      return true;
    },
    choices: readChoices,
    keepChoices: function (quality, speed) {
      try {
        window.localStorage.setItem(ChoicesStoreKey, quality + ',' + speed);
      } catch (error) {
        // A browser without storage forgets the choices when the page closes.
      }
    },
    keepSound: function (volume, muted) {
      try {
        window.localStorage.setItem(SoundStoreKey, volume + ',' + (muted ? 1 : 0));
      } catch (error) {
        // A browser without storage forgets the volume when the page closes.
      }
    },
  };

  // A replay file dropped on the page or chosen with "Play a replay...". The
  // reader refuses a file beyond 16 MiB; only one byte more is read of one,
  // so that a huge file costs the page nothing. Its name is told in the
  // game's boxes, whose letters are ASCII.
  var MaxReplayBytes = 16 * 1024 * 1024;
  var DownloadKeptMs = 60000;
  var handedReplay = null;

  function shownName(name) {
    var base = String(name || '').split(/[\\/]/).pop();
    return base.replace(/[^\x20-\x7E]/g, '?').substring(0, 100);
  }

  function handReplay(file) {
    if (!file) return;
    file.slice(0, MaxReplayBytes + 1).arrayBuffer().then(function (buffer) {
      handedReplay = { name: shownName(file.name), bytes: new Uint8Array(buffer) };
      queue(Kind.Replay, 0, 0, 0, false);
    }, function (error) {
      console.warn('Zandrix: the replay ' + file.name + ' could not be read: ' + error);
    });
  }

  function carriesFiles(event) {
    var types = event.dataTransfer ? event.dataTransfer.types : null;
    return !!types && Array.prototype.indexOf.call(types, 'Files') >= 0;
  }

  window.addEventListener('dragover', function (event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', function (event) {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    var files = event.dataTransfer.files;
    if (files && files.length > 0) handReplay(files[0]);
    canvas.focus({ preventScroll: true });
  });
  var replayInput = document.getElementById('replay-file');
  document.getElementById('replay').addEventListener('click', function () { replayInput.click(); });
  replayInput.addEventListener('change', function () {
    if (replayInput.files && replayInput.files.length > 0) handReplay(replayInput.files[0]);
    replayInput.value = '';
    canvas.focus({ preventScroll: true });
  });

  function afterKept() {
    if (!page.keeping) return Promise.resolve();
    return new Promise(function (resolve) { keptWaiters.push(resolve); });
  }

  // Browsers let a page sound only after the player has done something.
  ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function (name) {
    window.addEventListener(name, startSound, { capture: true, passive: true });
  });

  function modifiersOf(event) {
    return (event.shiftKey ? Modifier.Shift : 0) | (event.ctrlKey ? Modifier.Control : 0) |
           (event.altKey ? Modifier.Alt : 0);
  }

  // With Ctrl only undo and redo are the game's; every other Ctrl, Alt or
  // Meta key stays the browser's.
  window.addEventListener('keydown', function (event) {
    showTouchControls(false);
    var key = virtualKey(event);
    if (key === 0) return;
    if (event.altKey || event.metaKey || (event.ctrlKey && !controlKeys[key])) return;
    if (!browserKeys[key]) event.preventDefault();
    held[key] = true;
    queue(Kind.KeyDown, key, 0, 0, false, modifiersOf(event), event.repeat);
    if (event.key && event.key.length === 1 && !event.ctrlKey) {
      queue(Kind.Character, event.key.charCodeAt(0), 0, 0, false);
    }
  });
  window.addEventListener('keyup', function (event) {
    var key = virtualKey(event);
    if (key === 0 || !held[key]) return;
    if (!browserKeys[key]) event.preventDefault();
    delete held[key];
    queue(Kind.KeyUp, key, 0, 0, false, modifiersOf(event));
  });
  // A key let go while the page had no focus would stay held for ever; so
  // would a touch or a pad's button.
  window.addEventListener('blur', function () {
    Object.keys(held).forEach(function (key) { queue(Kind.KeyUp, Number(key), 0, 0, false); });
    held = {};
    releaseTouches();
    queue(Kind.LetGo, 0, 0, 0, false);
  });
  // The loop looks at a connected pad on every frame; the first one it learns of wakes it.
  window.addEventListener('gamepadconnected', wake);
  window.addEventListener('gamepaddisconnected', wake);

  // The touch controls: each button holds its key while a finger is on it,
  // the pad holds the arrows its finger points to from its centre, and every
  // finger counts on its own, so that moving and firing go together. A key
  // held by two fingers goes up when both let go.
  var touchHeld = {};     // key -> fingers on it
  var fingers = {};       // pointer id -> the keys it holds

  function pressTouchKey(key) {
    touchHeld[key] = (touchHeld[key] || 0) + 1;
    if (touchHeld[key] === 1) queue(Kind.KeyDown, key, 0, 0, false);
  }

  function releaseTouchKey(key) {
    if (!touchHeld[key]) return;
    if (--touchHeld[key] === 0) {
      delete touchHeld[key];
      queue(Kind.KeyUp, key, 0, 0, false);
    }
  }

  function markPressed() {
    document.querySelectorAll('.touch [data-key]').forEach(function (element) {
      element.classList.toggle('pressed', !!touchHeld[Number(element.getAttribute('data-key'))]);
    });
  }

  function holdKeys(pointer, keys) {
    var before = fingers[pointer] || [];
    keys.forEach(function (key) { if (before.indexOf(key) < 0) pressTouchKey(key); });
    before.forEach(function (key) { if (keys.indexOf(key) < 0) releaseTouchKey(key); });
    if (keys.length > 0) {
      fingers[pointer] = keys;
    } else {
      delete fingers[pointer];
    }
    markPressed();
  }

  function releaseTouches() {
    Object.keys(fingers).forEach(function (pointer) { holdKeys(pointer, []); });
  }

  // Up 0x26, down 0x28, left 0x25, right 0x27: a finger near the centre
  // holds none, one in a diagonal's thirty degrees holds both of its arrows.
  var dpad = document.getElementById('touch-dpad');
  function dpadKeys(event) {
    var box = dpad.getBoundingClientRect();
    var dx = event.clientX - (box.left + box.width / 2);
    var dy = event.clientY - (box.top + box.height / 2);
    var distance = Math.sqrt(dx * dx + dy * dy);
    if (distance < box.width * 0.12) return [];
    var keys = [];
    if (Math.abs(dx) > distance * 0.5) keys.push(dx < 0 ? 0x25 : 0x27);
    if (Math.abs(dy) > distance * 0.5) keys.push(dy < 0 ? 0x26 : 0x28);
    return keys;
  }

  function onFinger(element, keysOf) {
    element.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      if (element.setPointerCapture) {
        try { element.setPointerCapture(event.pointerId); } catch (error) { /* a finger already gone */ }
      }
      holdKeys(event.pointerId, keysOf(event));
    });
    element.addEventListener('pointermove', function (event) {
      // Only the pad follows a finger; a mouse or pen that only hovers holds nothing.
      if (element !== dpad || (event.buttons === 0 && event.pointerType !== 'touch')) return;
      holdKeys(event.pointerId, keysOf(event));
    });
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (name) {
      element.addEventListener(name, function (event) { holdKeys(event.pointerId, []); });
    });
    element.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  }

  onFinger(dpad, dpadKeys);
  document.querySelectorAll('.touch button[data-key]').forEach(function (button) {
    var key = Number(button.getAttribute('data-key'));
    onFinger(button, function () { return [key]; });
  });

  // Shown on a device with a touch screen, hidden by a key of the keyboard,
  // shown again by a touch.
  function showTouchControls(shown) {
    if (document.body.classList.contains('touch-controls') === shown) return;
    if (!shown) releaseTouches();
    document.body.classList.toggle('touch-controls', shown);
    fit();
  }
  // A tap's clicks reach the canvas after the finger is lifted: the controls
  // come back only once they did, so that the picture does not move under
  // the tap.
  var TapSettledMs = 400;
  window.addEventListener('pointerdown', function (event) {
    if (event.pointerType !== 'touch' || document.body.classList.contains('touch-controls')) return;
    setTimeout(function () { showTouchControls(true); }, TapSettledMs);
  }, { capture: true, passive: true });
  var coarse = window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches;
  document.body.classList.toggle('touch-controls', navigator.maxTouchPoints > 0 || !!coarse);

  canvas.addEventListener('mousemove', function (event) {
    var point = pictureCoordinates(event);
    queue(Kind.MouseMove, 0, point[0], point[1], false);
  });
  canvas.addEventListener('mousedown', function (event) {
    if (event.button !== 0 && event.button !== 2) return;
    event.preventDefault();
    canvas.focus({ preventScroll: true });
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
  window.addEventListener('orientationchange', fit);
  // The header above the picture changes its height as a game starts (its
  // "Collections" button) and as its font comes: the picture fits again.
  if (typeof ResizeObserver === 'function') new ResizeObserver(fit).observe(document.querySelector('header'));
  document.addEventListener('fullscreenchange', fit);
  document.getElementById('fullscreen').addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    }
    canvas.focus({ preventScroll: true });
  });
  // The touch player's M: mute and unmute.
  document.getElementById('mute').addEventListener('click', function () {
    queue(Kind.KeyDown, 0x4D, 0, 0, false);
    queue(Kind.KeyUp, 0x4D, 0, 0, false);
    canvas.focus({ preventScroll: true });
  });
  // As the window's close box: the game asks "Exit ?" and, on Yes, the
  // launcher's choice comes back.
  document.getElementById('collections').addEventListener('click', function () {
    queue(Kind.Close, 0, 0, 0, false);
    canvas.focus({ preventScroll: true });
  });
  window.addEventListener('hashchange', function () { location.reload(); });

  // The test builds' hooks, which the shipped page is
  // built without: the game's state in the JSON of zandrix-headless, periods
  // of the stepped clock (address ?clock=stepped), the moment the browser
  // has stored the last save, when the program ran and the first picture was
  // shown (milliseconds since the page was asked for), a copy of each file
  // offered as a download.
  // @test-hooks-begin
  noted.downloads = [];
  window.zandrixTest = Object.assign(noted, {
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
    // The names of the caches the service worker filled, once it runs.
    offline: function () {
      if (!('serviceWorker' in navigator)) return Promise.resolve([]);
      return navigator.serviceWorker.ready.then(function () { return caches.keys(); });
    },
    // Whether the page's sound runs and how many samples it has played; the
    // latency of its output (the device's and the browser's buffers).
    sound: function () {
      var context = sound.context;
      return {
        context: !!context,
        state: context ? context.state : 'none',
        sampleRate: context ? context.sampleRate : 0,
        frames: sound.frames,
        // The worklet holds up to two blocks; the latency model counts the block asked for and one queued.
        bufferSeconds: context ? SoundBufferFrames / context.sampleRate : 0,
        worklet: typeof AudioWorkletNode === 'function' && sound.node instanceof AudioWorkletNode,
        baseLatency: context && context.baseLatency ? context.baseLatency : 0,
        outputLatency: context && context.outputLatency ? context.outputLatency : 0,
      };
    },
  });
  // @test-hooks-end

  window.Module = {
    zandrixPage: page,
    canvas: canvas,
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () { noted.running = performance.now(); },
    // main() only sets the program up; from then on the page calls for its rounds.
    postRun: [function () {
      programRunning = true;
      wake();
    }],
  };
  // Played with no network from the second visit on. A worker of a new
  // build takes over from the old one at once; what the page runs now stays
  // as it is until the next reload, which the page says.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    var controlled = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (controlled) document.getElementById('updated').hidden = false;
      controlled = true;
    });
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('zandrix-service-worker.js').catch(function (error) {
        console.warn('Zandrix: the page cannot be kept for playing offline: ' + error);
      });
    });
  }
  fit();
})();
