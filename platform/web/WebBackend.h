#pragma once
// The browser backend: the page's canvas, touch first, Web Audio, the tab's visibility. Built with
// Emscripten on its own browser interfaces (html5.h and small pieces of JavaScript); every call is
// made on the page's main thread, the only thread there is.
//
// A frame of the loop: world.Frame(FrameNs()), world.Render into a 1280x720 image, Present. Input
// reaches the world through its handlers between frames.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/World.h"
#include "platform/audio/Mixer.h"
#include "platform/draw/Image.h"

namespace tr::web {

class WebBackend {
 public:
  WebBackend();
  ~WebBackend();
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // Listens on the page for touches, on the canvas (a CSS selector) for the mouse, on the window for keys, focus,
  // size and visibility, and points the world's mixer, open-address and share actions here. Every
  // finger is a touch of its own, numbered from 1 in the order they go down (a lifted finger's number
  // is reused); the mouse is touch 0. The first tap or key unlocks the sound, and the first tap asks
  // for fullscreen in landscape where the browser allows it. A tap on one of the game's text inputs
  // brings up the phone's keyboard (through the page's hidden field #keys). Call once; the backend outlives `world`'s
  // use of it.
  void Open(World& world, const std::string& canvas = "#canvas");
  // Shows a 1280x720 frame; the page's style scales the canvas to fill the screen with sharp pixels.
  void Present(const draw::Image& frame);
  // Time since the last call in ns, held to 1/3 s; after a pause (or the first time) one 60th, so the
  // game never jumps ahead over time it did not run.
  [[nodiscard]] std::int64_t FrameNs();
  void RestartClock() { resetClock_ = true; }  // the next FrameNs is one 60th
  // False while the tab is hidden or the phone is held upright: the game stands still, the sound
  // is suspended, and every held touch and key is let go.
  [[nodiscard]] bool Running() const;
  [[nodiscard]] audio::Mixer* Mixer() { return mixer_.get(); }
  void OpenUrl(const std::string& url);
  // The browser's share sheet where there is one, else a mail message to fill in and the clipboard.
  // The share sheet where the browser has one, else a new mail (and the clipboard, if allowed).
  ShareOutcome Share(const std::string& title, const std::string& subject, const std::string& text);

  // Called from the event handlers (public for them only).
  // Positions in CSS pixels of the page's viewport.
  void Touch(int eventType, long identifier, float clientX, float clientY);
  void Mouse(int eventType, int button, float clientX, float clientY);
  void Key(bool down, bool repeat, const char* key, bool withModifier);
  void Typed(const char* text);  // from the page's text field; "\b" is a backspace
  void Gesture(bool activating);
  void StateChanged();
  void LetGoOfEverything();

 private:
  [[nodiscard]] Vec2 ToScreen(float clientX, float clientY) const;
  [[nodiscard]] int NewTouchId() const;

  World* world_ = nullptr;
  std::string canvas_;
  std::unique_ptr<audio::Mixer> mixer_;
  bool running_ = true;
  bool soundStarted_ = false;
  bool fullscreenAsked_ = false;
  bool mouseDown_ = false;
  Vec2 mousePos_{};
  std::map<long, std::pair<int, Vec2>> fingers_;  // browser identifier -> touch id, last position
  std::map<std::string, bool> heldKeys_;
  double lastMs_ = 0;
  bool resetClock_ = true;
};

}  // namespace tr::web
