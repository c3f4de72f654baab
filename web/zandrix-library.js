// The page's side of the web layer (platform/web/page.h): everything here
// hands over to the page object that web/zandrix-page.js puts in
// Module.zandrixPage before the program starts.
mergeInto(LibraryManager.library, {
  zandrix_web_present: function (rows, width, height, firstRow, endRow) {
    // A view of the program's memory, made anew each time: memory that grew is a new buffer.
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rows, width * (endRow - firstRow) * 4);
    Module.zandrixPage.present(bytes, width, height, firstRow, endRow);
  },

  zandrix_web_next_event: function (fields) {
    var event = Module.zandrixPage.takeEvent();
    if (!event) return 0;
    for (var i = 0; i < 7; ++i) HEAP32[(fields >> 2) + i] = event[i] | 0;
    return 1;
  },

  zandrix_web_now: function () { return performance.now(); },

  zandrix_web_take_period: function () { return Module.zandrixPage.takePeriod() ? 1 : 0; },

  zandrix_web_state_wanted: function () { return Module.zandrixPage.takeStateRequest() ? 1 : 0; },

  zandrix_web_state_ready: function (json) { Module.zandrixPage.stateReady(UTF8ToString(json)); },

  // The browser's store: one record for each collection's save slot, keyed
  // by the collection's name, and one for its progress ("NAME progress"),
  // holding those files, so that a tab saving one collection never touches
  // another's. RECORD "" is the collection's slot. Nothing here waits: the
  // page counts the loads under way and queues the stores' answers, and
  // calls for a round when the browser has answered.
  zandrix_web_load_slot__deps: ['$FS'],
  zandrix_web_load_slot: function (collection, record, names) {
    var folder = UTF8ToString(collection);
    Module.zandrixPage.loadRecord(folder, UTF8ToString(record) || folder, UTF8ToString(names), FS);
  },

  zandrix_web_loads_pending: function () { return Module.zandrixPage.loadsPending(); },

  zandrix_web_store_slot__deps: ['$FS'],
  zandrix_web_store_slot: function (collection, record, names, ticket) {
    var folder = UTF8ToString(collection);
    Module.zandrixPage.storeRecord(folder, UTF8ToString(record) || folder, UTF8ToString(names), ticket, FS);
  },

  zandrix_web_take_kept: function (ticket) {
    var answer = Module.zandrixPage.takeKept();
    if (!answer) return -1;
    HEAP32[ticket >> 2] = answer.ticket | 0;
    return answer.kept ? 1 : 0;
  },

  zandrix_web_collection: function (buffer, size) {
    var name = Module.zandrixPage.collection();
    if (!name) return 0;
    var length = lengthBytesUTF8(name);
    if (length + 1 > size) return 0;
    stringToUTF8(name, buffer, size);
    return length;
  },

  zandrix_web_playing: function (collection) { Module.zandrixPage.playing(UTF8ToString(collection)); },

  zandrix_web_seed: function () { return Module.zandrixPage.seed(); },

  zandrix_web_stepped: function () { return Module.zandrixPage.stepped() ? 1 : 0; },

  // The replay file the player handed the page: its bytes into the page's
  // files at `path`, its name into the buffer (cut to fit).
  zandrix_web_take_replay__deps: ['$FS'],
  zandrix_web_take_replay: function (path, buffer, size) {
    var handed = Module.zandrixPage.takeReplay();
    if (!handed || size <= 0) return -1;
    try {
      FS.writeFile(UTF8ToString(path), handed.bytes);
    } catch (error) {
      console.warn('Zandrix: the replay ' + handed.name + ' could not be taken: ' + error);
      return -1;
    }
    var name = handed.name.substring(0, size - 1);
    stringToUTF8(name, buffer, size);
    return lengthBytesUTF8(name);
  },

  zandrix_web_offer_download__deps: ['$FS'],
  zandrix_web_offer_download: function (path, name) {
    var bytes;
    try {
      bytes = FS.readFile(UTF8ToString(path));
    } catch (error) {
      return 0;
    }
    return Module.zandrixPage.offerDownload(UTF8ToString(name), bytes) ? 1 : 0;
  },

  zandrix_web_sound: function (sampleRate) {
    Module.zandrixPage.sound(sampleRate, function (frames) {
      var at = _zandrix_web_mix(frames);
      return at ? HEAP16.subarray(at >> 1, (at >> 1) + frames) : null;
    });
  },

  zandrix_web_sound_settings: function () { return Module.zandrixPage.soundSettings(); },

  zandrix_web_keep_sound: function (volume, muted) { Module.zandrixPage.keepSound(volume, muted); },

  zandrix_web_play_setting: function () { return Module.zandrixPage.playSetting(); },

  zandrix_web_keep_play_setting: function (assisted) { Module.zandrixPage.keepPlaySetting(assisted); },

  zandrix_web_choices: function () { return Module.zandrixPage.choices(); },

  zandrix_web_keep_choices: function (quality, speed) { Module.zandrixPage.keepChoices(quality, speed); },

  // Four fields a slot: connected, the pressed buttons as bits, the left
  // stick's x and y.
  zandrix_web_gamepads: function (fields, slots) {
    var pads = Module.zandrixPage.gamepads();
    for (var slot = 0; slot < slots; ++slot) {
      var at = (fields >> 2) + slot * 4;
      var pad = pads[slot];
      HEAP32[at] = pad ? 1 : 0;
      HEAP32[at + 1] = pad ? pad.buttons : 0;
      HEAP32[at + 2] = pad ? pad.x : 0;
      HEAP32[at + 3] = pad ? pad.y : 0;
    }
  },
});
