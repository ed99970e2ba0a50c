// "Scene_title": the persistent master with its three sound sources, the transition, and the title.
#include "game/Master.h"
#include "game/Transition.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {
constexpr float kMusicVolume = 0.55f;
constexpr float kFxVolume = 0.8f;
constexpr float kCoverWidth = 1280.0f / 10.5f;

void AddMaster(tr::World& w) {
  tr::SceneObject& o = w.CreateObject("Master");
  auto& m = o.AddComponent<Master>();
  auto& music = o.AddComponent<tr::AudioSource>();
  auto& fx = o.AddComponent<tr::AudioSource>();
  auto& stomp = o.AddComponent<tr::AudioSource>();
  music.loop = true;
  music.SetVolume(kMusicVolume);
  fx.SetVolume(kFxVolume);
  stomp.SetVolume(kFxVolume);
  stomp.clip = SoundFor("stomp");
  m.asoMusic = music.RefTo(&music);
  m.aso = fx.RefTo(&fx);
  m.asoStomp = stomp.RefTo(&stomp);
  m.musicMain = SoundFor("music_main");
  m.musicBoss = SoundFor("music_boss");
  m.scorePrefab = ScorePopupTemplate();
  m.scoreColorDefault = {1.0f, 0.86f, 0.27f, 1};
  m.scoreColorHurt = {1.0f, 0.3f, 0.3f, 1};
  for (const char* d : {"decor_hydrant", "decor_bin", "decor_lamp", "decor_bench", "decor_mailbox", "decor_plant", "decor_sign", "decor_crate"})
    m.possibleDecorSprites.push_back(SpriteFor(d));
}

void AddTransition(tr::World& w) {
  tr::SceneObject& o = AddCanvas(w, "Transition", 1000);
  o.AddComponent<Transition>();
  // Wide enough that a horizontal scale of 11 covers the screen from either edge.
  tr::SceneObject& cover = AddUi(w, o, "Cover", {1, 0.5f}, {0, 0}, {kCoverWidth, 760}, {0, 0.5f});
  auto& img = cover.AddComponent<tr::UiImage>();
  img.sprite = SpriteFor("cover");
  tr::SceneObject& text = AddUi(w, o, "TransitionText", {0.5f, 0.5f}, {0, 0}, {1200, 120});
  auto& t = text.AddComponent<tr::UiText>();
  t.fontPixel = 8;
  t.color = {1, 0.95f, 0.6f, 1};
}
}  // namespace

void BuildTitleScene(tr::World& w) {
  AddMaster(w);
  AddTransition(w);
  AddCamera(w);
  tr::SceneObject& canvas = AddCanvas(w);
  tr::SceneObject& bg = AddUi(w, canvas, "Backdrop", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  auto& bgi = bg.AddComponent<tr::UiImage>();
  bgi.sprite = SpriteFor("bg_sky");
  tr::SceneObject& title = AddUi(w, canvas, "Title", {0.5f, 0.72f}, {0, 0}, {1200, 160});
  auto& tt = title.AddComponent<tr::UiText>();
  tt.text = "TAMU RUN";
  tt.fontPixel = 16;
  tt.color = {1, 0.86f, 0.27f, 1};
  tr::SceneObject& go = AddUi(w, canvas, "ButtonGo", {0.5f, 0.32f}, {0, 0}, {320, 110});
  auto& gi = go.AddComponent<tr::UiImage>();
  gi.sprite = SpriteFor("hud_button_ok");
  auto& gb = go.AddComponent<tr::UiButton>();
  gb.onClick = [] {
    if (Transition::instance) Transition::instance->Action("Scene_cutscene", "", false);
  };
  tr::SceneObject& gl = AddUi(w, go, "Label", {0.5f, 0.5f}, {0, 0}, {320, 110});
  auto& glt = gl.AddComponent<tr::UiText>();
  glt.text = "GO!";
  glt.fontPixel = 8;
}

}  // namespace scenes
