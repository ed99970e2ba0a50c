#include "platform/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "platform/Device.h"

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr std::int64_t kMaxFrameNs = kNsPerSecond / 3;  // a stall must not fling the game forward
constexpr std::int64_t kFirstFrameNs = kNsPerSecond / 60;
constexpr int kMouseTouchId = 0;
constexpr int kAudioBlockFrames = 1024;  // ~23 ms at 44.1 kHz: the most mixed at once

tr::audio::Mixer* g_mixer = nullptr;
tr::web::WebBackend* g_backend = nullptr;

}  // namespace

// What the phone's keyboard typed into the page's text field (see tr_js_bind_keyboard).
extern "C" EMSCRIPTEN_KEEPALIVE void tr_web_typed(const char* text) {
  if (g_backend) g_backend->Typed(text);
}

// Mixes the next block for the page's audio node into `out` (interleaved stereo floats).
extern "C" EMSCRIPTEN_KEEPALIVE void tr_web_mix(float* out, int frames) {
  if (g_mixer)
    g_mixer->Mix(out, frames);
  else
    std::fill(out, out + 2 * frames, 0.0f);
}

// clang-format off
// Shows a frame. With WebGL on a GPU the frame goes to the GPU as it is (one upload, no copies on
// the way) and the GPU scales it to the canvas's device pixels, sharp: whole pixels where a game
// pixel covers several, a blend only across their edges. WebGL drawn in software on the CPU costs
// more than it saves, so without a GPU (or with ?nogl; ?gl takes WebGL whatever draws it) the frame
// goes to a 2D canvas of its size straight from the game's memory, and the page's style scales it.
EM_JS(void, tr_js_present, (const void* px, int w, int h), {
  var c = Module.trCanvas;
  if (Module.trGl === undefined) {
    Module.trGl = null;
    var gl = null;
    var q = new URLSearchParams(location.search);
    var attrs = {alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false,
                 preserveDrawingBuffer: false, powerPreference: 'low-power', failIfMajorPerformanceCaveat: !q.has('gl')};
    // Asked by the page while it waits for the game (see shell.js); a page that does not ask draws in 2D.
    var onGpu = Module.trWebGlOnGpu ? Module.trWebGlOnGpu() : false;
    if (onGpu) gl = c.getContext('webgl', attrs);
    if (gl) {
      var shader = function(type, src) {
        var s = gl.createShader(type);
        gl.shaderSource(s, src);
        gl.compileShader(s);
        return s;
      };
      var prog = gl.createProgram();
      gl.attachShader(prog, shader(gl.VERTEX_SHADER,
        'attribute vec2 p; varying vec2 uv; void main() { uv = vec2(p.x, -p.y) * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }'));
      gl.attachShader(prog, shader(gl.FRAGMENT_SHADER,
        'precision highp float; varying vec2 uv; uniform sampler2D tex; uniform vec2 size; uniform vec2 scale;' +
        'void main() {' +
        '  vec2 t = uv * size; vec2 i = floor(t); vec2 d = t - i - 0.5;' +
        '  vec2 edge = max(0.5 - 0.5 / scale, 0.0);' +
        '  vec2 f = (d - clamp(d, -edge, edge)) * max(scale, 1.0) + 0.5;' +
        '  gl_FragColor = vec4(texture2D(tex, (i + f) / size).rgb, 1.0);' +
        '}'));
      gl.linkProgram(prog);
      if (gl.getProgramParameter(prog, gl.LINK_STATUS)) {
        gl.useProgram(prog);
        gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
        var at = gl.getAttribLocation(prog, 'p');
        gl.enableVertexAttribArray(at);
        gl.vertexAttribPointer(at, 2, gl.FLOAT, false, 0, 0);
        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        Module.trGl = {gl: gl, size: gl.getUniformLocation(prog, 'size'), scale: gl.getUniformLocation(prog, 'scale'), w: 0, h: 0};
        c.style.imageRendering = 'auto';  // the shader does the sharpening
        c.addEventListener('webglcontextlost', function(e) { e.preventDefault(); });
        c.addEventListener('webglcontextrestored', function() { Module.trGl = undefined; });
      } else {
        console.log('No WebGL shader here (' + gl.getProgramInfoLog(prog) + '); drawing on a 2D canvas');
      }
    }
  }
  var g = Module.trGl;
  if (g && !g.gl.isContextLost()) {
    var gl = g.gl;
    var r = c.getBoundingClientRect(), dpr = window.devicePixelRatio || 1;
    var cw = Math.max(1, Math.round(r.width * dpr)), ch = Math.max(1, Math.round(r.height * dpr));
    if (c.width != cw) c.width = cw;
    if (c.height != ch) c.height = ch;
    var bytes = HEAPU8.subarray(px, px + w * h * 4);
    if (g.w != w || g.h != h) {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
      g.w = w;
      g.h = h;
    } else {
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
    }
    gl.viewport(0, 0, cw, ch);
    gl.uniform2f(g.size, w, h);
    gl.uniform2f(g.scale, cw / w, ch / h);
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  } else {
    if (c.width != w) c.width = w;
    if (c.height != h) c.height = h;
    if (!Module.trCtx) Module.trCtx = c.getContext('2d', {alpha: false});
    if (!Module.trCtx) return;  // WebGL came but its shader did not: nothing can draw here
    var img = Module.trImage;
    // A view of the game's own frame; made again when memory grows or the frame moves.
    if (!img || img.width != w || img.height != h || img.data.buffer !== HEAPU8.buffer || img.data.byteOffset !== px)
      img = Module.trImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, px, w * h * 4), w, h);
    Module.trCtx.putImageData(img, 0, 0);
  }
  if (Module.trPaintBars) Module.trPaintBars(px, w, h);
  if (Module.trPumpSound) Module.trPumpSound();
  if (Module.trFrameLog) Module.trFrameLog.push(performance.now());  // what the frame-time benchmark reads
  if (!Module.trFirstFrameMs) {
    Module.trFirstFrameMs = performance.now();
    if (Module.trOnFirstFrame) Module.trOnFirstFrame();
  }
});

