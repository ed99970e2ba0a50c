// "Scene_title": the persistent master with its three sound sources, the transition, and the title.
#include <string>

#include "game/Master.h"
#include "game/Transition.h"
#include "online/AdMaster.h"
#include "online/AdStandIn.h"
#include "online/MasterAWS.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/Scenes.h"
#include "scenes/Tapball.h"

namespace scenes {

namespace {
constexpr float kMusicVolume = 0.55f;
constexpr float kFxVolume = 0.8f;
constexpr float kCoverWidth = 1280.0f / 10.5f;
// Tamu stands on the title's street as he does in the run: at the run's pixel size, his feet 7 art
// pixels below the street's top edge (the bottom row of his picture one further), with his shadow.
constexpr float kTitlePx = 4;
constexpr float kTitleStreetTop = 140;  // art pixels from the top of the 180-pixel view
constexpr float kTitleFeetBelowStreetTop = 7;
constexpr float kTitleHeroX = -300;
constexpr float kHeroArtW = 26, kHeroArtH = 39, kHeroPivotX = 12;
constexpr float kShadowArtW = 22, kShadowArtH = 5, kShadowAboveFeet = 4;
constexpr float kShadowBehind = 1.5f;              // art pixels, as in the run
constexpr float kSubtitleBandW = 39 * 6 * 4 + 48;  // the tagline's 39 letters and a margin
constexpr float kSubtitleBandH = 52;
constexpr tr::Color kSubtitleBand{0.08f, 0.06f, 0.14f, 0.55f};
constexpr tr::Vec2 kTapballAt{1.25f, -0.62f};  // over the street, right of the Go button
constexpr float kTapballScale = 0.5f;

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
  for (const char* d :
       {"decor_hydrant", "decor_bin", "decor_lamp", "decor_bench", "decor_mailbox", "decor_plant", "decor_sign", "decor_crate"})
    m.possibleDecorSprites.push_back(SpriteFor(d));
}

void AddTransition(tr::World& w) {
  tr::SceneObject& o = AddCanvas(w, "Transition", layer::kTransition);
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
  tr::SceneObject& canvas = AddCanvas(w);
  // The street at dusk behind the title, drawn from the run's own pictures at the world's pixel size.
  struct Piece {
    const char* name;
    float top;  // art pixels from the top of the 180-pixel view
    float w, h;
    int layer;
  };
  // In the world rather than on the canvas, so that the tap ball can play over the street.
  for (Piece p : {Piece{"bg_sky", 0, 320, 180, layer::kSky}, Piece{"bg_far", 46, 320, 100, layer::kFarSkyline},
                  Piece{"bg_mid", 50, 320, 96, layer::kMidSkyline}, Piece{"bg_near", 83, 320, 64, layer::kNearSkyline},
                  Piece{"street", 140, 320, 40, layer::kStreet}}) {
    tr::SceneObject& o = w.CreateObject(p.name);
    o.localPosition = {-p.w / 2 / tr::kPixelsPerUnit, 1.25f - p.top / tr::kPixelsPerUnit, 0};
    auto& r = o.AddComponent<tr::SpriteRenderer>();
    r.sprite = SpriteWithPivot(p.name, 0, 0);
    r.sortingOrder = p.layer;
  }
  // A toy while the title waits for the player: the tap ball, on the street to the right.
  tr::SceneObject& corner = w.CreateObject("TapballCorner");
  corner.localPosition = {kTapballAt.x, kTapballAt.y, 0};
  corner.localScale = {kTapballScale, kTapballScale, 1};
  AddTapball(w, corner);
  const float feetY = (180 - kTitleStreetTop - kTitleFeetBelowStreetTop) * kTitlePx;
  const float pivotX = kTitleHeroX + (kHeroPivotX - kHeroArtW / 2) * kTitlePx;
  tr::SceneObject& shadow =
      AddUi(w, canvas, "TamuShadow", {0.5f, 0}, {pivotX - kShadowBehind * kTitlePx, feetY + kShadowAboveFeet * kTitlePx},
            {kShadowArtW * kTitlePx, kShadowArtH * kTitlePx}, {0.5f, 1});
  shadow.AddComponent<tr::UiImage>().sprite = SpriteFor("shadow");
  tr::SceneObject& hero = AddUi(w, canvas, "Tamu", {0.5f, 0}, {kTitleHeroX, feetY - kTitlePx},
                                {kHeroArtW * kTitlePx, kHeroArtH * kTitlePx}, {0.5f, 0});
  hero.AddComponent<tr::UiImage>().sprite = SpriteFor("tamu_run_0");
  tr::SceneObject& title = AddUi(w, canvas, "Title", {0.5f, 0.78f}, {0, 0}, {1200, 160});
  auto& tt = title.AddComponent<tr::UiText>();
  tt.text = "TAMU RUN";
  tt.fontPixel = 14;
  tt.color = {1, 0.86f, 0.27f, 1};
  // A dark band behind the tagline: small white letters are lost on the pale sky and the busy skyline.
  tr::SceneObject& band = AddUi(w, canvas, "SubtitleBand", {0.5f, 0.62f}, {0, 0}, {kSubtitleBandW, kSubtitleBandH});
  auto& bandImg = band.AddComponent<tr::UiImage>();
  bandImg.sprite = SpriteFor("white");
  bandImg.color = kSubtitleBand;
  tr::SceneObject& sub = AddUi(w, canvas, "Subtitle", {0.5f, 0.62f}, {0, 0}, {1200, 60});
  auto& st = sub.AddComponent<tr::UiText>();
  st.text = "RUN, JUMP, STOMP - MAKE IT TO THE SHOW!";
  st.fontPixel = 4;
  tr::SceneObject& go = AddUi(w, canvas, "ButtonGo", {0.5f, 0.44f}, {0, 0}, {320, 110});
  // A plain plate: the OK button's picture has its own lettering.
  auto& gi = go.AddComponent<tr::UiImage>();
  gi.sprite = SpriteFor("white");
  gi.color = {0.36f, 0.78f, 0.3f, 1};
  tr::SceneObject& rim = AddUi(w, go, "Rim", {0.5f, 0.0f}, {0, 0}, {320, 12}, {0.5f, 0.0f});
  auto& ri = rim.AddComponent<tr::UiImage>();
  ri.sprite = SpriteFor("white");
  ri.color = {0.16f, 0.45f, 0.2f, 1};
  auto& gb = go.AddComponent<tr::UiButton>();
  gb.onClick = [] {
    if (Transition::instance) Transition::instance->Action(names::kSceneCutscene, "", false);
  };
  tr::SceneObject& gl = AddUi(w, go, "Label", {0.5f, 0.5f}, {0, 0}, {320, 110});
  auto& glt = gl.AddComponent<tr::UiText>();
  glt.text = "GO!";
  glt.fontPixel = 8;
}

}  // namespace scenes
