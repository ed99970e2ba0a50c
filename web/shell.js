// Starts the game in the page. The address's parameters become the game's command line:
//   ?fps=60&seed=7&frames=600&state   a fixed-step run of 600 frames (as `tamurun sim`), then it stops
//   &scene=Scene_run&set=Master.stage=25&script=run.jsonl   as the simulator's --scene, --set, --script
//   &play                              after those frames, play on from there
//   ?bench=300                         measures the busy run frame instead of playing
//   ?bench=live                        plays the busy run, a frame per display frame (frame times)
// window.tamurun is the page's hook for tests and for the curious: state(), frames(), done(), ...
(function() {
  'use strict';
  var params = new URLSearchParams(location.search);
  var args = [];
  var note = document.getElementById('note');
  ['fps', 'frames', 'seed', 'scene'].forEach(function(k) { if (params.has(k)) args.push('--' + k, params.get(k)); });
  params.getAll('set').forEach(function(s) { args.push('--set', s); });
  if (params.has('state')) args.push('--state');
  if (params.has('play')) args.push('--then-play');
  if (params.has('bench')) args = params.get('bench') === 'live' ? ['--bench-live'] : ['--bench', params.get('bench') || '300'];

  var ready, readyPromise = new Promise(function(r) { ready = r; });
  var Module = window.Module = {
    arguments: args,
    print: function(t) { console.log(t); },
    printErr: function(t) { console.warn(t); },
    onRuntimeInitialized: function() { var l = document.getElementById('loading'); if (l) l.remove(); ready(); },
    onAbort: function(what) { note.textContent = 'The game stopped: ' + what; },
  };

  // Whether WebGL runs on a GPU here (see the game's tr_js_present), asked once on a canvas of its
  // own, as a canvas that once had WebGL can never draw in 2D: WebGL drawn in software (headless
  // Chromium's) costs more than the 2D canvas. ?nogl never takes WebGL, ?gl takes it whatever draws it.
  var onGpu;
  Module.trWebGlOnGpu = function() {
    if (onGpu !== undefined) return onGpu;
    onGpu = false;
    if (params.has('nogl')) return onGpu;
    try {
      var probe = document.createElement('canvas').getContext('webgl', {failIfMajorPerformanceCaveat: !params.has('gl')});
      if (probe) {
        // Not every browser honours the caveat: its renderer's name says where WebGL is drawn.
        var info = probe.getExtension('WEBGL_debug_renderer_info');
        var who = String(info ? probe.getParameter(info.UNMASKED_RENDERER_WEBGL) : probe.getParameter(probe.RENDERER));
        onGpu = params.has('gl') || !/swiftshader|llvmpipe|softpipe|software/i.test(who);
        if (!onGpu) console.log('WebGL is drawn in software here (' + who + '); drawing on a 2D canvas');
        var lose = probe.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
      }
    } catch (e) {}
    return onGpu;
  };
  // The page is idle while the game downloads: the question is asked then.
  setTimeout(Module.trWebGlOnGpu, 0);

  var str = function(p) { return Module.UTF8ToString(p); };
  var withString = function(text, fn) {
    var n = Module.lengthBytesUTF8(text) + 1, p = Module._malloc(n);
    Module.stringToUTF8(text, p, n);
    try { return str(fn(p)); } finally { Module._free(p); }
  };
  window.tamurun = {
    ready: readyPromise,
    // The same JSON as `tamurun sim --state`.
    state: function() { return JSON.parse(str(Module._tr_web_state())); },
    frames: function() { return Module._tr_web_frames(); },
    done: function() { return Module._tr_web_done() === 1; },
    running: function() { return Module._tr_web_running() === 1; },
    error: function() { return str(Module._tr_web_error()); },
    field: function(probe) { return withString(probe, Module._tr_web_field); },
    box: function(name) { return JSON.parse(withString(name, Module._tr_web_box)); },
    text: function(name) { return withString(name, Module._tr_web_text); },
    share: function(title, subject, text) {
      withString(title, function(t) {
        return withString(subject, function(s) {
          return withString(text, function(x) { Module._tr_web_share(t, s, x); return 0; });
        });
      });
    },
    deviceId: function() { return str(Module._tr_web_device_id()); },
    firstFrameMs: function() { return Module.trFirstFrameMs || 0; },
    benchMs: function() { return Module.trBenchMs || 0; },
    // One call through the game's own HTTP transport; resolves with {status, body, error}.
    post: function(url, body, timeoutMs, maxBytes) {
      var n = Module.lengthBytesUTF8(url) + 1, m = Module.lengthBytesUTF8(body) + 1;
      var u = Module._malloc(n), b = Module._malloc(m);
      Module.stringToUTF8(url, u, n);
      Module.stringToUTF8(body, b, m);
      Module._tr_web_http_post(u, b, timeoutMs || 5000, maxBytes || 262144);
      Module._free(u);
      Module._free(b);
      return new Promise(function(resolve) {
        (function poll() {
          var r = str(Module._tr_web_http_result());
          if (r) resolve(JSON.parse(r)); else setTimeout(poll, 10);
        })();
      });
    },
  };

  // The game's script starts at once; a simulator script named by the address comes alongside, and
  // the game waits for it before it starts (see storage.js).
  if (params.has('script')) {
    args.push('--script', '/run.jsonl');
    Module.trScript = fetch(params.get('script')).then(function(r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.text();
    }).catch(function(e) {
      note.textContent = 'Could not load the script: ' + e.message;
      throw e;
    });
  }
  var s = document.createElement('script');
  s.src = 'tamurun.js';
  s.onerror = function() { note.textContent = 'Could not load the game; check the connection and reload.'; };
  document.body.appendChild(s);

  // A second visit starts from the offline copy (browsers allow this on https and on localhost). The
  // worker comes after the first frame, so it never competes with the first visit's downloads; on
  // later visits it looks for a new build then, for the next launch.
  Module.trOnFirstFrame = function() {
    if (!('serviceWorker' in navigator) || params.has('nosw')) return;
    setTimeout(function() {
      var had = !!navigator.serviceWorker.controller;
      navigator.serviceWorker.register('sw.js').then(function(reg) {
        if (had) return reg.update();
      }).catch(function(e) { console.log('No offline copy, or no word of a new one: ' + e.message); });
    }, 0);
  };
})();