// The game's lines in the browser's console at their own level: plain lines are information.
EM_JS(void, tr_js_log, (int error, const char* line), {
  var t = UTF8ToString(line);
  if (error) console.error(t); else console.info(t);
});

// Where the screen is wider or taller than the picture, the page beside it carries on the picture's
// colours, as the window build's bars do: the mean of each of twelve stretches of the picture's outer
// 48 pixels, dimmed to 140/255, blended from one stretch's middle to the next. Looked at every sixth
// frame, as a quiet backdrop needs no more.
EM_JS(void, tr_js_bind_canvas, (const char* selector), {
  Module.trCanvas = document.querySelector(UTF8ToString(selector));
  var bands = 12, strip = 48, shade = 140 / 255, frame = 0, last = "";
  Module.trPaintBars = function(px, w, h) {
    if (frame++ % 6) return;
    var c = Module.trCanvas.getBoundingClientRect();
    var left = c.left, right = innerWidth - c.right, top = c.top, bottom = innerHeight - c.bottom;
    if (left < 1 && right < 1 && top < 1 && bottom < 1) return;
    var mean = function(x0, y0, x1, y1) {
      var r = 0, g = 0, b = 0, n = 0;
      for (var y = y0; y < y1; y += 2)
        for (var x = x0; x < x1; x += 2) {
          var i = px + (y * w + x) * 4;
          r += HEAPU8[i]; g += HEAPU8[i + 1]; b += HEAPU8[i + 2]; ++n;
        }
      var d = function(v) { return Math.round(v * shade / n); };
      return 'rgb(' + d(r) + ',' + d(g) + ',' + d(b) + ')';
    };
    // The stops of one bar: each band's colour at its middle, flat to the ends.
    var bar = function(dir, band) {
      var stops = [];
      for (var i = 0; i < bands; ++i) stops.push(band(i) + ' ' + ((i + 0.5) * 100 / bands).toFixed(2) + '%');
      return 'linear-gradient(' + dir + ', ' + stops.join(', ') + ')';
    };
    var cols = Math.min(strip, w), rows = Math.min(strip, h), layers = [];
    var across = function(i) { return [Math.floor(h * i / bands), Math.floor(h * (i + 1) / bands)]; };
    var along = function(i) { return [Math.floor(w * i / bands), Math.floor(w * (i + 1) / bands)]; };
    if (left >= 1 || right >= 1) {
      layers.push(bar('to bottom', function(i) { var s = across(i); return mean(0, s[0], cols, s[1]); }) +
                  ' left ' + top + 'px / ' + Math.ceil(left) + 'px ' + c.height + 'px no-repeat');
      layers.push(bar('to bottom', function(i) { var s = across(i); return mean(w - cols, s[0], w, s[1]); }) +
                  ' right ' + top + 'px / ' + Math.ceil(right) + 'px ' + c.height + 'px no-repeat');
    }
    if (top >= 1 || bottom >= 1) {
      layers.push(bar('to right', function(i) { var s = along(i); return mean(s[0], 0, s[1], rows); }) +
                  ' ' + left + 'px top / ' + c.width + 'px ' + Math.ceil(top) + 'px no-repeat');
      layers.push(bar('to right', function(i) { var s = along(i); return mean(s[0], h - rows, s[1], h); }) +
                  ' ' + left + 'px bottom / ' + c.width + 'px ' + Math.ceil(bottom) + 'px no-repeat');
    }
    var style = layers.join(', ') + ', #000';
    if (style !== last) document.body.style.background = last = style;
  };
});

