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
constexpr int kAudioBlockFrames = 1024;  // ~23 ms at 44.1 kHz: the main thread mixes between frames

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
EM_JS(void, tr_js_present, (const void* px, int w, int h), {
  var c = Module.trCanvas;
  if (c.width != w) c.width = w;
  if (c.height != h) c.height = h;
  if (!Module.trCtx) Module.trCtx = c.getContext('2d', {alpha: false});
  var img = Module.trImage;
  if (!img || img.width != w || img.height != h) img = Module.trImage = Module.trCtx.createImageData(w, h);
  img.data.set(HEAPU8.subarray(px, px + w * h * 4));
  Module.trCtx.putImageData(img, 0, 0);
  if (!Module.trFirstFrameMs) Module.trFirstFrameMs = performance.now();
});

EM_JS(void, tr_js_bind_canvas, (const char* selector), {
  Module.trCanvas = document.querySelector(UTF8ToString(selector));
});

// The canvas's box on the page in CSS pixels: left, top, width, height.
EM_JS(void, tr_js_canvas_box, (double* out), {
  var r = Module.trCanvas.getBoundingClientRect();
  HEAPF64.set([r.left, r.top, r.width, r.height], out >> 3);
});

// The page's sound: a Web Audio node that asks the game's mixer for every block. Browsers keep audio
// locked until a gesture, so this runs from one.
EM_JS(void, tr_js_start_sound, (int rate, int block), {
  if (Module.trAudio) { Module.trAudio.resume(); return; }
  var AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) { console.log('No Web Audio in this browser; playing silently'); return; }
  var ctx;
  try { ctx = new AC({sampleRate: rate, latencyHint: 'interactive'}); } catch (e) { ctx = new AC(); }
  if (ctx.sampleRate != rate) console.log('Sound runs at ' + ctx.sampleRate + ' Hz, not ' + rate + '; pitches are off');
  var node = ctx.createScriptProcessor(block, 0, 2);
  var ptr = _malloc(block * 8);
  node.onaudioprocess = function(ev) {
    var l = ev.outputBuffer.getChannelData(0), r = ev.outputBuffer.getChannelData(1);
    var n = Math.min(l.length, block);
    _tr_web_mix(ptr, n);
    var f = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 2 * n);  // memory may have grown: a fresh view
    var peak = 0;
    for (var i = 0; i < n; i++) {
      l[i] = f[2 * i];
      r[i] = f[2 * i + 1];
      peak = Math.max(peak, Math.abs(l[i]), Math.abs(r[i]));
    }
    Module.trAudioBlocks = (Module.trAudioBlocks || 0) + 1;  // what tests listen to
    Module.trAudioPeak = Math.max(Module.trAudioPeak || 0, peak);
  };
  node.connect(ctx.destination);
  Module.trAudio = ctx;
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
// backspace on an "empty" field still arrives as an edit.
EM_JS(void, tr_js_bind_keyboard, (), {
  var k = document.getElementById('keys');
  if (!k) return;
  var send = function(t) {
    var n = lengthBytesUTF8(t) + 1, p = _malloc(n);
    stringToUTF8(t, p, n);
    _tr_web_typed(p);
    _free(p);
  };
  k.value = ' ';
  k.addEventListener('input', function() {
    if (k.value.length === 0) send('\b');
    else if (k.value.length > 1) send(k.value.slice(1));
    k.value = ' ';
  });
  k.addEventListener('keydown', function(e) { if (e.key === 'Enter') k.blur(); });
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
}

WebBackend::~WebBackend() {
  if (g_mixer == mixer_.get()) g_mixer = nullptr;
  if (g_backend == this) g_backend = nullptr;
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
