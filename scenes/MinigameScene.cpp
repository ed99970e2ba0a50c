// "Scene_minigame": the minigame frame between levels. A sunburst backdrop, the title ribbon, the
// "READY?"/"GO!" burst and the timer; one object per minigame, all inactive until the frame picks
// one. Until the minigames are built, each is a placeholder that shows its title card.
#include <array>
#include <string>

#include "game/Master.h"
#include "minigames/MinigameMaster.h"
#include "minigames/MinigamePlaceholder.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {
constexpr float kArtPx = 4;          // canvas units per art pixel, as in the world
constexpr float kTimeLoss = 0.002f;  // per sixtieth of a second: 8 1/3 s of play
constexpr float kTimerRest = 4;      // the timer plate's resting scale, which its settling expects
constexpr float kRibbonTop = -16;
constexpr float kRibbonBodyH = 22;  // art pixels of the ribbon's front band, where the title sits
constexpr float kTitleFont = 5;
constexpr float kPromptFont = 8;
constexpr float kTimerY = 56;        // the timer plate's middle, above the bottom edge
constexpr float kCardY = 2.0f / 72;  // the title card's middle, two art pixels above the screen's
// The bar's trough inside the timer plate, in the plate's art pixels (see MinigameArt).
constexpr float kPlateW = 124, kPlateH = 12;
constexpr float kTroughX = 14, kTroughY = 3, kTroughW = 106, kTroughH = 6;

// The minigames in the rotation's order; their objects carry the names of the games to come.
constexpr std::array<const char*, 5> kGameObjects = {"MinigameFan", "MinigamePlaymusic", "MinigamePhone", "MinigameBras",
                                                     "MinigamePostcards"};

tr::Vec2 ArtSize(const char* piece) {
  const tr::SpriteRef s = SpriteFor(piece);
  return {static_cast<float>(s->image.w) * kArtPx, static_cast<float>(s->image.h) * kArtPx};
}

tr::UiImage& Image(tr::SceneObject& o, const char* piece) {
  auto& img = o.AddComponent<tr::UiImage>();
  img.sprite = SpriteFor(piece);
  return img;
}

tr::UiText& Text(tr::SceneObject& o, float fontPixel, tr::Color c) {
  auto& t = o.AddComponent<tr::UiText>();
  t.fontPixel = fontPixel;
  t.color = c;
  return t;
}

// The minigame tune takes over the master's music source; the frame fades it out at the end and
// the next run level puts its own music back.
void StartMinigameMusic() {
  if (!Master::instance || !Master::instance->asoMusic) return;
  tr::AudioSource& music = *Master::instance->asoMusic;
  music.Stop();
  music.clip = SoundFor("music_minigame");
  music.SetVolume(1);
  if (Master::instance->optionsMusic == 1) music.Play();
}
}  // namespace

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

  for (size_t i = 0; i < kGameObjects.size(); ++i) {
    tr::SceneObject& game = w.CreateObject(kGameObjects[i]);
    game.localPosition = {0, kCardY, 0};
    auto& r = game.AddComponent<tr::SpriteRenderer>();
    r.sprite = SpriteFor("minigame_title_" + std::to_string(i));
    game.AddComponent<MinigamePlaceholder>().minigameMaster = mm.RefTo(&mm);
    game.SetActive(false);
    mm.allMinigames.push_back(game.RefTo());
  }

  tr::SceneObject& canvas = AddCanvas(w);
  tr::SceneObject& ribbon =
      AddUi(w, canvas, "TitlePlate", {0.5f, 1}, {0, kRibbonTop}, ArtSize("minigame_title_plate"), {0.5f, 1});
  Image(ribbon, "minigame_title_plate");
  const tr::Vec2 ribbonSize = ArtSize("minigame_title_plate");
  tr::SceneObject& title = AddUi(w, ribbon, "Title", {0.5f, 1}, {0, 0}, {ribbonSize.x, kRibbonBodyH * kArtPx}, {0.5f, 1});
  auto& tt = Text(title, kTitleFont, {1, 1, 1, 1});
  mm.title = tt.RefTo(&tt);

  tr::SceneObject& prompt = AddUi(w, canvas, "Prompt", {0.5f, 0.5f}, {0, kCardY * 72 * kArtPx}, ArtSize("minigame_prompt_burst"));
  Image(prompt, "minigame_prompt_burst");
  auto& pt = Text(prompt, kPromptFont, {1, 1, 1, 1});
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
