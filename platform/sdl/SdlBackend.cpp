#include "platform/sdl/SdlBackend.h"

#define SDL_MAIN_HANDLED  // the app has its own main; SDL must not rename it
#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/Device.h"
#include "platform/sdl/InputMap.h"
#include "platform/sdl/Letterbox.h"

namespace tr::sdl {

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr int kMinWindowWidth = 320;  // one art pixel per window pixel
constexpr int kMinWindowHeight = 180;
constexpr int kAudioChannels = 2;
constexpr Uint16 kAudioFrames = 512;  // ~12 ms at 44.1 kHz: short enough for a jump sound to feel instant
constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr std::int64_t kMaxFrameNs = kNsPerSecond / 3;  // a stall must not fling the game forward
constexpr int kMouseTouchId = 0;
constexpr int kEdgeStrip = 48;  // frame pixels of the picture's edge that colour a bar

static_assert(sizeof(Rgba) == 4, "frames are uploaded as packed RGBA bytes");

void AudioCallback(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<audio::Mixer*>(user);
  mixer->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * kAudioChannels));
}

std::int64_t TicksToNs(std::uint64_t ticks, std::uint64_t freq) {
  // Split so long gaps cannot overflow the multiplication.
  return static_cast<std::int64_t>(ticks / freq) * kNsPerSecond + static_cast<std::int64_t>((ticks % freq) * kNsPerSecond / freq);
}

// Whether a window manager will make the window fullscreen when asked. Only a bare X server (no
// manager, as in a kiosk or a virtual display) says no.
bool WindowManagerFullscreens(SDL_Window* w) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(TR_HAVE_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* d = info.info.x11.display;
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int rc =
      XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data);
  const bool found = rc == Success && data && items == 1;
  if (data) XFree(data);
  return found;
#else
  (void)w;
  return true;
#endif
}

}  // namespace

void SdlRelease::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void SdlRelease::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void SdlRelease::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
void SdlRelease::operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }

SdlSession::~SdlSession() {
  if (started_) SDL_Quit();
}

AudioDevice::~AudioDevice() {
  if (id_ != 0) SDL_CloseAudioDevice(id_);
}

SdlBackend::SdlBackend() = default;
SdlBackend::~SdlBackend() = default;

bool SdlBackend::Open(const WindowOptions& o, std::string& error) {
  if (window_) {
    error = "the window is already open; use one SdlBackend per window";
    return false;
  }
  SDL_SetMainReady();
  // Touches arrive as fingers; SDL's mouse copies of them would press every button twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = std::string("could not start the video system (") + SDL_GetError() +
            "); run the game inside a desktop session, pick a video driver with SDL_VIDEODRIVER (x11, wayland), or use "
            "the headless run on machines without a display";
    return false;
  }
  sdl_.Started();
  // SDL falls back to an invisible window when there is no display; only take that when asked for.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error =
        "no display to open a window on; run the game inside a desktop session (check DISPLAY or WAYLAND_DISPLAY), use "
        "the headless run, or set SDL_VIDEODRIVER=offscreen to run without a visible window";
    return false;
  }

  // Fullscreen is switched on once the window is up, the way F11 does it (see SetFullscreen).
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const int w = o.width > 0 ? o.width : kDefaultWidth;
  const int h = o.height > 0 ? o.height : kDefaultHeight;
  window_.reset(SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
  if (!window_) {
    error = std::string("could not open a window (") + SDL_GetError() +
            "); check that the display is reachable (DISPLAY or WAYLAND_DISPLAY) or ask for a smaller window";
    return false;
  }
  SDL_SetWindowMinimumSize(window_.get(), kMinWindowWidth, kMinWindowHeight);

  vsync_ = o.vsync;
  if (!MakeRenderer(error)) return false;
  if (o.fullscreen) SetFullscreen(true);

  // Controllers already plugged in arrive as device-added events on the first Pump.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Info(std::string("no game controller support (") + SDL_GetError() + "); keyboard, mouse and touch still work");
  if (o.audio) OpenAudio();
  SDL_StartTextInput();

  lastCounter_ = SDL_GetPerformanceCounter();
  deadline_ = lastCounter_;
  return true;
}