// The canvas's box on the page in CSS pixels: left, top, width, height.
EM_JS(void, tr_js_canvas_box, (double* out), {
  var r = Module.trCanvas.getBoundingClientRect();
  HEAPF64.set([r.left, r.top, r.width, r.height], out >> 3);
});

// The page's sound. The game's mixer runs on the page's thread, the only one the game has: with an
// AudioWorklet it mixes a little ahead, every frame and on a short timer, and the worklet plays the
// blocks on the audio thread; without one (or with ?noworklet), a ScriptProcessorNode asks for every
// block. Browsers keep audio locked until a gesture, so this runs from one.
EM_JS(void, tr_js_start_sound, (int rate, int block), {
  if (Module.trAudio) { Module.trAudio.resume(); return; }
  var AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) { console.log('No Web Audio in this browser; playing silently'); return; }
  var ctx;
  try { ctx = new AC({sampleRate: rate, latencyHint: 'interactive'}); } catch (e) { ctx = new AC(); }
  if (ctx.sampleRate != rate) console.log('Sound runs at ' + ctx.sampleRate + ' Hz, not ' + rate + '; pitches are off');
  Module.trAudio = ctx;
  var ptr = _malloc(block * 8);
  // The next n frames of the mix (n <= block), interleaved; a fresh view, as memory may have grown.
  var mix = function(n) {
    _tr_web_mix(ptr, n);
    var f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 2 * n);
    var peak = 0;
    for (var i = 0; i < 2 * n; i++) peak = Math.max(peak, Math.abs(f[i]));
    Module.trAudioBlocks = (Module.trAudioBlocks || 0) + 1;  // what tests listen to
    Module.trAudioPeak = Math.max(Module.trAudioPeak || 0, peak);
    return f;
  };
  var processor = function() {
    var node = ctx.createScriptProcessor(block, 0, 2);
    node.onaudioprocess = function(ev) {
      var l = ev.outputBuffer.getChannelData(0), r = ev.outputBuffer.getChannelData(1);
      var n = Math.min(l.length, block), f = mix(n);
      for (var i = 0; i < n; i++) { l[i] = f[2 * i]; r[i] = f[2 * i + 1]; }
    };
    node.connect(ctx.destination);
    Module.trAudioPath = 'ScriptProcessorNode';
  };
  var worklet = function() {
    // Plays queued blocks, silence when the queue runs dry; tells how many frames it has played.
    var code = "registerProcessor('tamurun-mixer', class extends AudioWorkletProcessor {" +
      "constructor() { super(); this.q = []; this.at = 0; this.port.onmessage = (e) => this.q.push(e.data); }" +
      "process(inputs, outputs) {" +
      "  const l = outputs[0][0], r = outputs[0][1]; let i = 0;" +
      "  while (i < l.length && this.q.length) {" +
      "    const b = this.q[0], n = Math.min(l.length - i, b.length / 2 - this.at);" +
      "    for (let k = 0; k < n; ++k) { l[i + k] = b[2 * (this.at + k)]; r[i + k] = b[2 * (this.at + k) + 1]; }" +
      "    i += n; this.at += n;" +
      "    if (2 * this.at >= b.length) { this.q.shift(); this.at = 0; }" +
      "  }" +
      "  if (i) this.port.postMessage(i);" +
      "  return true;" +
      "} });";
    var url = URL.createObjectURL(new Blob([code], {type: 'text/javascript'}));
    return ctx.audioWorklet.addModule(url).then(function() {
      var node = new AudioWorkletNode(ctx, 'tamurun-mixer', {numberOfInputs: 0, outputChannelCount: [2]});
      var queued = 0;
      var ahead = Math.round(ctx.sampleRate * 0.06);  // 60 ms: a slow frame or two goes unheard
      node.port.onmessage = function(e) { queued -= e.data; };
      node.connect(ctx.destination);
      Module.trPumpSound = function() {
        if (ctx.state !== 'running') return;
        while (queued < ahead) {
          var n = Math.min(block, ahead - queued), f = mix(n).slice();
          node.port.postMessage(f, [f.buffer]);
          queued += n;
        }
      };
      setInterval(Module.trPumpSound, 15);
      Module.trAudioPath = 'AudioWorklet';
    });
  };
  if (ctx.audioWorklet && window.AudioWorkletNode && !new URLSearchParams(location.search).has('noworklet'))
    worklet().catch(function(e) { console.log('No AudioWorklet (' + e.message + '); mixing on a ScriptProcessorNode'); processor(); });
  else
    processor();
  ctx.resume();
});

