// The page's side of the web layer (platform/web/page.h): everything here
// hands over to the page object that web/zandrix-page.js puts in
// Module.zandrixPage before the program starts.
mergeInto(LibraryManager.library, {
  zandrix_web_present: function (pixels, width, height) {
    var first = pixels >> 2;
    Module.zandrixPage.present(HEAPU32.subarray(first, first + width * height), width, height);
  },

  zandrix_web_wait__deps: ['$Asyncify'],
  zandrix_web_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.zandrixPage.wait(milliseconds, function () { wakeUp(0); });
    });
  },

  zandrix_web_next_event: function (fields) {
    var event = Module.zandrixPage.takeEvent();
    if (!event) return 0;
    for (var i = 0; i < 5; ++i) HEAP32[(fields >> 2) + i] = event[i] | 0;
    return 1;
  },

  zandrix_web_now: function () { return performance.now(); },

  zandrix_web_take_period: function () { return Module.zandrixPage.takePeriod() ? 1 : 0; },

  zandrix_web_state_wanted: function () { return Module.zandrixPage.takeStateRequest() ? 1 : 0; },

  zandrix_web_state_ready: function (json) { Module.zandrixPage.stateReady(UTF8ToString(json)); },

  // One store at a time; a request during a store stores again after it, so
  // that the last write always reaches the browser.
  zandrix_web_keep__deps: ['$FS'],
  zandrix_web_keep: function () {
    var page = Module.zandrixPage;
    if (page.keeping) {
      page.keepAgain = true;
      return;
    }
    page.keeping = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('Zandrix: the save could not be stored in the browser');
      page.keeping = false;
      if (page.keepAgain) {
        page.keepAgain = false;
        _zandrix_web_keep();
      } else {
        page.kept();
      }
    });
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

  zandrix_web_sound: function (sampleRate) {
    Module.zandrixPage.sound(sampleRate, function (frames) {
      var at = _zandrix_web_mix(frames);
      return at ? HEAP16.subarray(at >> 1, (at >> 1) + frames) : null;
    });
  },

  zandrix_web_sound_settings: function () { return Module.zandrixPage.soundSettings(); },

  zandrix_web_keep_sound: function (volume, muted) { Module.zandrixPage.keepSound(volume, muted); },
});