bool SdlBackend::MakeRenderer(std::string& error) {
  // Textures belong to their renderer: they go first.
  sharp_.reset();
  texture_.reset();
  texW_ = texH_ = sharpW_ = sharpH_ = 0;
  renderer_.reset();
  const Uint32 vsync = vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
  if (!renderer_) {
    Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!renderer_) {
    error = std::string("could not create a renderer, not even in software (") + SDL_GetError() +
            "); update the graphics driver, or set SDL_RENDER_DRIVER=software";
    return false;
  }
  redraw_ = true;
  return true;
}

void SdlBackend::Reupload() {
  if (shown_.empty() || !renderer_) return;
  draw::Image last(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
  if (last.px.size() != shown_.size()) return;
  last.px = std::move(shown_);
  shown_.clear();
  (void)Present(last);
}

namespace {
// The sound library's own diagnostics go to stderr, several lines of them on a machine without
// a sound card; while the device is being opened they are held back, and the game says it once.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
}  // namespace

void SdlBackend::OpenAudio() {
  SDL_AudioDeviceID device = 0;
  auto mixer = std::make_unique<audio::Mixer>(audio::kSampleRate);
  {
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{};
      want.freq = audio::kSampleRate;
      want.format = AUDIO_F32SYS;
      want.channels = kAudioChannels;
      want.samples = kAudioFrames;
      want.callback = &AudioCallback;
      want.userdata = mixer.get();
      SDL_AudioSpec have{};
      // No allowed changes: SDL converts to whatever the device really takes.
      device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (device == 0) {
    Log::Info(std::string("no sound device (") + SDL_GetError() + "); playing silently");
    return;
  }
  mixer_ = std::move(mixer);
  audioDevice_.Hold(device);
  mixer_->SetMasterGain(Focused() ? 1.0f : 0.0f);
  SDL_PauseAudioDevice(device, 0);
}

void SdlBackend::Attach(World& world) {
  world.mixer = mixer_.get();
  world.device.openUrl = [this](const std::string& url) { OpenUrl(url); };
  world.device.share = [this](const std::string& title, const std::string& subject, const std::string& text) {
    return Share(title, subject, text);
  };
}

bool SdlBackend::Pump(World& world) {
  SDL_Event e;
  hadEvents_ = false;
  while (SDL_PollEvent(&e)) {
    hadEvents_ = true;
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e, world);
        break;
      case SDL_RENDER_TARGETS_RESET:
        redraw_ = true;
        break;
      case SDL_RENDER_DEVICE_RESET: {
        // Every texture is gone with the device: make them afresh, from the frame last shown.
        std::string error;
        if (MakeRenderer(error))
          Reupload();
        else
          Log::Error(error);
        break;
      }
      case SDL_APP_WILLENTERBACKGROUND:
        background_ = true;
        FocusChanged(world);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        background_ = false;
        FocusChanged(world);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        mousePos_ = WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        world.PushInput(TouchEvent(kMouseTouchId, TouchPhase::Began, mousePos_));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        mousePos_ = WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        world.PushInput(TouchEvent(kMouseTouchId, TouchPhase::Moved, mousePos_));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        mousePos_ = WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        world.PushInput(TouchEvent(kMouseTouchId, TouchPhase::Ended, mousePos_));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const auto key =
            std::make_pair(static_cast<std::int64_t>(e.tfinger.touchId), static_cast<std::int64_t>(e.tfinger.fingerId));
        auto it = fingers_.find(key);
        if (e.type == SDL_FINGERDOWN && it == fingers_.end())
          it = fingers_.emplace(key, std::make_pair(NewTouchId(), Vec2{})).first;
        if (it == fingers_.end()) break;  // a finger that went down before we were looking
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
        const Vec2 pos = OutputToScreen(e.tfinger.x * ow, e.tfinger.y * oh);
        it->second.second = pos;
        const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        world.PushInput(TouchEvent(it->second.first, phase, pos));
        if (phase == TouchPhase::Ended) fingers_.erase(it);
        break;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) break;
        InputEvent w;
        w.kind = InputEvent::Kind::Wheel;
        w.wheel = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        w.down = (SDL_GetModState() & KMOD_CTRL) != 0;
        world.PushInput(std::move(w));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        HandleKey(e, world);
        break;
      case SDL_TEXTINPUT: {
        InputEvent t;
        t.kind = InputEvent::Kind::Typed;
        t.text = e.text.text;
        world.PushInput(std::move(t));
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        OpenController(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(e.cdevice.which, world);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        if (!controllers_.count(e.cbutton.which)) break;
        const std::string_view name = InputMap::ButtonName(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (name.empty()) break;
        const auto group = static_cast<std::uint32_t>(e.cbutton.which) + 1;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
          if (held_.Press(group, e.cbutton.button, name)) world.PushInput(KeyEvent(std::string(name), true));
        } else if (std::string up = held_.Release(group, e.cbutton.button); !up.empty()) {
          world.PushInput(KeyEvent(std::move(up), false));
        }
        break;
      }
      default:
        break;
    }
  }
  // Told once per pump, so a flicker within one (a window being mapped) is no pause.
  if (Focused() != reportedFocus_) {
    reportedFocus_ = Focused();
    InputEvent f;
    f.kind = InputEvent::Kind::Focus;
    f.down = reportedFocus_;
    world.PushInput(std::move(f));
  }
  return !quit_;
}

