// "Scene_minigame": the minigame frame between levels. A sunburst backdrop, the title ribbon, the
// "READY?"/"GO!" burst and the timer; one object per minigame (MinigameParts), all inactive until
// the frame picks one.
#include <string>

#include "game/GameSound.h"
#include "game/Options.h"
#include "minigames/MinigameHint.h"
#include "minigames/MinigameMaster.h"
#include "platform/KeyTouch.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/MinigameParts.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {
constexpr float kTimeLoss = 0.002f;  // per sixtieth of a second: 8 1/3 s of play
constexpr float kTimerRest = 4;      // the timer plate's resting scale, which its settling expects
constexpr float kRibbonTop = -16;
constexpr float kRibbonBodyH = 22;  // art pixels of the ribbon's front band, where the title sits
constexpr float kTitleFont = 5;
constexpr float kPromptFont = 8;
constexpr float kTimerY = 56;    // the timer plate's middle, above the bottom edge
constexpr float kPromptY = 150;  // canvas units above the middle: under the ribbon, clear of the play
constexpr float kHintFont = 4;
constexpr float kHintPad = 10;
constexpr tr::Color kHintBand{0.08f, 0.06f, 0.14f, 0.7f};
// The bar's trough inside the timer plate, in the plate's art pixels (see MinigameArt).
constexpr float kPlateW = 124, kPlateH = 12;
constexpr float kTroughX = 14, kTroughY = 3, kTroughW = 106, kTroughH = 6;

tr::Vec2 ArtSize(const char* piece) {
  const tr::SpriteRef s = SpriteFor(piece);
  return {static_cast<float>(s->image.w) * kCanvasPerArtPixel, static_cast<float>(s->image.h) * kCanvasPerArtPixel};
}

tr::UiImage& Image(tr::SceneObject& o, const char* piece) {
  auto& img = o.AddComponent<tr::UiImage>();
  img.sprite = SpriteFor(piece);
  return img;
}

// The minigame tune takes over the master's music source; the frame fades it out at the end and
// the next run level puts its own music back.
void StartMinigameMusic() {
  if (!GameSound::Live() || !GameSound::Live()->asoMusic) return;
  tr::AudioSource& music = *GameSound::Live()->asoMusic;
  music.Stop();
  music.clip = SoundFor("music_minigame");
  music.SetVolume(1);
  if (Options::Live()->optionsMusic == 1) music.Play();
}
}  // namespace

namespace minigame {

tr::SceneObject& GameRoot(const Frame& f, const char* name, tr::SceneObject*& canvas) {
  tr::SceneObject& root = f.w.CreateObject(name);
  canvas = &f.w.CreateObject(std::string(name) + "Canvas", &root);
  canvas->AddComponent<tr::Canvas>().sortingOrder = layer::kMinigameCanvas;
  root.SetActive(false);
  return root;
}

tr::SpriteRenderer& AddSprite(tr::World& w, tr::SceneObject& parent, const std::string& name, const std::string& piece,
                              tr::Vec2 at, int order) {
  tr::SceneObject& o = w.CreateObject(name, &parent);
  o.localPosition = {at.x, at.y, 0};
  auto& r = o.AddComponent<tr::SpriteRenderer>();
  r.sprite = SpriteFor(piece);
  r.sortingOrder = order;
  return r;
}

tr::UiText& AddLabel(tr::World& w, tr::SceneObject& canvas, const std::string& name, const std::string& text, tr::Vec2 at,
                     tr::Vec2 size, float fontPixel, tr::Color color) {
  tr::SceneObject& o = AddUi(w, canvas, name, {0, 0}, at, size);
  auto& t = AddText(o, fontPixel, color);
  t.text = text;
  return t;
}

void AddKey(tr::SceneObject& o, const char* key, tr::KeyTouch::Gesture gesture, tr::Vec2 swipe) {
  auto& k = o.AddComponent<tr::KeyTouch>();
  k.key = key;
  k.gesture = gesture;
  k.swipe = swipe;
}

void AddHint(const Frame& f, tr::SceneObject& canvas, const std::string& text, tr::Vec2 textAt, tr::Vec2 finger, tr::Vec2 stroke,
             bool hop) {
  tr::SceneObject& holder = AddUi(f.w, canvas, "Hint", {0, 0}, {0, 0}, {0, 0});
  auto& hint = holder.AddComponent<MinigameHint>();
  hint.minigameMaster = f.mm.RefTo(&f.mm);
  hint.gesture = stroke;
  hint.hop = hop;
  tr::SceneObject& panel = AddUi(f.w, holder, "HintPanel", {0, 0}, {0, 0}, {0, 0});
  hint.panel = panel.RefTo();
  const float width = static_cast<float>(text.size()) * kHintFont * 6 + 2 * kHintPad;
  tr::SceneObject& band = AddUi(f.w, panel, "HintBand", {0, 0}, textAt, {width, kHintFont * 7 + 2 * kHintPad});
  auto& bi = band.AddComponent<tr::UiImage>();
  bi.sprite = SpriteFor("white");
  bi.color = kHintBand;
  auto& label = AddText(AddUi(f.w, panel, "HintText", {0, 0}, textAt, {width, kHintFont * 7 + 2 * kHintPad}), kHintFont,
                        {1, 0.95f, 0.6f, 1});
  label.text = text;
  // The fingertip is the picture's top middle.
  const tr::Vec2 size = ArtSize("mg_finger");
  tr::SceneObject& hand = AddUi(f.w, panel, "HintFinger", {0, 0}, finger, size, {0.45f, 1});
  Image(hand, "mg_finger");
  hint.finger = hand.GetComponent<tr::UiRect>()->RefTo(hand.GetComponent<tr::UiRect>());
}

const std::array<Game, kMinigameCount> kGames = {{
    {"MinigameFan", "GIVE AUTOGRAPHS!", "TAP THE FAN TO SIGN!", BuildFanGame},
    {"MinigamePlaymusic", "PLAY MUSIC!", "TAP FAST TO PLAY!", BuildMusicGame},
    {"MinigamePhone", "WRITE TO MANAGER!", "TAP FAST TO TYPE!", BuildPhoneGame},
    {"MinigameBras", "DODGE BRAS ON STAGE!", "HOLD LEFT OR RIGHT TO DODGE!", BuildBrasGame},
    {"MinigamePostcards", "SORT THE MAIL!", "SWIPE EACH LETTER TO ITS BIN!", BuildMailGame},
}};

tr::Vec2 CanvasAt(tr::Vec2 world) {
  constexpr float kPerUnit = tr::kCanvasHeight / 2.5f;
  return {tr::kCanvasWidth / 2 + world.x * kPerUnit, tr::kCanvasHeight / 2 + world.y * kPerUnit};
}

}  // namespace minigame