EM_JS(void, tr_js_suspend_sound, (int suspend), {
  if (!Module.trAudio) return;
  if (suspend) Module.trAudio.suspend(); else Module.trAudio.resume();
});

EM_JS(void, tr_js_go_fullscreen, (), {
  var el = document.documentElement;
  var go = el.requestFullscreen || el.webkitRequestFullscreen;
  if (!go) return;
  try {
    var p = go.call(el, {navigationUI: 'hide'});
    var lock = function() { if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function() {}); };
    if (p && p.then) p.then(lock).catch(function() {}); else lock();
  } catch (e) {}
});

// A phone shows its keyboard only for a focused text field, and only when a tap focuses it. The
// page's field (#keys) stays off screen and hands what is typed to the game: it keeps one space, so a
// backspace on an "empty" field still arrives as an edit. Keyboards that compose words grow (or
// change) the word in the field until they commit it; the game shows the word as it stands,
// replacing what it was given of the word before, and the field is emptied once it is committed.
EM_JS(void, tr_js_bind_keyboard, (), {
  var k = document.getElementById('keys');
  if (!k) return;
  var send = function(t) {
    var n = lengthBytesUTF8(t) + 1, p = _malloc(n);
    stringToUTF8(t, p, n);
    _tr_web_typed(p);
    _free(p);
  };
  var composing = false, shown = [];  // the word being composed, as the game has it (code points)
  var showWord = function(word) {
    var w = Array.from(word), same = 0;
    while (same < w.length && same < shown.length && w[same] === shown[same]) ++same;
    for (var i = shown.length; i > same; --i) send('\b');
    if (same < w.length) send(w.slice(same).join(""));
    shown = w;
  };
  var typed = function() { return k.value.charAt(0) === ' ' ? k.value.slice(1) : k.value; };
  var commit = function() {
    if (k.value.length === 0 && shown.length === 0) send('\b');
    else showWord(typed());
    shown = [];
    k.value = ' ';
  };
  k.value = ' ';
  k.addEventListener('compositionstart', function() { composing = true; shown = []; });
  k.addEventListener('compositionend', function() { composing = false; commit(); });
  k.addEventListener('input', function(e) {
    if (composing || e.isComposing) showWord(typed());
    else commit();
  });
  k.addEventListener('keydown', function(e) { if (e.key === 'Enter' && !e.isComposing) k.blur(); });
  Module.trKeys = k;
});

