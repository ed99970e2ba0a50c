#pragma once
// The run scene's HUD, on the object named names::kStatdrawer: score and level lines, the health
// picture and its flashes, the beam button and charge bar, the bonus badge. It also carries the
// boss warning and the game-over, continue and high-score screens, which it shows when needed.
// It only reads the game state that Master keeps.
#include <optional>
#include <string_view>
#include <vector>

#include "game/HudView.h"
#include "game/LambdaResponse.h"
#include "hud/UiImageAnimator.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"

class BossView;
class Master;

class Statdrawer : public HudView {
 public:
  // ---- set in the scene; the code never assigns them ----
  tr::Ref<tr::UiText> textScore;
  tr::Ref<tr::UiText> textLevel;
  tr::Ref<tr::UiImage> imageHealth;
  std::vector<tr::SpriteRef> hpSprites;  // one per health value 0..6, indexed by Master.hp
  tr::Ref<UiImageAnimator> hpAnimator;   // the flash image over the health picture
  tr::Ref<tr::UiRect> bonus;             // the badge; starts hidden
  tr::Ref<tr::UiImage> buttonForJump;
  tr::Ref<tr::UiImage> buttonForBeam;
  tr::Ref<tr::UiImage> beamBar;    // its UiRect height shows the charge
  tr::Ref<BossView> bossItself;    // the scene's boss, on an inactive object
  tr::Ref<tr::UiImage> bossHpBar;  // starts hidden
  tr::Ref<tr::UiText> bossPrompt;  // starts hidden
  tr::Ref<tr::SceneObject> gameoverAdScreen;
  tr::Ref<tr::UiButton> gameoverAdButton;
  tr::Ref<tr::UiImage> gameoverFade;
  tr::Ref<tr::UiText> gameoverPrompt;
  tr::Ref<tr::UiText> gameoverItems;
  tr::Ref<tr::UiText> gameoverEnemies;
  tr::Ref<tr::UiText> gameoverCombo;
  tr::Ref<tr::UiText> gameoverLevel;
  tr::Ref<tr::UiText> gameoverFinalScore;
  tr::Ref<tr::UiText> gameoverNewHighscore;
  tr::Ref<tr::UiText> gameoverAssisted;  // scene: the statistics' mark of an assisted game (hidden)
  tr::Ref<tr::UiButton> gameoverButtonOk;
  tr::Ref<tr::UiButton> gameoverButtonNah;
  tr::Ref<tr::UiText> submitscreenPrompt;
  tr::Ref<tr::UiInput> submitscreenInput;
  tr::Ref<UiImageAnimator> submitIcon;       // starts hidden, in kAnimWait; kAnimOk, kAnimBad
  tr::Ref<tr::UiButton> submitscreenButton;  // the name entry's submit control
  tr::SoundClip sndHighscore;
  tr::SoundClip sndGameOverSmall;

  static constexpr const char* kAnimHurt = "Anim_hudhp1";
  static constexpr const char* kAnimHealed = "Anim_hudhp2";
  static constexpr const char* kAnimWait = "Anim_dbicon_wait";  // sent, no reply yet
  static constexpr const char* kAnimOk = "Anim_dbicon_ok";
  static constexpr const char* kAnimBad = "Anim_dbicon_bad";

  // Start-up: the beam button follows Master.beamUnlocked; the health flash starts finished.
  void OnStart() override;
  // Rebuilds the lines, the health picture, the beam bar and the bonus badge every frame, and
  // keeps the advertisement button live exactly while a rewarded video is ready.
  void OnFrame() override;

  // 0: the hurt flash, 1: the healed flash, from their start; anything else does nothing.
  void PlayHpAnim(int which) override;
  // The run has ended: darkens the screen, then offers the continue (forReal false) or shows
  // the final statistics (forReal true, the continue is spent or was refused by the ad).
  void GameOver(bool forReal) override;
  // Back to the run after a watched advertisement: the offer goes, the darkening fades out.
  void Respawn() override;

  // Click operations, bound in the scene to the buttons of the same names.
  void ButtonAdButton();  // the advertisement that buys the continue
  void ButtonOk();        // declines the offer; later leaves the statistics (title or name entry)
  void ButtonNah();       // back to the title
  // The name entry's submit: sends Master.score under the upper-cased name, once per scene, and
  // only with a name. The field and the control lock; the icon waits for the reply.
  void ButtonFinalSubmit();
  // The submission's reply: the success icon, or the failure icon (also for no reply at all),
  // with a refusal's message in the log. A reply after the HUD has gone is never delivered here.
  void HighscoreSubmitted(const std::optional<LambdaResponse>& reply);

  // The boss warning of a boss level: four flashes of its red, then the bar frame shows and the
  // boss wakes. Started by the start-up; runs once and ends by itself.
  tr::Sequence BossIntro();
  // The darkening, up to half and down to nothing, a step every 0.01 s.
  tr::Sequence GameOverFading();
  tr::Sequence RespawnFading();
  // The continue offer, half a second after the run stopped.
  tr::Sequence AdSequence();
  // The final statistics, their bonuses, the verdict against the personal best.
  tr::Sequence GameOverSequence();
  // The new-best banner cycling its colours until the scene goes.
  tr::Sequence NewHighscore();

  [[nodiscard]] bool Over() const { return over; }
  [[nodiscard]] bool CanSubmit() const { return canSubmit; }

  TR_REFLECT(Statdrawer,
             TR_FIELDS(textScore, textLevel, imageHealth, hpSprites, hpAnimator, bonus, buttonForJump, buttonForBeam, beamBar,
                       bossItself, bossHpBar, bossPrompt, gameoverAdScreen, gameoverAdButton, gameoverFade, gameoverPrompt,
                       gameoverItems, gameoverEnemies, gameoverCombo, gameoverLevel, gameoverFinalScore, gameoverNewHighscore,
                       gameoverButtonOk, gameoverButtonNah, submitscreenPrompt, submitscreenInput, submitIcon, submitscreenButton,
                       sndHighscore, sndGameOverSmall, over, submitted, canSubmit, gameoverAssisted),
             TR_OPS(ButtonAdButton, ButtonOk, ButtonNah, ButtonFinalSubmit, Respawn));

 private:
  void HideRunControls();
  void ShowGameState(const Master& m);

  bool over = false;
  bool submitted = false;
  bool canSubmit = false;
};
