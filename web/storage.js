// The data folder (/data: settings and the device identifier) lives in the browser's IndexedDB, so the
// game's own file code, with its atomic writes and its damaged-file rules, runs unchanged. The folder
// is read in before the game starts and written back after every file the game replaces (the game
// writes each file whole and renames it into place), and once more when the page goes away.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var dir = '/data';
  FS.mkdir(dir);
  var persistent = typeof indexedDB !== 'undefined';
  if (!persistent) {
    console.log('No IndexedDB in this browser: settings last until the page closes');
    return;
  }
  FS.mount(IDBFS, {}, dir);
  var busy = false, again = false;
  var save = function() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function(err) {
      busy = false;
      if (err) console.error('Could not store the settings in the browser (' + err + '); check its site storage');
      if (again) { again = false; save(); }
    });
  };
  var rename = FS.rename;
  FS.rename = function(from, to) {
    var r = rename.apply(FS, arguments);
    if (String(to).indexOf(dir + '/') === 0) save();
    return r;
  };
  addEventListener('pagehide', save);
  addRunDependency('tamurun-storage');
  FS.syncfs(true, function(err) {
    if (err) console.error('Could not read the stored settings (' + err + '); starting from the defaults');
    removeRunDependency('tamurun-storage');
  });
});

// A simulator script handed over by the page (see shell.js): the game starts once it is here.
Module['preRun'].push(function() {
  if (!Module['trScript']) return;
  addRunDependency('tamurun-script');
  Module['trScript'].then(function(text) {
    FS.writeFile('/run.jsonl', text);
    removeRunDependency('tamurun-script');
  }, function() {});
});