EM_JS(void, tr_js_keyboard, (int show), {
  var k = Module.trKeys;
  if (!k) return;
  if (show) { k.value = ' '; k.focus({preventScroll: true}); } else if (document.activeElement === k) { k.blur(); }
});

EM_JS(int, tr_js_keyboard_up, (), {
  return Module.trKeys && document.activeElement === Module.trKeys ? 1 : 0;
});

EM_JS(int, tr_js_upright, (), {
  return window.matchMedia && window.matchMedia('(orientation: portrait)').matches ? 1 : 0;
});

EM_JS(void, tr_js_open_url, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener');
});

// 1: the share sheet opened; 0: a new mail instead.
EM_JS(int, tr_js_share, (const char* title, const char* subject, const char* text), {
  var t = UTF8ToString(title), s = UTF8ToString(subject), x = UTF8ToString(text);
  var mail = function() {
    if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(x).catch(function() {});
    window.location.href = 'mailto:?subject=' + encodeURIComponent(s) + '&body=' + encodeURIComponent(x);
  };
  if (navigator.share) {
    navigator.share({title: t, text: x}).catch(function(e) { if (e.name != 'AbortError') mail(); });
    return 1;
  }
  mail();
  return 0;
});
// clang-format on

namespace tr::web {

namespace {

// The names keys are delivered under, as the window build names them; empty for keys the game
// leaves to the browser.
std::string KeyName(const char* key) {
  static const std::map<std::string, std::string, std::less<>> kNames = {{" ", "space"},
                                                                         {"ArrowUp", "up"},
                                                                         {"ArrowDown", "down"},
                                                                         {"ArrowLeft", "left"},
                                                                         {"ArrowRight", "right"},
                                                                         {"f", "f"},
                                                                         {"F", "f"},
                                                                         {"x", "x"},
                                                                         {"X", "x"},
                                                                         {"Enter", "return"},
                                                                         {"Escape", "escape"},
                                                                         {"GoBack", "escape"},
                                                                         {"Backspace", "backspace"}};
  auto it = kNames.find(key);
  return it == kNames.end() ? std::string() : it->second;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* self = static_cast<WebBackend*>(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged) self->Touch(type, t.identifier, static_cast<float>(t.clientX), static_cast<float>(t.clientY));
  }
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) self->Gesture(true);
  return EM_TRUE;  // no scrolling, no zoom, no copies of the touch as mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* self = static_cast<WebBackend*>(user);
  self->Mouse(type, e->button, static_cast<float>(e->clientX), static_cast<float>(e->clientY));
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE) self->Gesture(false);
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  auto* self = static_cast<WebBackend*>(user);
  const bool mod = e->ctrlKey || e->metaKey || e->altKey;
  self->Key(type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat, e->key, mod);
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) self->Gesture(false);
  // The game's keys are the game's; the rest (reload, zoom, tab) stay the browser's, and so does
  // every key while the page's text field takes the typing.
  return !mod && !KeyName(e->key).empty() && !tr_js_keyboard_up();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent*, void* user) {
  static_cast<WebBackend*>(user)->StateChanged();
  return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  static_cast<WebBackend*>(user)->StateChanged();
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  // Key-ups and finger-ups that happen elsewhere never reach us.
  static_cast<WebBackend*>(user)->LetGoOfEverything();
  return EM_FALSE;
}

}  // namespace

WebBackend::WebBackend() : mixer_(std::make_unique<audio::Mixer>(audio::kSampleRate)) {
  g_mixer = mixer_.get();
  g_backend = this;
  Log::SetSink([](bool error, std::string_view line) { tr_js_log(error ? 1 : 0, std::string(line).c_str()); });
}

WebBackend::~WebBackend() {
  if (g_mixer == mixer_.get()) g_mixer = nullptr;
  if (g_backend == this) {
    g_backend = nullptr;
    Log::SetSink(nullptr);
  }
}

