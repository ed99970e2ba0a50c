#pragma once
// The window backend the play loop runs on: one resizable window, its renderer, the sound device and game
// controllers. Every call is made from the main thread; only the sound callback runs elsewhere (inside the
// mixer, which is thread-safe).
//
// A frame of the loop: Pump (input into the world), world.Frame(last EndFrame's time), world.Render into a
// 1280x720 image, Present, EndFrame.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/World.h"
#include "platform/audio/Mixer.h"
#include "platform/draw/Image.h"
#include "platform/sdl/HeldKeys.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_GameController;  // SDL's own name for SDL_GameController
union SDL_Event;

namespace tr::sdl {

// Releases the SDL handles the backend holds, so each goes when its owner does.
struct SdlRelease {
  void operator()(SDL_Window* w) const;
  void operator()(SDL_Renderer* r) const;
  void operator()(SDL_Texture* t) const;
  void operator()(_SDL_GameController* c) const;
};
template <class T>
using SdlOwner = std::unique_ptr<T, SdlRelease>;

// SDL itself, started by Open: quits when it goes (after everything made with it).
class SdlSession {
 public:
  SdlSession() = default;
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  void Started() { started_ = true; }

 private:
  bool started_ = false;
};

// An open audio device: closes it when it goes, which stops the callback.
class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  void Hold(std::uint32_t id) { id_ = id; }
  [[nodiscard]] std::uint32_t Id() const { return id_; }

 private:
  std::uint32_t id_ = 0;
};

struct WindowOptions {
  std::string title = "Tamu Run";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool audio = true;
  bool vsync = false;  // Present waits for the display; then pass EndFrame a targetFps <= 0
};

