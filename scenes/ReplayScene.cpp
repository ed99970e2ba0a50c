// The band over a stored run played back: "REPLAY", the run's name and score, a way back and
// the fast-forward. Its buttons are read by the loop that plays the run (session/Session.cpp),
// since every other input is kept from the game meanwhile.
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {
constexpr float kBandH = 72;
constexpr float kButtonW = 200;
constexpr float kButtonH = 56;
const tr::Color kBand{0.04f, 0.03f, 0.08f, 0.78f};
const tr::Color kReplayInk{1, 0.86f, 0.27f, 1};
const tr::Color kButtonFace{0.3f, 0.42f, 0.78f, 1};

tr::UiRect& Button(tr::World& w, tr::SceneObject& band, const char* name, tr::Vec2 anchor, float x, const char* text,
                   tr::UiText** label) {
  tr::SceneObject& o = AddUi(w, band, name, anchor, {x, 0}, {kButtonW, kButtonH});
  auto& img = o.AddComponent<tr::UiImage>();
  img.sprite = SpriteFor("white");
  img.color = kButtonFace;
  tr::SceneObject& t = AddUi(w, o, "Label", {0.5f, 0.5f}, {0, 0}, {kButtonW, kButtonH});
  tr::UiText& txt = AddText(t, 4);
  txt.text = text;
  if (label) *label = &txt;
  return *o.GetComponent<tr::UiRect>();
}
}  // namespace

ReplayOverlay AddReplayOverlay(tr::World& w) {
  ReplayOverlay out;
  tr::SceneObject& root = AddCanvas(w, "ReplayOverlay", layer::kReplay);
  w.DontDestroyOnLoad(&root);
  tr::SceneObject& band = AddUi(w, root, "ReplayBand", {0.5f, 0}, {0, 0}, {tr::kCanvasWidth, kBandH}, {0.5f, 0});
  auto& bg = band.AddComponent<tr::UiImage>();
  bg.sprite = SpriteFor("white");
  bg.color = kBand;
  tr::SceneObject& label = AddUi(w, band, "ReplayLabel", {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth - 2 * kButtonW - 80, kBandH});
  out.label = &AddText(label, 4, kReplayInk);
  out.back = &Button(w, band, "ButtonReplayBack", {0, 0.5f}, kButtonW / 2 + 16, "BACK", nullptr);
  out.fast = &Button(w, band, "ButtonReplayFast", {1, 0.5f}, -kButtonW / 2 - 16, ">> 4X", &out.fastLabel);
  out.root = &root;
  return out;
}

}  // namespace scenes
