/*
 * Runs the fight as a per-frame entrance followed by two sequences. OnFrame walks the boss in and
 * fills run.bossHp, then starts AttackPattern, which tests that health once per cycle. GetHurt
 * takes health off and, at zero, stops the attack and starts Death. The health lives in the
 * Master's run state, so the bar, the hits and the attack loop read one value, while nextBall ties
 * the charge pose, the particle tint and the launched ball together.
 */
#include "boss/Boss.h"

#include <algorithm>

#include "boss/BossDead.h"
#include "boss/Cannonball.h"
#include "game/Master.h"
#include "platform/Random.h"
#include "run/Effect.h"

namespace {
const char* const kWalk = "Anim_boss_walk";
const char* const kBack = "Anim_boss_back";

// The entrance.
constexpr float kStopAtX = 1.2f;
constexpr float kWalkSpeed = 0.6f;  // units per second; the bar fills as fast
constexpr float kAnimStreetGain = 20;

// The bar fill at full health, in its own units.
constexpr float kBarWidth = 181;
constexpr float kBarHeight = 9;

// The attack.
constexpr float kFirstPause = 1;
// Counted in frames, not time: half a second at 60 frames a second, a full second at 30.
constexpr int kChargeFrames = 30;
constexpr float kChargeFromX = -0.3f, kChargeFromY = -0.15f;
constexpr float kChargeXMin = -0.05f, kChargeXMax = -0.01f;
constexpr float kChargeYMin = -0.01f, kChargeYMax = 0.005f;
constexpr float kMuzzleX = -0.2f, kMuzzleY = -0.05f;
// Indexed by the ball's kind. Against the ball's gravity of 0.12 per second, 0.02 keeps it up for
// about a third of a second (2 x 0.02 / 0.12) and 0.06 for about one second.
constexpr float kLaunchSpeeds[] = {0.02f, 0.032f, 0.06f};
constexpr float kRest = 2;
constexpr float kChargeGrowFrom = 0.4f;  // the charge pose's first size, of the ball's

// The damage.
constexpr float kDamageBase = 0.16f;
constexpr float kDamagePerStage = 0.001f;
constexpr int kDamageStageLow = 10;
constexpr int kDamageStageHigh = 100;

// The death chain.
constexpr int kExplosions = 30;
constexpr float kExploGap = 0.1f;
constexpr int kFewerFlashesExploEvery = 3;
constexpr float kExploSpreadX = 0.5f;
constexpr float kExploRise = 1.3f;
constexpr int kExploPoints = 10;
constexpr int kBlastPoints = 100;
constexpr float kBlastPopupX = -0.5f, kBlastPopupY = 0.6f;
constexpr int kBurstParticles = 10;
constexpr float kBurstSpread = 0.1f;
constexpr float kBurstXMin = -0.075f, kBurstXMax = 0.05f;
constexpr float kBurstYMin = -0.05f, kBurstYMax = 0.05f;

// The sprite is a member pointer, so the table can be constexpr while the boss object supplies the
// pictures.
struct PieceSpec {
  float dx, dy, yspeed;
  tr::SpriteRef Boss::*sprite;
};
constexpr PieceSpec kPieces[] = {
    {0, 0.72f, 0.1f, &Boss::spriteBody},     {-0.4f, 0.686f, 0.05f, &Boss::spriteArm}, {0.4f, 0.686f, 0.04f, &Boss::spriteArm},
    {-0.1f, -0.2f, 0.01f, &Boss::spriteLeg}, {0.1f, -0.2f, 0.009f, &Boss::spriteLeg},
};

// Null when there is no Master. The sequences fetch it again after each wait instead of keeping a
// pointer across one.
Master* M() { return Master::instance.get(); }
}  // namespace

float Boss::Damage(int stage) {
  // Gives 0.15 at stage 10 and below, 0.06 at stage 100 and above: a full bar takes 7 hits at the
  // one and 17 at the other.
  const int s = std::clamp(stage, kDamageStageLow, kDamageStageHigh);
  return kDamageBase - kDamagePerStage * static_cast<float>(s);
}

void Boss::Activate() {
  Obj().SetActive(true);
  move = true;
}

