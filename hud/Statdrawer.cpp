#include "hud/Statdrawer.h"

#include <string>

#include "game/Master.h"
#include "platform/ColorUtil.h"
#include "platform/Reflect.h"

namespace {
constexpr float kBeamBarHeight = 33;
constexpr float kBonusHeight = 64;    // the badge eases towards this anchored height
constexpr float kBonusEase = 0.1f;    // share of the remaining distance, per frame
constexpr const char* kFinalScoreHead = "<color=#ffd800>FINAL SCORE: </color>";

template <class T>
void Show(const tr::Ref<T>& element, bool on) {
  if (element) element->Obj().SetActive(on);
}

template <class T>
std::string NameOf(const tr::Ref<T>& r) {
  return r ? r->Obj().name : std::string();
}

std::string Coloured(const std::string& hex, int value) {
  return "<color=#" + hex + ">" + std::to_string(value) + "</color>";
}
}  // namespace

void Statdrawer::OnStart() {
  const bool beam = Master::instance && Master::instance->beamUnlocked;
  // The bar is never set by the rules at start-up; it belongs with the button everywhere else.
  Show(buttonForBeam, beam);
  Show(beamBar, beam);
  if (hpAnimator) hpAnimator->Play(kAnimHurt, 1);
  // On a boss level the boss introduction starts here; it arrives with the boss.
}

void Statdrawer::OnFrame() {
  Master* m = Master::instance.get();
  if (!m) return;
  const std::string hex = tr::ColorToHex(m->scoreColorDefault);
  if (textScore) textScore->text = "SCORE: " + Coloured(hex, m->score);
  if (textLevel) textLevel->text = "LEVEL: " + Coloured(hex, m->stage);
  if (imageHealth && m->hp >= 0 && static_cast<size_t>(m->hp) < hpSprites.size())
    imageHealth->sprite = hpSprites[static_cast<size_t>(m->hp)];
  if (beamBar)
    if (auto* r = beamBar->Obj().GetComponent<tr::UiRect>())
      r->sizeDelta = {r->sizeDelta.x, kBeamBarHeight - kBeamBarHeight * m->beamCooldown};
  if (over && gameoverFinalScore) gameoverFinalScore->text = kFinalScoreHead + Coloured(hex, m->score);
  if (m->bonus && bonus) {
    Show(bonus, true);
    const float y = bonus->anchoredPosition.y;
    bonus->anchoredPosition = {0, y + (kBonusHeight - y) * kBonusEase};
  }
}

void Statdrawer::PlayHpAnim(int which) {
  if (!hpAnimator) return;
  if (which == 0) hpAnimator->Play(kAnimHurt, 0);
  else if (which == 1) hpAnimator->Play(kAnimHealed, 0);
}

void Statdrawer::ShowRunControls(bool on) {
  const bool beam = on && Master::instance && Master::instance->beamUnlocked;
  Show(beamBar, beam);
  Show(buttonForBeam, beam);
  Show(buttonForJump, on);
}

void Statdrawer::GameOver(bool /*forReal*/) {
  // Placeholder until the game-over screens land: no fading, offer or statistics yet.
  over = true;
  ShowRunControls(false);
}

void Statdrawer::Respawn() {
  // Placeholder until the game-over screens land: no fading back yet.
  over = false;
  ShowRunControls(true);
}

void Statdrawer::Reflect(tr::FieldVisitor& v) {
  v.Label("textScore", NameOf(textScore));
  v.Label("textLevel", NameOf(textLevel));
  v.Label("imageHealth", NameOf(imageHealth));
  std::string sprites;
  for (const tr::SpriteRef& s : hpSprites) {
    if (!sprites.empty()) sprites += ',';
    if (s) sprites += s->name;
  }
  v.Label("hpSprites", sprites);
  v.Label("hpAnimator", NameOf(hpAnimator));
  v.Label("bonus", NameOf(bonus));
  v.Label("buttonForJump", NameOf(buttonForJump));
  v.Label("buttonForBeam", NameOf(buttonForBeam));
  v.Label("beamBar", NameOf(beamBar));
  v.Label("bossItself", NameOf(bossItself));
  v.Label("bossHpBar", NameOf(bossHpBar));
  v.Label("bossPrompt", NameOf(bossPrompt));
  v.Label("gameoverAdScreen", gameoverAdScreen ? gameoverAdScreen->name : std::string());
  v.Label("gameoverAdButton", NameOf(gameoverAdButton));
  v.Label("gameoverFade", NameOf(gameoverFade));
  v.Label("gameoverPrompt", NameOf(gameoverPrompt));
  v.Label("gameoverItems", NameOf(gameoverItems));
  v.Label("gameoverEnemies", NameOf(gameoverEnemies));
  v.Label("gameoverCombo", NameOf(gameoverCombo));
  v.Label("gameoverLevel", NameOf(gameoverLevel));
  v.Label("gameoverFinalScore", NameOf(gameoverFinalScore));
  v.Label("gameoverNewHighscore", NameOf(gameoverNewHighscore));
  v.Label("gameoverButtonOk", NameOf(gameoverButtonOk));
  v.Label("gameoverButtonNah", NameOf(gameoverButtonNah));
  v.Label("submitscreenPrompt", NameOf(submitscreenPrompt));
  v.Label("submitscreenInput", NameOf(submitscreenInput));
  v.Label("submitIcon", NameOf(submitIcon));
  v.Label("sndHighscore", sndHighscore ? sndHighscore->name : std::string());
  v.Label("sndGameOverSmall", sndGameOverSmall ? sndGameOverSmall->name : std::string());
  TR_FIELD(v, over);
  TR_FIELD(v, submitted);
  TR_FIELD(v, canSubmit);
}