class SdlBackend {
 public:
  // The bars beside a picture narrower or shorter than the window carry its edge colours at this
  // brightness, of 255.
  static constexpr unsigned kBarShade = 140;
  SdlBackend();
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Opens the window (resizable), the renderer (accelerated, falling back to software), audio (if a device
  // exists; none = silent, never a failure) and game controllers. Returns false with a message naming the fix.
  // Call once. With no display it fails rather than open an invisible window, unless SDL_VIDEODRIVER asks.
  bool Open(const WindowOptions& o, std::string& error);
  // Pumps SDL events into world.PushInput (touch/mouse/keys/text) ; returns false when the player closed the window.
  // The mouse is touch 0, fingers are touches 1 and up; keys and controller buttons arrive as Key events named
  // as in InputMap. Losing focus lets go of every held key, button and touch; a pump that ends with the
  // focus other than the world was last told sends a Focus event (down: focused).
  bool Pump(World& world);
  // The last Pump met an event of any kind (input, window, device).
  [[nodiscard]] bool HadEvents() const { return hadEvents_; }
  // Shows a 1280x720 frame as large as the window allows at any scale, centred, with bars only where the
  // aspect differs (see Letterbox). Whole scales are nearest-neighbour; between them the frame is enlarged
  // sharp to the next whole scale and shrunk smoothly to fit, so pixel art stays crisp with edges blended
  // over at most one window pixel. A frame equal to the one on screen is neither uploaded nor presented
  // again unless the window needs repainting (resized, exposed, fullscreen switched). Returns whether it
  // presented. An empty frame repaints the last one when needed.
  bool Present(const draw::Image& frame);
  // Time of the frame that just ended in ns, clamped to 1/3 s; sleeps (never spins) to pace `targetFps`
  // (<= 0: no pacing).
  // The first call measures from Open, or from the last RestartClock.
  std::int64_t EndFrame(int targetFps);
  // The next EndFrame measures from now: call after loading, so the load's time is not taken for a frame's.
  void RestartClock();
  [[nodiscard]] bool Focused() const;   // false while the window has lost focus (the app pauses then)
  [[nodiscard]] audio::Mixer* Mixer();  // nullptr when there is no sound device
  // Opening an address in the user's browser (SDL_OpenURL), clipboard for the share action.
  // False when it could not be opened.
  bool OpenUrl(const std::string& url);
  // Copies the text to the clipboard and opens a new mail with it; says which of the two worked.
  ShareOutcome Share(const std::string& title, const std::string& subject, const std::string& text);

  // Points the world's mixer and its device's open-address and share actions at this backend, which must
  // outlive the world's use of them. Call after Open.
  void Attach(World& world);
  // Desktop fullscreen on or off (F11 and Alt+Enter do this from the keyboard); off gives the window back
  // its place and size. On an X server without a window manager it is a borderless window over the display.
  void SetFullscreen(bool on);
  [[nodiscard]] bool Fullscreen() const;
  // Asks for a window of `w` x `h` points (a window manager may give another size; watch WindowSize).
  void SetWindowSize(int w, int h);
  [[nodiscard]] IntRect WindowSize() const;  // points, as the pointer is reported; x and y 0
  [[nodiscard]] IntRect OutputSize() const;  // the renderer's pixels (more than points on high-DPI)
  // Where the frame is drawn in the renderer's pixels now.
  [[nodiscard]] IntRect Picture() const;
  // What the window shows now (the last presented frame in its letterbox), at the renderer's pixel size;
  // empty on failure.
  [[nodiscard]] draw::Image ReadWindow();

 private:
  bool MakeRenderer(std::string& error);  // (again): accelerated, else software; drops the textures
  void Reupload();                        // the frame last shown, into a fresh renderer
  void OpenAudio();
  void OpenController(int deviceIndex);
  void CloseController(int instanceId, World& world);
  void HandleKey(const SDL_Event& e, World& world);
  void HandleWindowEvent(const SDL_Event& e, World& world);
  void FocusChanged(World& world);
  void LetGoOfEverything(World& world);
  // The bars beside (or above and below) the picture at `r` in a window of ow x oh pixels, in the
  // colours TakeEdges found along the picture's sides.
  static constexpr int kBarBands = 12;
  using Bands = std::array<Rgba, kBarBands>;
  void TakeEdges(const draw::Image& frame);
  void DrawBars(const IntRect& r, int ow, int oh);
  void DrawFrame();                                             // the last frame, letterboxed, into the back buffer
  [[nodiscard]] Vec2 WindowToScreen(float wx, float wy) const;  // window points to the logical screen
  [[nodiscard]] Vec2 OutputToScreen(float px, float py) const;  // renderer pixels to the logical screen
  [[nodiscard]] int NewTouchId() const;

  // Released in the reverse order: the audio device (its callback stops before the mixer goes), the
  // mixer, the controllers, the texture, the renderer, the window, then SDL itself.
  SdlSession sdl_;
  SdlOwner<SDL_Window> window_;
  SdlOwner<SDL_Renderer> renderer_;
  SdlOwner<SDL_Texture> texture_;
  SdlOwner<SDL_Texture> sharp_;                               // the frame enlarged to the whole scale above the window's
  std::map<int, SdlOwner<_SDL_GameController>> controllers_;  // by instance id
  std::unique_ptr<audio::Mixer> mixer_;
  AudioDevice audioDevice_;
  int texW_ = 0, texH_ = 0;
  std::array<Bands, 4> edges_{};  // left, right, top, bottom
  int sharpW_ = 0, sharpH_ = 0;
  std::vector<Rgba> shown_;  // the frame on screen, to tell a still screen
  bool redraw_ = true;       // the window must be painted again even if the frame is the same
  bool vsync_ = false;
  IntRect windowed_{};          // where the window was before fullscreen
  bool ownFullscreen_ = false;  // fullscreen as a borderless window over the display (no window manager)
  bool quit_ = false;
  bool hadEvents_ = false;

  bool hasFocus_ = true;  // some window managers (and virtual displays) never report focus: assume it
  bool minimised_ = false;
  bool background_ = false;
  bool wasFocused_ = true;
  bool reportedFocus_ = true;  // as the world was last told

  bool mouseDown_ = false;
  Vec2 mousePos_{};
  std::map<std::pair<std::int64_t, std::int64_t>, std::pair<int, Vec2>> fingers_;  // -> touch id, last position
  HeldKeys held_;
  std::set<int> swallowedKeys_;  // scancodes of fullscreen toggles, whose key-up is not the game's

  std::uint64_t lastCounter_ = 0;
  std::uint64_t deadline_ = 0;  // performance counter at which the paced frame should end
};

}  // namespace tr::sdl