void Boss::StepSound() {
  if (Master* m = M()) m->sound.PlaySound(sndStep);
}

void Boss::OnStart() {
  if (auto* a = Obj().GetComponent<tr::SpriteAnimator>()) {
    animator = a->RefTo(a);
    animator->Play(kWalk, 0);
  }
  ShowCharge(-1);
}

void Boss::OnFrame() {
  Master* m = M();
  const float dt = GetWorld().DeltaTime();
  if (animator) animator->speed = (m ? m->run.streetSpeed : 0) * kAnimStreetGain + 1;

  if (move) {
    if (!roared) {
      if (m) m->sound.PlaySound(sndRoar);
      roared = true;
    }
    const tr::Vec3 p = Obj().Position();
    if (p.x > kStopAtX) {
      Obj().SetPosition(tr::Vec3{p.x - kWalkSpeed * dt, p.y, p.z});
      // Health grows by the same step as the walk, so filling an empty bar takes one unit of
      // walking, about 1.7 seconds; a start nearer than about x = 2.2 would begin the fight below
      // full health.
      if (m) m->run.bossHp = std::clamp(m->run.bossHp + kWalkSpeed * dt, 0.0f, 1.0f);
    } else {
      // Clearing move keeps the attack from being started twice and lets GetHurt take health from
      // here on.
      move = false;
      // The turn keeps the stride: the new loop goes on from where the walk was.
      if (animator) animator->Play(kBack, animator->NormalizedTime());
      StartSequence("AttackPattern", AttackPattern());
    }
  }

  if (hpBar && m)
    if (auto* r = hpBar->Obj().GetComponent<tr::UiRect>()) r->sizeDelta = {m->run.bossHp * kBarWidth, kBarHeight};
}

void Boss::Particle(float x, float y, float xs, float ys) {
  if (!prefabParticle) return;
  tr::SceneObject* o = GetWorld().Instantiate(prefabParticle, {x, y, 0});
  if (!o) return;
  if (auto* e = o->GetComponent<Effect>()) {
    e->xspeed = xs;
    e->yspeed = ys;
  }
  // Death runs with nextBall at -1, so its burst keeps the template's own colour.
  if (nextBall >= 0 && static_cast<std::size_t>(nextBall) < ballTints.size())
    if (auto* r = o->GetComponent<tr::SpriteRenderer>()) r->color = ballTints[static_cast<std::size_t>(nextBall)];
}

// progress 0..1 through the charge; below 0 hides the pose.
void Boss::ShowCharge(float progress) {
  tr::SpriteAnimator* a = chargeBall.get();
  if (!a) return;
  tr::SceneObject& o = a->Obj();
  if (progress < 0 || nextBall < 0) {
    o.SetActive(false);
    return;
  }
  o.SetActive(true);
  if (static_cast<std::size_t>(nextBall) < ballStates.size()) {
    const std::string& look = ballStates[static_cast<std::size_t>(nextBall)];
    // Playing from 0 on every frame would hold the animation at its start.
    if (!a->IsInState(look)) a->Play(look, 0);
  }
  const float s = kChargeGrowFrom + (1 - kChargeGrowFrom) * std::min(progress, 1.0f);
  o.localScale = {s, s, 1};
}

