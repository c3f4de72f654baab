// Before the program starts: the browser's copy of the save slots is read
// into /kept (IndexedDB), where the program looks for them.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/kept');
  FS.mount(IDBFS, {}, '/kept');
  addRunDependency('kept');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Zandrix: no saved games can be read from the browser');
    removeRunDependency('kept');
  });
});