void SdlBackend::HandleKey(const SDL_Event& e, World& world) {
  const SDL_KeyboardEvent& k = e.key;
  const int scancode = k.keysym.scancode;
  if (e.type == SDL_KEYDOWN) {
    if (InputMap::IsFullscreenToggle(k.keysym.sym, k.keysym.mod)) {
      if (!k.repeat) SetFullscreen(!Fullscreen());
      swallowedKeys_.insert(scancode);
      return;
    }
    // Editing follows the key's auto-repeat, so holding backspace keeps deleting.
    if (k.keysym.sym == SDLK_BACKSPACE) {
      InputEvent b;
      b.kind = InputEvent::Kind::Backspace;
      world.PushInput(std::move(b));
    }
    if (k.repeat) return;
    const std::string_view name = InputMap::KeyName(k.keysym.sym);
    if (!name.empty() && held_.Press(HeldKeys::kKeyboard, scancode, name)) world.PushInput(KeyEvent(std::string(name), true));
    return;
  }
  if (swallowedKeys_.erase(scancode)) return;
  if (std::string up = held_.Release(HeldKeys::kKeyboard, scancode); !up.empty()) world.PushInput(KeyEvent(std::move(up), false));
}

void SdlBackend::HandleWindowEvent(const SDL_Event& e, World& world) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      redraw_ = true;
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      hasFocus_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      hasFocus_ = false;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimised_ = false;
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    default:
      return;
  }
  FocusChanged(world);
}

void SdlBackend::FocusChanged(World& world) {
  const bool focused = Focused();
  if (focused == wasFocused_) return;
  wasFocused_ = focused;
  if (mixer_) mixer_->SetMasterGain(focused ? 1.0f : 0.0f);
  // Key-ups and finger-ups that happen elsewhere never reach us.
  if (!focused) LetGoOfEverything(world);
}

void SdlBackend::LetGoOfEverything(World& world) {
  if (mouseDown_) {
    mouseDown_ = false;
    world.PushInput(TouchEvent(kMouseTouchId, TouchPhase::Ended, mousePos_));
  }
  for (const auto& [key, finger] : fingers_) world.PushInput(TouchEvent(finger.first, TouchPhase::Ended, finger.second));
  fingers_.clear();
  for (std::string& name : held_.ReleaseAll()) world.PushInput(KeyEvent(std::move(name), false));
  swallowedKeys_.clear();
}

void SdlBackend::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SdlOwner<SDL_GameController> c(SDL_GameControllerOpen(deviceIndex));
  if (!c) {
    Log::Info(std::string("could not open a game controller (") + SDL_GetError() + ")");
    return;
  }
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c.get()));
  const char* name = SDL_GameControllerName(c.get());
  // Already ours: the second open goes with `c` (SDL counts opens).
  if (!controllers_.try_emplace(id, std::move(c)).second) return;
  Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void SdlBackend::CloseController(int instanceId, World& world) {
  if (!controllers_.erase(instanceId)) return;  // closes it
  for (std::string& name : held_.ReleaseGroup(static_cast<std::uint32_t>(instanceId) + 1))
    world.PushInput(KeyEvent(std::move(name), false));
  Log::Info("game controller disconnected");
}

