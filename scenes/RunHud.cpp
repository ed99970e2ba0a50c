// The run's HUD on "Canvas" / "Statdrawer": score, level, health, bonus, the hold buttons, the
// beam gauge and the (hidden) boss warning.
#include "game/Master.h"
#include "hud/Statdrawer.h"
#include "hud/UiImageAnimator.h"
#include "run/Player.h"
#include "scenes/Content.h"
#include "scenes/RunParts.h"
#include "scenes/Scenes.h"

namespace scenes::run {

namespace {
constexpr float kArtPx = 4;  // canvas units per HUD art pixel, matching the world's pixel size
constexpr float kButtonArt = 28;
constexpr float kButtonScale = 6;
constexpr float kMargin = 28;
constexpr float kBeamGaugeStretch = 4;  // the gauge is 33 units at full charge, drawn 4x taller

tr::UiImage& Image(tr::SceneObject& o, const char* piece) {
  auto& img = o.AddComponent<tr::UiImage>();
  img.sprite = SpriteFor(piece);
  return img;
}

tr::UiText& Text(tr::SceneObject& o, float fontPixel, tr::Color c = {1, 1, 1, 1}) {
  auto& t = o.AddComponent<tr::UiText>();
  t.fontPixel = fontPixel;
  t.color = c;
  return t;
}

Player* Hero() { return Master::instance && Master::instance->currentPlayer ? Master::instance->currentPlayer.get() : nullptr; }
}  // namespace

void BuildHud(tr::World& w) {
  tr::SceneObject& canvas = AddCanvas(w);
  tr::SceneObject& root = AddUi(w, canvas, "Statdrawer", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  root.GetComponent<tr::UiRect>()->anchorMin = {0, 0};
  root.GetComponent<tr::UiRect>()->anchorMax = {1, 1};
  root.GetComponent<tr::UiRect>()->sizeDelta = {0, 0};
  auto& sd = root.AddComponent<Statdrawer>();

  tr::SceneObject& score = AddUi(w, root, "TextScore", {0, 1}, {kMargin, -kMargin}, {700, 40}, {0, 1});
  auto& ts = Text(score, 5);
  ts.align = tr::draw::Align::Left;
  sd.textScore = ts.RefTo(&ts);
  tr::SceneObject& level = AddUi(w, root, "TextLevel", {0, 1}, {kMargin, -kMargin - 52}, {700, 32}, {0, 1});
  auto& tl = Text(level, 4);
  tl.align = tr::draw::Align::Left;
  sd.textLevel = tl.RefTo(&tl);

  tr::SceneObject& hp = AddUi(w, root, "ImageHealth", {1, 1}, {-kMargin, -kMargin}, {68 * kArtPx, 11 * kArtPx}, {1, 1});
  auto& hpi = Image(hp, "hud_hp_6");
  sd.imageHealth = hpi.RefTo(&hpi);
  for (int i = 0; i <= 6; ++i) sd.hpSprites.push_back(SpriteFor("hud_hp_" + std::to_string(i)));
  tr::SceneObject& flash = AddUi(w, hp, "HealthFlash", {0.5f, 0.5f}, {0, 0}, {68 * kArtPx, 11 * kArtPx});
  flash.AddComponent<tr::UiImage>();
  auto& fa = flash.AddComponent<UiImageAnimator>();
  for (const char* s : {Statdrawer::kAnimHurt, Statdrawer::kAnimHealed})
    if (auto st = AnimFor(s)) fa.states.push_back(st);
  sd.hpAnimator = fa.RefTo(&fa);

  tr::SceneObject& bonus = AddUi(w, root, "Bonus", {1, 1}, {-kMargin, -kMargin - 60}, {38 * kArtPx, 14 * kArtPx}, {1, 1});
  Image(bonus, "hud_bonus");
  bonus.SetActive(false);
  sd.bonus = bonus.GetComponent<tr::UiRect>()->RefTo(bonus.GetComponent<tr::UiRect>());

  tr::SceneObject& jump = AddUi(w, root, "ButtonJump", {1, 0}, {-kMargin * 2, kMargin * 2}, {kButtonArt * kButtonScale, kButtonArt * kButtonScale}, {1, 0});
  auto& ji = Image(jump, "hud_button_jump");
  auto& jb = jump.AddComponent<tr::UiButton>();
  jb.pressedSprite = SpriteFor("hud_button_jump_down");
  jb.onPress = [] {
    if (Player* p = Hero()) p->JumpPressed();
  };
  jb.onRelease = [] {
    if (Player* p = Hero()) p->JumpReleased();
  };
  sd.buttonForJump = ji.RefTo(&ji);

  tr::SceneObject& beam = AddUi(w, root, "ButtonBeam", {0, 0}, {kMargin * 2, kMargin * 2}, {kButtonArt * kButtonScale, kButtonArt * kButtonScale}, {0, 0});
  auto& bi = Image(beam, "hud_button_beam");
  auto& bb = beam.AddComponent<tr::UiButton>();
  bb.pressedSprite = SpriteFor("hud_button_beam_down");
  bb.onPress = [] {
    if (Player* p = Hero()) p->CallOperation("Beam");
  };
  sd.buttonForBeam = bi.RefTo(&bi);

  tr::SceneObject& gauge = AddUi(w, root, "BeamBar", {0, 0}, {kMargin * 2 + kButtonArt * kButtonScale + 16, kMargin * 2 + 8}, {24, 33}, {0, 0});
  gauge.localScale = {1, kBeamGaugeStretch, 1};
  auto& gi = Image(gauge, "white");
  gi.color = {0.45f, 0.95f, 1.0f, 1};
  sd.beamBar = gi.RefTo(&gi);

  tr::SceneObject& warn = AddUi(w, root, "BossPrompt", {0.5f, 0.62f}, {0, 0}, {900, 64});
  auto& wt = Text(warn, 8, {1, 0.35f, 0.3f, 1});
  wt.text = "WARNING!";
  warn.SetActive(false);
  sd.bossPrompt = wt.RefTo(&wt);
  tr::SceneObject& bossBar = AddUi(w, root, "BossHpBar", {0.5f, 1}, {-176, -kMargin - 20}, {88 * kArtPx, 4 * kArtPx}, {0, 1});
  auto& bhi = Image(bossBar, "hud_bossbar_fill");
  bhi.filled = true;
  bossBar.SetActive(false);
  sd.bossHpBar = bhi.RefTo(&bhi);

  sd.sndHighscore = SoundFor("highscore");
  sd.sndGameOverSmall = SoundFor("gameover_small");
}

}  // namespace scenes::run
