// "Scene_title": the persistent master with its three sound sources, the transition (on the one
// persistent canvas), the advertising, and the title with its loading screen and menu pages
// (scenes/TitleMenus.cpp).
#include <string>

#include "game/MainCanvas.h"
#include "game/Master.h"
#include "game/Transition.h"
#include "online/AdMaster.h"
#include "online/AdStandIn.h"
#include "online/MasterAWS.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/Scenes.h"
#include "scenes/TitleParts.h"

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
  m.sound.asoMusic = music.RefTo(&music);
  m.sound.aso = fx.RefTo(&fx);
  m.sound.asoStomp = stomp.RefTo(&stomp);
  m.sound.musicMain = SoundFor("music_main");
  m.sound.musicBoss = SoundFor("music_boss");
  m.scorePrefab = ScorePopupTemplate();
  m.scoreColorDefault = {1.0f, 0.86f, 0.27f, 1};
  m.scoreColorHurt = {1.0f, 0.3f, 0.3f, 1};
#ifdef TR_DEV_MODE
  m.title.IN_DEV_MODE = true;
#endif
  for (const char* d :
       {"decor_hydrant", "decor_bin", "decor_lamp", "decor_bench", "decor_mailbox", "decor_plant", "decor_sign", "decor_crate"})
    m.possibleDecorSprites.push_back(SpriteFor(d));
}

void AddTransition(tr::World& w) {
  tr::SceneObject& o = AddCanvas(w, "Transition", layer::kTransition);
  o.AddComponent<Transition>();
  // The cover is on screen in every scene: its canvas is the persistent one.
  o.AddComponent<MainCanvas>();
  // Wide enough that a horizontal scale of 11 covers the screen from either edge.
  tr::SceneObject& cover = AddUi(w, o, "Cover", {1, 0.5f}, {0, 0}, {kCoverWidth, 760}, {0, 0.5f});
  auto& img = cover.AddComponent<tr::UiImage>();
  img.sprite = SpriteFor("cover");
  tr::SceneObject& text = AddUi(w, o, "TransitionText", {0.5f, 0.5f}, {0, 0}, {1200, 120});
  auto& t = text.AddComponent<tr::UiText>();
  t.fontPixel = 8;
  t.color = {1, 0.95f, 0.6f, 1};
}

// The advertising singleton and, as this platform has no ad network, the stand-in service with
// its own advertisement screen: a persistent canvas over everything (the transition included),
// hidden until an advertisement plays. Its full-screen backdrop is a button, so no pointer press
// reaches the game beneath while it shows.
constexpr int kAdTapeBlocks = 16;
constexpr float kAdTapeHeight = 18;
constexpr float kAdBannerHeight = 88;
const tr::Color kAdBackdrop{0.97f, 0.93f, 0.82f, 1};
const tr::Color kAdBanner{0.22f, 0.25f, 0.36f, 1};
const tr::Color kAdClose{0.93f, 0.42f, 0.38f, 1};
const tr::Color kAdInk{0.32f, 0.3f, 0.36f, 1};
const tr::Color kAdTape[] = {{0.62f, 0.89f, 0.78f, 1}, {1, 0.78f, 0.62f, 1}, {0.8f, 0.72f, 0.95f, 1}, {0.6f, 0.8f, 0.97f, 1}};