int SdlBackend::NewTouchId() const {
  // The smallest free id from 1, so ids stay small and are reused as a phone's are.
  for (int id = 1;; ++id)
    if (std::none_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second.first == id; })) return id;
}

Vec2 SdlBackend::WindowToScreen(float wx, float wy) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
  // On high-density displays the renderer has more pixels than the window has points.
  const float sx = ww > 0 ? static_cast<float>(ow) / ww : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(oh) / wh : 1.0f;
  return OutputToScreen(wx * sx, wy * sy);
}

Vec2 SdlBackend::OutputToScreen(float px, float py) const {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
  return Letterbox::Fit(ow, oh, static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight)).ToContent(px, py);
}

bool SdlBackend::Present(const draw::Image& frame) {
  if (!renderer_) return false;
  bool changed = false;
  if (!frame.Empty()) {
    if (!texture_ || texW_ != frame.w || texH_ != frame.h) {
      texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.w, frame.h));
      texW_ = texture_ ? frame.w : 0;
      texH_ = texture_ ? frame.h : 0;
      shown_.clear();
      if (!texture_)
        Log::Error(std::string("could not make the frame texture (") + SDL_GetError() + "); try SDL_RENDER_DRIVER=software");
      else
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);  // the frame is opaque whatever its alpha says
    }
    // A still screen costs neither the upload nor the present: the window keeps what it shows.
    changed =
        shown_.size() != frame.px.size() || std::memcmp(shown_.data(), frame.px.data(), frame.px.size() * sizeof(Rgba)) != 0;
    if (changed && texture_) {
      SDL_UpdateTexture(texture_.get(), nullptr, frame.px.data(), frame.w * static_cast<int>(sizeof(Rgba)));
      shown_ = frame.px;
      TakeEdges(frame);
    }
  }
  if (!changed && !redraw_) return false;
  redraw_ = false;
  DrawFrame();
  SDL_RenderPresent(renderer_.get());
  return true;
}

void SdlBackend::TakeEdges(const draw::Image& frame) {
  // Each band's colour is the mean of the picture's outer strip beside it, dimmed.
  auto mean = [&](int x0, int y0, int x1, int y1) {
    std::uint64_t r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgba p = frame.At(x, y);
        r += p.r, g += p.g, b += p.b, ++n;
      }
    if (n == 0) return Rgba{0, 0, 0, 255};
    auto dim = [&](std::uint64_t c) { return static_cast<std::uint8_t>(c * kBarShade / (255 * n)); };
    return Rgba{dim(r), dim(g), dim(b), 255};
  };
  const int w = frame.w, h = frame.h, cols = std::min(kEdgeStrip, w), rows = std::min(kEdgeStrip, h);
  for (int i = 0; i < kBarBands; ++i) {
    const int y0 = h * i / kBarBands, y1 = h * (i + 1) / kBarBands;
    const int x0 = w * i / kBarBands, x1 = w * (i + 1) / kBarBands;
    edges_[0][static_cast<std::size_t>(i)] = mean(0, y0, cols, y1);
    edges_[1][static_cast<std::size_t>(i)] = mean(w - cols, y0, w, y1);
    edges_[2][static_cast<std::size_t>(i)] = mean(x0, 0, x1, rows);
    edges_[3][static_cast<std::size_t>(i)] = mean(x0, h - rows, x1, h);
  }
}