void BuildMinigameScene(tr::World& w) {
  tr::SceneObject& cam = AddCamera(w);
  cam.GetComponent<tr::Camera>()->background = {0.24f, 0.16f, 0.35f, 1};
  tr::SceneObject& backdrop = w.CreateObject("Backdrop");
  auto& br = backdrop.AddComponent<tr::SpriteRenderer>();
  br.sprite = SpriteFor("minigame_backdrop");
  br.sortingOrder = layer::kMinigameBackdrop;

  tr::SceneObject& frame = w.CreateObject(MinigameMaster::kObjectName);
  auto& mm = frame.AddComponent<MinigameMaster>();
  mm.timeLoss = kTimeLoss;
  mm.whichGame = -1;
  mm.sndStart = SoundFor("start");
  mm.sndSuccess = SoundFor("success");

  const minigame::Frame f{w, mm};
  for (const minigame::Game& game : minigame::kGames) mm.games.push_back({game.build(f, game).RefTo(), game.title});

  tr::SceneObject& canvas = AddCanvas(w);
  tr::SceneObject& ribbon =
      AddUi(w, canvas, "TitlePlate", {0.5f, 1}, {0, kRibbonTop}, ArtSize("minigame_title_plate"), {0.5f, 1});
  Image(ribbon, "minigame_title_plate");
  const tr::Vec2 ribbonSize = ArtSize("minigame_title_plate");
  tr::SceneObject& title =
      AddUi(w, ribbon, "Title", {0.5f, 1}, {0, 0}, {ribbonSize.x, kRibbonBodyH * kCanvasPerArtPixel}, {0.5f, 1});
  auto& tt = AddText(title, kTitleFont, {1, 1, 1, 1});
  mm.title = tt.RefTo(&tt);

  tr::SceneObject& prompt = AddUi(w, canvas, "Prompt", {0.5f, 0.5f}, {0, kPromptY}, ArtSize("minigame_prompt_burst"));
  Image(prompt, "minigame_prompt_burst");
  auto& pt = AddText(prompt, kPromptFont, {1, 1, 1, 1});
  mm.prompt = pt.RefTo(&pt);

  tr::SceneObject& back = AddUi(w, canvas, "TimerBack", {0.5f, 0}, {0, kTimerY}, {kPlateW, kPlateH});
  back.localScale = {kTimerRest, kTimerRest, 1};
  auto& bi = Image(back, "minigame_timer_plate");
  mm.timerBack = bi.RefTo(&bi);
  // Anchored to the trough's corners, so the bar pops and settles with its plate.
  tr::SceneObject& tick = AddUi(w, back, "TimerTick", {0, 0}, {0, 0}, {0, 0});
  auto* tr = tick.GetComponent<tr::UiRect>();
  tr->anchorMin = {kTroughX / kPlateW, 1 - (kTroughY + kTroughH) / kPlateH};
  tr->anchorMax = {(kTroughX + kTroughW) / kPlateW, 1 - kTroughY / kPlateH};
  auto& ti = Image(tick, "minigame_timer_fill");
  ti.filled = true;
  mm.timerTick = ti.RefTo(&ti);

  AddPauseButton(w, canvas, {1, 1}, {-72, -60});
  StartMinigameMusic();
}

}  // namespace scenes