void AddAdvertising(tr::World& w) {
  auto AdText = [](tr::World& tw, tr::SceneObject& parent, const char* name, tr::Vec2 anchor, tr::Vec2 pos, tr::Vec2 size,
                   float fontPixel, tr::Color color, const std::string& text = "") -> tr::UiText& {
    auto& t = AddUi(tw, parent, name, anchor, pos, size).AddComponent<tr::UiText>();
    t.fontPixel = fontPixel;
    t.color = color;
    t.text = text;
    return t;
  };
  tr::SceneObject& root = AddCanvas(w, "AdScreen", layer::kAdScreen);
  auto& ads = root.AddComponent<AdStandIn>();
  tr::SceneObject& screen = AddUi(w, root, "AdContent", {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
  ads.screen = screen.RefTo();

  // Made first, so the close button made later wins a press on the same canvas.
  tr::SceneObject& blocker = AddUi(w, screen, "AdBlocker", {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
  auto& bi = blocker.AddComponent<tr::UiImage>();
  bi.sprite = SpriteFor("white");
  bi.color = kAdBackdrop;
  blocker.AddComponent<tr::UiButton>();

  const float block = tr::kCanvasWidth / kAdTapeBlocks;
  for (int i = 0; i < kAdTapeBlocks; ++i) {
    for (float y : {kAdTapeHeight / 2, tr::kCanvasHeight - kAdBannerHeight - kAdTapeHeight / 2}) {
      tr::SceneObject& t =
          AddUi(w, screen, "AdTape", {0, 0}, {block * (static_cast<float>(i) + 0.5f), y}, {block, kAdTapeHeight});
      auto& ti = t.AddComponent<tr::UiImage>();
      ti.sprite = SpriteFor("white");
      ti.color = kAdTape[(i + (y > tr::kCanvasHeight / 2 ? 2 : 0)) % 4];
    }
  }

  tr::SceneObject& banner = AddUi(w, screen, "AdBanner", {0.5f, 1}, {0, 0}, {tr::kCanvasWidth, kAdBannerHeight}, {0.5f, 1});
  auto& bni = banner.AddComponent<tr::UiImage>();
  bni.sprite = SpriteFor("white");
  bni.color = kAdBanner;
  auto& label =
      AdText(w, banner, "AdLabel", {0, 0.5f}, {440, 0}, {820, 60}, 4, {1, 1, 1, 1}, "ADVERTISEMENT - TAMU RUN STAND-IN");
  label.align = tr::draw::Align::Left;

  tr::SceneObject& close = AddUi(w, banner, "ButtonCloseAd", {1, 0.5f}, {-130, 0}, {220, 64});
  auto& ci = close.AddComponent<tr::UiImage>();
  ci.sprite = SpriteFor("white");
  ci.color = kAdClose;
  auto& cb = close.AddComponent<tr::UiButton>();
  cb.onClick = [r = ads.RefTo(&ads)] {
    if (r) r->ButtonCloseAd();
  };
  ads.buttonClose = cb.RefTo(&cb);
  AdText(w, close, "Label", {0.5f, 0.5f}, {0, 0}, {220, 64}, 4, {1, 1, 1, 1}, "CLOSE  X");

  tr::SceneObject& panel = AddUi(w, screen, "AdPanel", {0.5f, 0.5f}, {0, -10}, {960, 450});
  panel.AddComponent<tr::UiImage>().sprite = SpriteFor("hud_panel");
  const tr::Color soft{0.8f, 0.82f, 0.95f, 1};
  auto& headline = AdText(w, panel, "AdHeadline", {0.5f, 0.5f}, {0, 168}, {920, 60}, 5, {1, 0.86f, 0.27f, 1});
  auto& count = AdText(w, panel, "AdCountdown", {0.5f, 0.5f}, {0, 20}, {400, 220}, 28, {1, 1, 1, 1});
  AdText(w, panel, "AdSeconds", {0.5f, 0.5f}, {0, -112}, {400, 40}, 4, soft, "SECONDS");
  auto& hint = AdText(w, panel, "AdHint", {0.5f, 0.5f}, {0, -172}, {920, 50}, 4, soft);
  ads.textHeadline = headline.RefTo(&headline);
  count.shadow = false;
  ads.textCountdown = count.RefTo(&count);
  ads.textHint = hint.RefTo(&hint);

  auto& note = AdText(w, screen, "AdNote", {0.5f, 0}, {0, 62}, {1200, 40}, 3, kAdInk,
                      "NO REAL ADS HERE - THIS FRIENDLY STAND-IN PLAYS INSTEAD.");
  note.shadow = false;
  screen.SetActive(false);

  // After the service, so its frame step reads the readiness of the same frame.
  w.CreateObject("AdMaster").AddComponent<AdMaster>();
}
}  // namespace

void BuildTitleScene(tr::World& w) {
  AddMaster(w);
  AddTransition(w);
  AddAdvertising(w);
  w.CreateObject("MasterAWS").AddComponent<MasterAWS>();
  AddPauseMenu(w);
  AddCamera(w);
  AddTitle(w);
}

}  // namespace scenes
