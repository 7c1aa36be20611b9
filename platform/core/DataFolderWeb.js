// The page's data folder: /data on IndexedDB. Loaded before main so the
// preferences are there before the first scene; copied back after each write.
// The load starts as soon as the script runs, beside the module's
// instantiation: a browser's first IndexedDB open takes a while.
Module['preInit'] = Module['preInit'] || [];
Module['preInit'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('archery-data-folder');
  FS.syncfs(true, function (error) {
    if (error) console.error('data folder: cannot load the saved data: ' + error);
    removeRunDependency('archery-data-folder');
  });
});

// One copy at a time: a write during a copy asks for one more afterwards.
var archeryPersist = { running: false, again: false };
Module['archeryPersistDataFolder'] = function () {
  if (archeryPersist.running) {
    archeryPersist.again = true;
    return;
  }
  archeryPersist.running = true;
  FS.syncfs(false, function (error) {
    if (error) console.error('data folder: cannot save: ' + error);
    archeryPersist.running = false;
    if (archeryPersist.again) {
      archeryPersist.again = false;
      Module['archeryPersistDataFolder']();
    }
  });
};
// A phone may close the tab without warning; hidden is the last sure moment.
addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && typeof FS !== 'undefined') Module['archeryPersistDataFolder']();
});