void SdlBackend::DrawBars(const IntRect& r, int ow, int oh) {
  // Where the window is wider or taller than the picture, the bars carry on its colours, softly:
  // the sky, the houses and the street run out to the window's edges in dim bands that blend
  // into each other, instead of stopping at black. Only the picture is the game.
  if (r.x <= 0 && r.y <= 0) return;
  // A bar from `from` to `to` across, its bands running along `along` (y for side bars).
  auto bar = [&](const Bands& bands, SDL_FRect to, bool sideways) {
    if (to.w <= 0 || to.h <= 0) return;
    std::vector<SDL_Vertex> v;
    v.reserve(kBarBands * 6 + 12);
    auto at = [&](float t, float u, Rgba rgba) {
      const SDL_Color c{rgba.r, rgba.g, rgba.b, rgba.a};
      // t: along the bands (0..1 across the picture's side), u: across the bar (0..1).
      SDL_Vertex x{};
      x.position = sideways ? SDL_FPoint{to.x + u * to.w, to.y + t * to.h} : SDL_FPoint{to.x + t * to.w, to.y + u * to.h};
      x.color = c;
      return x;
    };
    auto quad = [&](float t0, Rgba c0, float t1, Rgba c1) {
      const SDL_Vertex a = at(t0, 0, c0), b = at(t0, 1, c0), c = at(t1, 0, c1), d = at(t1, 1, c1);
      v.insert(v.end(), {a, b, c, b, d, c});
    };
    auto mid = [](int i) { return (static_cast<float>(i) + 0.5f) / kBarBands; };
    quad(0, bands.front(), mid(0), bands.front());
    for (int i = 0; i + 1 < kBarBands; ++i)
      quad(mid(i), bands[static_cast<std::size_t>(i)], mid(i + 1), bands[static_cast<std::size_t>(i + 1)]);
    quad(mid(kBarBands - 1), bands.back(), 1, bands.back());
    SDL_RenderGeometry(renderer_.get(), nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
  };
  const auto fx = [](int n) { return static_cast<float>(n); };
  if (r.x > 0) {
    bar(edges_[0], {0, fx(r.y), fx(r.x), fx(r.h)}, true);
    bar(edges_[1], {fx(r.x + r.w), fx(r.y), fx(ow - r.x - r.w), fx(r.h)}, true);
  }
  if (r.y > 0) {
    bar(edges_[2], {fx(r.x), 0, fx(r.w), fx(r.y)}, false);
    bar(edges_[3], {fx(r.x), fx(r.y + r.h), fx(r.w), fx(oh - r.y - r.h)}, false);
  }
}

void SdlBackend::DrawFrame() {
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  // The whole output, measured now: a viewport kept from before a resize or a fullscreen switch would
  // crop the picture and part it from the pointer.
  SDL_RenderSetViewport(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  if (!texture_) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
  const Letterbox box = Letterbox::Fit(ow, oh, texW_, texH_);
  const IntRect r = box.Rect();
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  DrawBars(r, ow, oh);
  int k = box.Prescale();
  if (k == 1 || (r.w == k * texW_ && r.h == k * texH_)) {
    // Whole scales stay nearest-neighbour; shrinking blends, so no pixel row is dropped outright.
    SDL_SetTextureScaleMode(texture_.get(), k == 1 && (r.w < texW_ || r.h < texH_) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &dst);
    return;
  }
  // Between whole scales: enlarge sharp to the next whole scale, then shrink smoothly to the box, so
  // every pixel edge blends across at most one window pixel and no pixel is drawn wider than another.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
    k = std::max(1, std::min({k, info.max_texture_width / texW_, info.max_texture_height / texH_}));
  if (!sharp_ || sharpW_ != k * texW_ || sharpH_ != k * texH_) {
    sharp_.reset(SDL_RenderTargetSupported(renderer_.get())
                     ? SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, k * texW_, k * texH_)
                     : nullptr);
    sharpW_ = sharp_ ? k * texW_ : 0;
    sharpH_ = sharp_ ? k * texH_ : 0;
    if (sharp_) {
      SDL_SetTextureBlendMode(sharp_.get(), SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(sharp_.get(), SDL_ScaleModeLinear);
    }
  }
  if (!sharp_ || SDL_SetRenderTarget(renderer_.get(), sharp_.get()) != 0) {
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);  // no render targets: smooth beats uneven
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &dst);
    return;
  }
  SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  SDL_RenderSetViewport(renderer_.get(), nullptr);
  SDL_RenderCopy(renderer_.get(), sharp_.get(), nullptr, &dst);
}

draw::Image SdlBackend::ReadWindow() {
  if (!renderer_) return {};
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
  draw::Image img(ow, oh);
  if (img.Empty()) return img;
  // What follows a present is undefined, so draw the last frame again and read that.
  DrawFrame();
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, img.px.data(),
                           ow * static_cast<int>(sizeof(Rgba))) != 0)
    return {};
  for (Rgba& p : img.px) p.a = 255;
  return img;
}

