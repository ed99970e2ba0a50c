#pragma once
// The boss of every tenth level. Asleep (inactive) until the HUD's warning ends and Activate
// wakes it; it then walks in from the right while its health bar fills, stops at x = 1.2 and
// fires bouncing cannonballs in a fixed rhythm. Only the hero's beam hurts it; its health is
// Master.bossHp. When that is gone it bursts in a chain of explosions, falls apart into five
// pieces and ends the boss phase of the level.
#include <string>
#include <string_view>
#include <vector>

#include "game/BossView.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "run/BeamTarget.h"

class Boss : public BossView, public BeamTarget {
 public:
  // Fields in declaration order; move, roared, dead and animator are the code's own.
  bool move = false;                 // walking in
  bool roared = false;               // the entrance roar has been played
  bool dead = false;                 // beaten: hits only make the sound
  tr::Ref<tr::SceneObject> body;     // scene: where charge particles and the death burst come from
  tr::TemplateRef prefabParticle;    // scene: an Effect
  tr::TemplateRef prefabDead;        // scene: a BossDead with the sprite it shows
  tr::TemplateRef prefabCannonball;  // scene: a Cannonball on its root or a child
  tr::TemplateRef prefabExplo;       // scene: one explosion of the death chain
  tr::Ref<tr::UiImage> hpBar;        // scene: the fill inside the HUD's bar frame
  tr::SoundClip sndHurt;             // scene: a hit, and each explosion of the chain
  tr::SoundClip sndExplo;            // scene: the final blast
  tr::SoundClip sndRoar;             // scene
  tr::SoundClip sndLoad;             // scene: a charge begins
  tr::SoundClip sndShoot;            // scene: a ball leaves
  tr::SoundClip sndStep;             // scene: a footstep
  tr::SpriteRef spriteBody;          // scene: the falling pieces
  tr::SpriteRef spriteArm;           // scene
  tr::SpriteRef spriteLeg;           // scene
  tr::Ref<tr::SpriteAnimator> animator;
  // The kind of the ball being charged (0 low, 1 middle, 2 high bounce; -1 between charges). It is
  // picked as the charge begins, so the charge can show which ball is coming.
  int nextBall = -1;
  // scene: the charge pose, a copy of the coming ball's picture in the cannon's mouth that grows
  // over the charge (hidden between charges); and, per kind, the ball's look (its animation state)
  // and the tint of the charge particles.
  tr::Ref<tr::SpriteAnimator> chargeBall;
  std::vector<std::string> ballStates;
  std::vector<tr::Color> ballTints;

  // Shows the boss's object and starts the entrance. Called once, by the HUD's warning.
  void Activate() override;
  // One beam hit: always the sound; damage only while fighting (not walking in, not beaten).
  void GetHurt() override;
  // A footstep, from the walking animations' events.
  void StepSound();

  // Start-up: takes its own animator and starts walking.
  void OnStart() override;
  // The animation keeps pace with the street; the entrance; the bar follows Master.bossHp.
  void OnFrame() override;

  // A second of calm, then charge (half a second of particles), fire, two seconds' rest, for as
  // long as the boss has health when a cycle begins.
  tr::Sequence AttackPattern();
  // Thirty explosions a tenth of a second apart, the final blast and its points, the end of the
  // boss phase, a burst and the five falling pieces; the boss's object is hidden.
  tr::Sequence Death();

  // The damage of one hit at `stage`: 0.16 - 0.001 x the stage held to 10..100.
  [[nodiscard]] static float Damage(int stage);

  TR_REFLECT(Boss,
             TR_FIELDS(move, roared, dead, body, prefabParticle, prefabDead, prefabCannonball, prefabExplo, hpBar, sndHurt,
                       sndExplo, sndRoar, sndLoad, sndShoot, sndStep, spriteBody, spriteArm, spriteLeg, animator, nextBall,
                       chargeBall),
             TR_OPS(Activate, GetHurt, StepSound));

 private:
  void Particle(float x, float y, float xs, float ys);
  void ShowCharge(float progress);
  void Piece(float x, float y, float yspeed, const tr::SpriteRef& sprite);
};