tr::Sequence Boss::AttackPattern() {
  co_await tr::Wait(kFirstPause);
  while (M() && M()->run.bossHp > 0) {
    // The kind is picked first, so that the whole charge shows it.
    nextBall = tr::Random::Range(0, 3);
    M()->sound.PlaySound(sndLoad);
    for (int i = 0; i < kChargeFrames; ++i) {
      // Dividing by one less than the count lets the last frame reach full size: i = 29 gives 29 /
      // 29 = 1.
      ShowCharge(static_cast<float>(i) / (kChargeFrames - 1));
      const tr::Vec3 from = body ? body->Position() : Obj().Position();
      Particle(from.x + kChargeFromX, from.y + kChargeFromY, tr::Random::Range(kChargeXMin, kChargeXMax),
               tr::Random::Range(kChargeYMin, kChargeYMax));
      co_await tr::NextFrame();
    }
    if (M()) M()->sound.PlaySound(sndShoot);
    const tr::Vec3 p = Obj().Position();
    const int kind = std::clamp(nextBall, 0, 2);
    if (prefabCannonball)
      if (tr::SceneObject* o = GetWorld().Instantiate(prefabCannonball, {p.x + kMuzzleX, p.y + kMuzzleY, p.z}))
        if (auto* ball = o->GetComponentInChildren<Cannonball>(true)) {
          // Setting this after the ball is made is soon enough: the ball reads jumpspeed only when
          // it lands, and it has to fall first.
          ball->jumpspeed = kLaunchSpeeds[kind];
          if (static_cast<std::size_t>(kind) < ballStates.size())
            if (auto* look = ball->Obj().GetComponent<tr::SpriteAnimator>())
              look->Play(ballStates[static_cast<std::size_t>(kind)], 0);
        }
    ShowCharge(-1);
    nextBall = -1;
    co_await tr::Wait(kRest);
  }
}

void Boss::GetHurt() {
  Master* m = M();
  if (m) m->sound.PlaySound(sndHurt);
  // During the entrance the bar is still filling, and once dead is set a further hit must not
  // start Death again.
  if (move || dead || !m) return;
  m->run.bossHp = std::clamp(m->run.bossHp - Damage(m->run.stage), 0.0f, 1.0f);
  if (m->run.bossHp > 0) return;
  dead = true;
  m->ToneDownMusic(true);
  // The attack stops before the pose is hidden and nextBall cleared, or a charge under way would
  // show itself again and still fire.
  StopSequence("AttackPattern");
  ShowCharge(-1);
  nextBall = -1;
  StartSequence("Death", Death());
}

void Boss::Piece(float x, float y, float yspeed, const tr::SpriteRef& sprite) {
  if (!prefabDead) return;
  tr::SceneObject* o = GetWorld().Instantiate(prefabDead, {x, y, 0});
  if (!o) return;
  if (auto* d = o->GetComponent<BossDead>()) d->yspeed = yspeed;
  if (auto* r = o->GetComponent<tr::SpriteRenderer>()) r->sprite = sprite;
}

tr::Sequence Boss::Death() {
  for (int i = 0; i < kExplosions; ++i) {
    Master* m = M();
    if (m) m->sound.PlaySound(sndHurt);
    const tr::Vec3 p = Obj().Position();
    const float x = p.x + tr::Random::Range(-kExploSpreadX, kExploSpreadX);
    const float y = p.y + tr::Random::Range(0.0f, kExploRise);
    tr::SceneObject* explo = prefabExplo ? GetWorld().Instantiate(prefabExplo, {x, y, p.z}) : nullptr;
    // With fewer flashes every third blast of the chain is drawn, so it bursts three times a second,
    // not ten; the chain itself (its points, timing and random draws) is the same.
    if (explo && m && m->options.FewerFlashes() && i % kFewerFlashesExploEvery != 0)
      if (auto* r = explo->GetComponentInChildren<tr::SpriteRenderer>()) r->color.a = 0;
    if (m) m->AddScore(kExploPoints, x, y, m->scoreColorDefault);
    co_await tr::Wait(kExploGap);
  }

  const tr::Vec3 p = Obj().Position();
  if (Master* m = M()) {
    m->sound.PlaySound(sndExplo);
    m->AddScore(kBlastPoints, p.x + kBlastPopupX, p.y + kBlastPopupY, m->scoreColorDefault);
    m->run.enemiesDefeated += 1;
    m->BossOver();
  }
  const tr::Vec3 from = body ? body->Position() : p;
  for (int i = 0; i < kBurstParticles; ++i)
    Particle(from.x + tr::Random::Range(-kBurstSpread, kBurstSpread), from.y + tr::Random::Range(-kBurstSpread, kBurstSpread),
             tr::Random::Range(kBurstXMin, kBurstXMax), tr::Random::Range(kBurstYMin, kBurstYMax));
  for (const PieceSpec& s : kPieces) Piece(p.x + s.dx, p.y + s.dy, s.yspeed, this->*s.sprite);
  // Hidden last; the pieces are objects of their own and go on falling.
  Obj().SetActive(false);
}
