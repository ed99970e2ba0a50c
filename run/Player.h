#pragma once
// The hero: gravity, the floating jump, the double jump and the jump help window, landing, the
// shadow, blinking while invulnerable, the gold state, and what happens when he touches things.
#include <string>
#include <string_view>

#include "game/HeroView.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Physics.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"

class Obstacle;

class Player : public HeroView {
 public:
  // Fields in declaration order. Other run behaviours read and write many of them, so all are
  // reachable; the scene designer sets inviFrames, jumpHelp, onGround, shooting and the
  // references, templates and sounds from `shadow` on.
  float yspeed = 0;            // units per sixtieth of a second, up is positive
  float ystart = 0;            // ground height, taken at first activation
  float inviFrames = 0;        // sixtieths of a second of invulnerability left
  bool invincibility = false;  // the gold state
  float finalspd = 0;          // run-off speed after the level ends
  int bounceCombo = 0;         // points of the next stomp (0 counts as 1)
  int bounceTimes = 0;         // stomps since the last landing
  int clickTimes = 0;          // presses in the current quick series
  int clickTimer = 0;          // frames left to continue the series
  float jumpSpeed = 0.06f;
  float floatTimer = 30;  // sixtieths of a second of hover left in this jump
  bool jumpHeld = false;
  bool doubleJump = true;
  bool jumpHelp = false;
  bool onGround = true;
  bool shooting = false;
  tr::Ref<tr::SpriteAnimator> animator;
  tr::Ref<tr::SpriteRenderer> sr;
  tr::Ref<tr::SceneObject> shadow;   // scene
  tr::TemplateRef beamPrefab;        // scene
  tr::TemplateRef prefabDustEffect;  // scene
  tr::TemplateRef prefabSparkle;     // scene
  tr::TemplateRef prefabDead;        // scene
  tr::TemplateRef prefabJump;        // scene
  tr::TemplateRef prefabHit;         // scene
  tr::SoundClip sndJump;             // scene
  tr::SoundClip sndJump2;            // scene
  tr::SoundClip sndLanding;          // scene
  tr::SoundClip sndBeam;             // scene
  tr::SoundClip sndBeamLoad;         // scene
  tr::SoundClip sndHurt;             // scene
  tr::SoundClip sndGameOver;         // scene
  tr::SoundClip sndWin;              // scene

  void OnStart() override;
  void OnFrame() override;
  void OnContact(tr::Collider& other) override;

  // Jump button down / up (bound to the HUD's jump button).
  void JumpPressed();
  void JumpReleased();
  tr::Sequence JumpHelpTimer();
  // Plays `what`, or its gold twin in the gold state; never interrupts the shooting pose.
  void PlayAnim(const std::string& what);
  // Swaps the current state for its gold twin (or back) at the same point of its motion.
  void SwitchAnimGold(bool toGold);
  // The continue after game over.
  void Respawn() override;
  void Leave() override;
  // Level complete: run off to the right at the street's last speed.
  void LevelEnd() override;
  // Beam button down (bound to the HUD's beam button): the charging pose starts, unless the beam
  // is recharging, a shot is already being prepared, or a recent hurt still protects him (the
  // gold state fires regardless). A refused press makes no sound.
  void Beam();
  // Ends the charging pose; called as the shot leaves.
  void ShootingOver();

  TR_REFLECT(Player,
             TR_FIELDS(yspeed, ystart, inviFrames, invincibility, finalspd, bounceCombo, bounceTimes, clickTimes, clickTimer,
                       jumpSpeed, floatTimer, jumpHeld, doubleJump, jumpHelp, onGround, shooting, animator, sr, shadow,
                       beamPrefab, prefabDustEffect, prefabSparkle, prefabDead, prefabJump, prefabHit, sndJump, sndJump2,
                       sndLanding, sndBeam, sndBeamLoad, sndHurt, sndGameOver, sndWin),
             TR_OPS(JumpPressed, JumpReleased, Respawn, LevelEnd, Beam, ShootingOver, (SwitchAnimGold, SwitchAnimGold(true))));

 private:
  void MoveTo(float x, float y);
  void Stomp(Obstacle& obstacle);
  void Hurt(Obstacle* obstacle);
  tr::SceneObject* Spawn(const tr::TemplateRef& prefab, float x, float y);
};