void WebBackend::Open(World& world, const std::string& canvas) {
  world_ = &world;
  canvas_ = canvas;
  world.mixer = mixer_.get();
  world.device.openUrl = [this](const std::string& url) { OpenUrl(url); };
  world.device.share = [this](const std::string& t, const std::string& s, const std::string& x) { return Share(t, s, x); };
  tr_js_bind_canvas(canvas_.c_str());
  tr_js_bind_keyboard();
  const char* c = canvas_.c_str();
  // Fingers anywhere on the page count, in the bars beside the picture at its nearest edge: a swipe
  // that runs off the picture keeps going, and the page never scrolls or zooms under the game.
  const char* page = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_touchstart_callback(page, this, EM_TRUE, &OnTouch);
  emscripten_set_touchmove_callback(page, this, EM_TRUE, &OnTouch);
  emscripten_set_touchend_callback(page, this, EM_TRUE, &OnTouch);
  emscripten_set_touchcancel_callback(page, this, EM_TRUE, &OnTouch);
  emscripten_set_mousedown_callback(c, this, EM_TRUE, &OnMouse);
  // Moves and the release go on outside the canvas while the button is held.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &OnKey);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnResize);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnBlur);
  StateChanged();
}

Vec2 WebBackend::ToScreen(float clientX, float clientY) const {
  // The canvas is the picture (the page letterboxes it), so its box maps straight onto the screen.
  double box[4] = {0, 0, 0, 0};
  tr_js_canvas_box(box);
  const double w = box[2], h = box[3];
  if (w <= 0 || h <= 0) return {kScreenWidth * 0.5f, kScreenHeight * 0.5f};
  const float x = static_cast<float>((clientX - box[0]) / w) * kScreenWidth;
  const float y = kScreenHeight - static_cast<float>((clientY - box[1]) / h) * kScreenHeight;
  return {std::clamp(x, 0.0f, kScreenWidth), std::clamp(y, 0.0f, kScreenHeight)};
}

int WebBackend::NewTouchId() const {
  // The smallest free id from 1, so ids stay small and are reused as a phone's are.
  for (int id = 1;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second.first == id; })) return id;
}

void WebBackend::Touch(int type, long identifier, float clientX, float clientY) {
  if (!world_ || !running_) return;
  const Vec2 pos = ToScreen(clientX, clientY);
  auto it = fingers_.find(identifier);
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
    if (it != fingers_.end()) return;
    const int id = NewTouchId();
    fingers_.emplace(identifier, std::make_pair(id, pos));
    world_->PushInput(TouchEvent(id, TouchPhase::Began, pos));
    return;
  }
  if (it == fingers_.end()) return;  // a finger that went down before we were looking
  it->second.second = pos;
  if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
    world_->PushInput(TouchEvent(it->second.first, TouchPhase::Moved, pos));
    return;
  }
  world_->PushInput(TouchEvent(it->second.first, TouchPhase::Ended, pos));
  // A tap on a text input brings up the keyboard (this runs inside the tap's handler, as browsers
  // require); a tap anywhere else puts it away.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) tr_js_keyboard(world_->InputAt(it->second.second) != nullptr);
  fingers_.erase(it);
}

void WebBackend::Mouse(int type, int button, float clientX, float clientY) {
  if (!world_ || !running_) return;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    if (!mouseDown_) return;
    mousePos_ = ToScreen(clientX, clientY);
    world_->PushInput(TouchEvent(kMouseTouchId, TouchPhase::Moved, mousePos_));
    return;
  }
  if (button != 0) return;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !mouseDown_) {
    mouseDown_ = true;
    mousePos_ = ToScreen(clientX, clientY);
    world_->PushInput(TouchEvent(kMouseTouchId, TouchPhase::Began, mousePos_));
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && mouseDown_) {
    mouseDown_ = false;
    mousePos_ = ToScreen(clientX, clientY);
    world_->PushInput(TouchEvent(kMouseTouchId, TouchPhase::Ended, mousePos_));
  }
}

