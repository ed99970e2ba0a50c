#include "hud/Statdrawer.h"

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "game/AdView.h"
#include "game/BossView.h"
#include "game/Highscore.h"
#include "game/LeaderboardView.h"
#include "game/Master.h"
#include "game/RunProof.h"
#include "platform/ColorUtil.h"
#include "platform/Device.h"
#include "platform/Saturating.h"

namespace {
constexpr float kBeamBarHeight = 33;
constexpr float kBonusHeight = 64;  // the badge eases towards this anchored height
constexpr float kBonusEase = 0.1f;  // share of the remaining distance, per frame
constexpr int kBossFlashes = 4;
// Red climbs from 0 to 1 in about a third of a second, so one flash up and down takes about two
// thirds.
constexpr float kBossFlashRate = 3;  // red per second of frame time
constexpr const char* kFinalScoreHead = "<color=#ffd800>FINAL SCORE: </color>";

constexpr float kFadeTop = 0.5f;  // the darkening stops at half
constexpr float kFadeStep = 0.01f;
constexpr float kFadeWait = 0.01f;  // seconds per step
constexpr float kOfferDelay = 0.5f;
constexpr float kHeadlineDelay = 0.5f;
constexpr float kFirstLineDelay = 0.75f;
constexpr float kLineDelay = 0.5f;
constexpr float kHeadlineShake = 0.04f;
constexpr float kLineShake = 0.02f;
constexpr int kVerdictPitch = 5;
constexpr float kBannerHold = 0.05f;            // seconds per banner colour
constexpr std::size_t kSteadyBannerColour = 1;  // the yellow

constexpr std::array<tr::Color, 6> kBannerCycle{{
    {1, 0, 0, 1},
    {1, 235.0f / 255.0f, 4.0f / 255.0f, 1},
    {0, 1, 0, 1},
    {0, 1, 1, 1},
    {0, 0, 1, 1},
    {1, 0, 1, 1},
}};

// Switches the whole object that carries the component, not just the component. An unset reference
// is skipped.
template <class T>
void Show(const tr::Ref<T>& element, bool on) {
  if (element) element->Obj().SetActive(on);
}

void Show(const tr::Ref<tr::SceneObject>& screen, bool on) {
  if (screen) screen->SetActive(on);
}

// Letters a to z as capitals; everything else as it is.
std::string UpperCase(std::string s) {
  // Works byte by byte on ASCII letters only, so the bytes of a multi-byte UTF-8 character pass
  // through unchanged.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string Coloured(const std::string& hex, int value) { return "<color=#" + hex + ">" + std::to_string(value) + "</color>"; }

// One line of the final statistics.
struct BonusLine {
  tr::Ref<tr::UiText> Statdrawer::*element;
  const char* head;
  int RunState::*value;
  // Points per counted unit, multiplied in 64 bits: 12 items at 10 add 120 to the score.
  int perUnit;
  int pitch;
};

constexpr std::array<BonusLine, 4> kBonusLines{{
    {&Statdrawer::gameoverItems, "ITEMS COLLECTED: <color=#", &RunState::items, 10, 1},
    {&Statdrawer::gameoverEnemies, "BOGIES DEFEATED: <color=#", &RunState::enemiesDefeated, 10, 2},
    {&Statdrawer::gameoverCombo, "LONGEST COMBO: <color=#", &RunState::bestCombo, 100, 3},
    {&Statdrawer::gameoverLevel, "LEVEL REACHED: <color=#", &RunState::stage, 100, 4},
}};
}  // namespace

void Statdrawer::OnStart() {
  // Only the button: the bar's look at level start is the scene's (it sits with the button).
  Show(buttonForBeam, Master::instance && Master::instance->run.beamUnlocked);
  if (hpAnimator) hpAnimator->Play(kAnimHurt, 1);
  if (Master::instance && Master::instance->run.boss) StartSequence("BossIntro", BossIntro());
}

tr::Sequence Statdrawer::BossIntro() {
  Show(bossPrompt, true);
  for (int i = 0; i < kBossFlashes; ++i) {
    // Green and blue keep the scene's values; the red may overshoot by one frame's step.
    while (bossPrompt && bossPrompt->color.r < 1) {
      tr::Color& c = bossPrompt->color;
      c = {c.r + kBossFlashRate * GetWorld().DeltaTime(), c.g, c.b, 1};
      co_await tr::NextFrame();
    }
    // The prompt is tested again after each wait because it may be gone by then; without it both
    // loops fall through at once.
    while (bossPrompt && bossPrompt->color.r > 0) {
      tr::Color& c = bossPrompt->color;
      c = {c.r - kBossFlashRate * GetWorld().DeltaTime(), c.g, c.b, 1};
      co_await tr::NextFrame();
    }
  }
  Show(bossPrompt, false);
  Show(bossHpBar, true);
  if (bossItself) bossItself->Activate();
}

void Statdrawer::OnFrame() {
  Master* m = Master::instance.get();
  if (m) ShowGameState(*m);
  // Every frame, offer up or not, so the button is live as soon as a video is.
  if (gameoverAdButton) gameoverAdButton->interactable = AdView::current && AdView::current->RewardedAdIsReady();
}

void Statdrawer::ShowGameState(const Master& m) {
  const std::string hex = tr::ColorToHex(m.scoreColorDefault);
  if (textScore) textScore->text = "SCORE: " + Coloured(hex, m.run.score);
  if (textLevel) textLevel->text = "LEVEL: " + Coloured(hex, m.run.stage);
  if (imageHealth && m.run.hp >= 0 && static_cast<size_t>(m.run.hp) < hpSprites.size())
    imageHealth->sprite = hpSprites[static_cast<size_t>(m.run.hp)];
  if (beamBar)
    if (auto* r = beamBar->Obj().GetComponent<tr::UiRect>())
      r->sizeDelta = {r->sizeDelta.x, kBeamBarHeight - kBeamBarHeight * m.run.beamCooldown};
  if (over && gameoverFinalScore) gameoverFinalScore->text = kFinalScoreHead + Coloured(hex, m.run.score);
  if (m.run.bonus && bonus) {
    Show(bonus, true);
    const float y = bonus->anchoredPosition.y;
    bonus->anchoredPosition = {0, y + (kBonusHeight - y) * kBonusEase};
  }
}

void Statdrawer::PlayHpAnim(int which) {
  if (!hpAnimator) return;
  if (which == 0)
    hpAnimator->Play(kAnimHurt, 0);
  else if (which == 1)
    hpAnimator->Play(kAnimHealed, 0);
}

void Statdrawer::HideRunControls() {
  Show(beamBar, false);
  Show(buttonForBeam, false);
  Show(buttonForJump, false);
}

void Statdrawer::GameOver(bool forReal) {
  over = true;
  // A continue still fading out would undo every step of the new darkening, and never end.
  StopSequence("RespawnFading");
  StartSequence("GameOverFading", GameOverFading());
  if (forReal)
    StartSequence("GameOverSequence", GameOverSequence());
  else
    StartSequence("AdSequence", AdSequence());
}

void Statdrawer::Respawn() {
  over = false;
  // The same tug of war the other way round: a continue granted before the screen was dark.
  StopSequence("GameOverFading");
  StartSequence("RespawnFading", RespawnFading());
  if (Master::instance && Master::instance->run.beamUnlocked) {
    Show(beamBar, true);
    Show(buttonForBeam, true);
  }
  Show(buttonForJump, true);
  Show(gameoverAdScreen, false);
  Show(gameoverButtonOk, false);
}

tr::Sequence Statdrawer::GameOverFading() {
  Show(gameoverFade, true);
  // Works from the current alpha, so it picks up smoothly where a stopped RespawnFading left off.
  // From 0 it takes about 50 steps; at half or darker it ends at once.
  while (gameoverFade && gameoverFade->color.a < kFadeTop) {
    gameoverFade->color.a += kFadeStep;
    co_await tr::Wait(kFadeWait);
  }
}

tr::Sequence Statdrawer::RespawnFading() {
  while (gameoverFade && gameoverFade->color.a > 0) {
    gameoverFade->color.a -= kFadeStep;
    co_await tr::Wait(kFadeWait);
  }
  Show(gameoverFade, false);
}

tr::Sequence Statdrawer::AdSequence() {
  HideRunControls();
  co_await tr::Wait(kOfferDelay);
  Show(gameoverAdScreen, true);
  Show(gameoverButtonOk, true);
}

tr::Sequence Statdrawer::GameOverSequence() {
  Show(textScore, false);
  Show(textLevel, false);
  Show(imageHealth, false);
  HideRunControls();
  Show(bossHpBar, false);
  Show(gameoverAdScreen, false);
  Show(gameoverButtonOk, false);
  co_await tr::Wait(kHeadlineDelay);

  Show(gameoverPrompt, true);
  if (Master::instance) Master::instance->ShakeCam(kHeadlineShake);
  Show(gameoverFinalScore, true);
  if (Master::instance) Master::instance->sound.PlaySound(sndGameOverSmall);
  co_await tr::Wait(kFirstLineDelay);

  for (const BonusLine& line : kBonusLines) {
    const tr::Ref<tr::UiText>& element = this->*line.element;
    Show(element, true);
    if (Master* m = Master::instance.get()) {
      m->ShakeCam(kLineShake);
      const int value = m->run.*line.value;
      if (element) element->text = line.head + tr::ColorToHex(m->scoreColorDefault) + ">" + std::to_string(value) + "</color>";
      // A wrapped total would turn a huge score negative and corrupt the stored best.
      m->run.score = tr::SaturatingAdd(m->run.score, static_cast<std::int64_t>(value) * line.perUnit);
      m->sound.PlaySoundStomp(line.pitch);
    }
    co_await tr::Wait(kLineDelay);
  }
  if (Master::instance && game::RunProof::current) game::RunProof::current->GameEnds(Master::instance->run.score);

  if (Master* m = Master::instance.get()) {
    if (!m->title.oldVersion) {
      // An assisted game has a best of its own and is never offered to the top lists; its
      // statistics say so.
      const bool assisted = m->options.AssistedGame();
      canSubmit = !assisted;
      Show(gameoverAssisted, assisted);
      const int best = assisted ? m->options.prefsAssistedBest : m->options.prefsPreviousScore;
      if (m->run.score > best) {
        m->sound.PlaySound(sndHighscore);
        StartSequence("NewHighscore", NewHighscore());
      } else {
        m->sound.PlaySoundStomp(kVerdictPitch);
      }
      tr::Settings& prefs = GetWorld().settings;
      (void)prefs.RaiseInt(assisted ? Options::kPrefBestAssisted : Options::kPrefBest, m->run.score);
    } else {
      m->sound.PlaySoundStomp(kVerdictPitch);
    }
  }
  Show(gameoverButtonOk, true);
}

tr::Sequence Statdrawer::NewHighscore() {
  Show(gameoverNewHighscore, true);
  for (size_t i = 0;; i = (i + 1) % kBannerCycle.size()) {
    // With fewer flashes the banner holds one colour instead of strobing; the cycle's timing stays.
    const bool steady = Options::Live() && Options::Live()->FewerFlashes();
    if (gameoverNewHighscore) gameoverNewHighscore->color = kBannerCycle[steady ? kSteadyBannerColour : i];
    co_await tr::Wait(kBannerHold);
  }
}

void Statdrawer::ButtonAdButton() {
  if (AdView::current) AdView::current->ShowAdRewarded();
}

// One button serves three situations, told apart by state: with the offer up it declines, with no
// submission allowed it restarts, and otherwise it swaps the statistics for the name entry.
void Statdrawer::ButtonOk() {
  if (gameoverAdScreen && gameoverAdScreen->ActiveSelf()) {
    Show(gameoverButtonOk, false);
    Show(gameoverAdScreen, false);
    StartSequence("GameOverSequence", GameOverSequence());
  } else if (!canSubmit) {
    if (Master::instance) Master::instance->Restart();
  } else {
    // The final score line is not among those hidden, so it stays up beside the name entry.
    Show(gameoverPrompt, false);
    Show(gameoverItems, false);
    Show(gameoverEnemies, false);
    Show(gameoverCombo, false);
    Show(gameoverLevel, false);
    Show(gameoverButtonOk, false);
    Show(gameoverNewHighscore, false);
    Show(submitscreenPrompt, true);
    Show(submitscreenInput, true);
    // Typing goes straight into the name.
    if (submitscreenInput) submitscreenInput->focused = true;
    Show(gameoverButtonNah, true);
  }
}

void Statdrawer::ButtonFinalSubmit() {
  if (submitted) return;
  if (!submitscreenInput || submitscreenInput->text.empty()) return;
  submitted = true;
  Show(submitIcon, true);
  if (submitIcon) submitIcon->Play(kAnimWait, 0);
  submitscreenInput->interactable = false;
  if (submitscreenButton) submitscreenButton->interactable = false;

  Highscore h;
  h.id = GetWorld().device.deviceId;
  h.name = UpperCase(submitscreenInput->text);
  h.score = Master::instance ? Master::instance->run.score : 0;
  if (!LeaderboardView::current) {
    tr::Log::Error("No leaderboard in this game: the score was not sent.");
    HighscoreSubmitted(std::nullopt);
    return;
  }
  // The HUD may be gone when the reply comes (the player left); the weak handle drops it then.
  LeaderboardView::current->PushHighscore(h, [self = RefTo(this)](const std::optional<LambdaResponse>& reply) {
    if (self) self->HighscoreSubmitted(reply);
  });
}

void Statdrawer::HighscoreSubmitted(const std::optional<LambdaResponse>& reply) {
  if (reply && reply->succeed) {
    if (submitIcon) submitIcon->Play(kAnimOk, 0);
    return;
  }
  if (submitIcon) submitIcon->Play(kAnimBad, 0);
  // The message may be any JSON value, so a non-string is dumped as text. The replace handler
  // substitutes invalid UTF-8, where the default one would throw.
  if (reply && !reply->message.is_null())
    tr::Log::Info(reply->message.is_string() ? reply->MessageText()
                                             : reply->message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Statdrawer::ButtonNah() {
  if (Master::instance) Master::instance->Restart();
}