std::int64_t SdlBackend::EndFrame(int targetFps) {
  const std::uint64_t freq = SDL_GetPerformanceFrequency();
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (targetFps > 0) {
    const std::uint64_t period = std::max<std::uint64_t>(1, freq / static_cast<std::uint64_t>(targetFps));
    const std::uint64_t target = deadline_ + period;
    if (now >= target + period) {
      // Fell more than a frame behind (a stall): pace afresh rather than rush to catch up.
      deadline_ = now;
    } else {
      deadline_ = target;
      // Slept to the deadline, never spun: a fraction of a millisecond late costs nothing, a spinning
      // core costs a phone's battery.
      while (now < target) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(TicksToNs(target - now, freq)));
        now = SDL_GetPerformanceCounter();
      }
    }
  } else {
    deadline_ = now;
  }
  const std::int64_t frameNs = now > lastCounter_ ? TicksToNs(now - lastCounter_, freq) : 0;
  lastCounter_ = now;
  return std::min(frameNs, kMaxFrameNs);
}

void SdlBackend::RestartClock() {
  lastCounter_ = SDL_GetPerformanceCounter();
  deadline_ = lastCounter_;
}

bool SdlBackend::Focused() const { return hasFocus_ && !minimised_ && !background_; }

audio::Mixer* SdlBackend::Mixer() { return mixer_.get(); }

void SdlBackend::SetFullscreen(bool on) {
  if (!window_ || on == Fullscreen()) return;
  redraw_ = true;
  if (on) {
    SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_.get(), &windowed_.w, &windowed_.h);
  }
  if (!WindowManagerFullscreens(window_.get()) || ownFullscreen_) {
    // Nobody to ask (a bare X server): SDL would report the screen's size while the window kept its own,
    // the picture cropped into a corner. A borderless window over the whole display does it instead.
    ownFullscreen_ = on;
    SDL_Rect d{};
    if (on && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &d) != 0) d = {0, 0, 0, 0};
    const IntRect to = on ? IntRect{d.x, d.y, d.w, d.h} : windowed_;
    if (to.w <= 0 || to.h <= 0) return;
    SDL_SetWindowBordered(window_.get(), on ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowPosition(window_.get(), to.x, to.y);
    SDL_SetWindowSize(window_.get(), to.w, to.h);
    return;
  }
  if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Error(std::string("could not switch fullscreen (") + SDL_GetError() + ")");
}

void SdlBackend::SetWindowSize(int w, int h) {
  if (!window_) return;
  SDL_SetWindowSize(window_.get(), w, h);
  redraw_ = true;
}

IntRect SdlBackend::WindowSize() const {
  IntRect r{};
  if (window_) SDL_GetWindowSize(window_.get(), &r.w, &r.h);
  return r;
}

IntRect SdlBackend::OutputSize() const {
  IntRect r{};
  if (renderer_) SDL_GetRendererOutputSize(renderer_.get(), &r.w, &r.h);
  return r;
}

IntRect SdlBackend::Picture() const {
  const IntRect o = OutputSize();
  return Letterbox::Fit(o.w, o.h, static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight)).Rect();
}

bool SdlBackend::Fullscreen() const {
  return window_ && (ownFullscreen_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

bool SdlBackend::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Error("could not open " + url + " (" + SDL_GetError() + "); open it in a browser by hand");
    return false;
  }
  Log::Info("opened " + url);
  return true;
}

ShareOutcome SdlBackend::Share(const std::string& title, const std::string& subject, const std::string& text) {
  // A desktop has no share sheet: the text goes to the clipboard and a new mail opens with it.
  const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
  if (!copied)
    Log::Error(std::string("could not copy to the clipboard (") + SDL_GetError() + "); the text was: " + text);
  else
    Log::Info("share \"" + title + "\" (" + subject + ") copied to the clipboard: " + text);
  const bool mailed = OpenUrl(MailLink(subject, text));
  if (copied && mailed) return ShareOutcome::CopiedAndMailOpened;
  if (copied) return ShareOutcome::Copied;
  return mailed ? ShareOutcome::MailOpened : ShareOutcome::Failed;
}

}  // namespace tr::sdl