void WebBackend::Key(bool down, bool repeat, const char* key, bool withModifier) {
  if (!world_ || !running_ || withModifier) return;
  const std::string name = KeyName(key);
  // With the page's text field focused, its own edits carry the typing (see Typed).
  const bool fieldTypes = tr_js_keyboard_up();
  if (down && !fieldTypes) {
    // Editing follows the key's auto-repeat, so holding backspace keeps deleting.
    if (name == "backspace") {
      InputEvent b;
      b.kind = InputEvent::Kind::Backspace;
      world_->PushInput(std::move(b));
    } else if (const auto lead = static_cast<unsigned char>(key[0]); (lead >= 0x20 && key[1] == '\0') || lead >= 0x80) {
      InputEvent t;  // a printable character: the browser names every other key with a word
      t.kind = InputEvent::Kind::Typed;
      t.text = key;
      world_->PushInput(std::move(t));
    }
  }
  if (down) {
    if (repeat || name.empty() || heldKeys_[name]) return;
    heldKeys_[name] = true;
    world_->PushInput(KeyEvent(name, true));
    return;
  }
  if (name.empty() || !heldKeys_[name]) return;
  heldKeys_[name] = false;
  world_->PushInput(KeyEvent(name, false));
}

void WebBackend::Typed(const char* text) {
  if (!world_ || !running_) return;
  InputEvent e;
  if (std::strcmp(text, "\b") == 0) {
    e.kind = InputEvent::Kind::Backspace;
  } else {
    e.kind = InputEvent::Kind::Typed;
    e.text = text;
  }
  world_->PushInput(std::move(e));
}

void WebBackend::Gesture(bool tap) {
  // Browsers let a page start sound and go fullscreen only from inside a gesture's handler.
  if (!soundStarted_) {
    soundStarted_ = true;
    tr_js_start_sound(mixer_->OutputRate(), kAudioBlockFrames);
  }
  if (tap && !fullscreenAsked_) {
    fullscreenAsked_ = true;
    tr_js_go_fullscreen();
  }
}

void WebBackend::StateChanged() {
  EmscriptenVisibilityChangeEvent v{};
  const bool hidden = emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS && v.hidden;
  const bool running = !hidden && !tr_js_upright();
  if (running == running_) return;
  running_ = running;
  if (!running) LetGoOfEverything();
  // As a window that goes to the background: a run in play shows its pause menu when the player is back.
  if (world_) {
    InputEvent f;
    f.kind = InputEvent::Kind::Focus;
    f.down = running;
    world_->PushInput(std::move(f));
  }
  mixer_->SetMasterGain(running ? 1.0f : 0.0f);
  if (soundStarted_) tr_js_suspend_sound(running ? 0 : 1);
  resetClock_ = true;
}

void WebBackend::LetGoOfEverything() {
  if (!world_) return;
  if (mouseDown_) {
    mouseDown_ = false;
    world_->PushInput(TouchEvent(kMouseTouchId, TouchPhase::Ended, mousePos_));
  }
  for (const auto& [identifier, finger] : fingers_) world_->PushInput(TouchEvent(finger.first, TouchPhase::Ended, finger.second));
  fingers_.clear();
  for (auto& [name, held] : heldKeys_)
    if (held) {
      held = false;
      world_->PushInput(KeyEvent(name, false));
    }
}

bool WebBackend::Running() const { return running_; }

std::int64_t WebBackend::FrameNs() {
  const double now = emscripten_get_now();
  const double last = lastMs_;
  lastMs_ = now;
  if (resetClock_) {
    resetClock_ = false;
    return kFirstFrameNs;
  }
  const auto ns = static_cast<std::int64_t>((now - last) * 1e6);
  return std::clamp<std::int64_t>(ns, 0, kMaxFrameNs);
}

void WebBackend::Present(const draw::Image& frame) {
  static_assert(sizeof(Rgba) == 4, "frames are handed to the canvas as packed RGBA bytes");
  if (!frame.Empty()) tr_js_present(frame.px.data(), frame.w, frame.h);
}

void WebBackend::OpenUrl(const std::string& url) {
  tr_js_open_url(url.c_str());
  Log::Info("opened " + url);
}

ShareOutcome WebBackend::Share(const std::string& title, const std::string& subject, const std::string& text) {
  const bool sheet = tr_js_share(title.c_str(), subject.c_str(), text.c_str()) != 0;
  Log::Info("share \"" + title + "\" (" + subject + "): " + text);
  return sheet ? ShareOutcome::Sheet : ShareOutcome::MailOpened;
}

}  // namespace tr::web
