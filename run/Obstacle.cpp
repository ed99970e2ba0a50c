/*
 * Moves an obstacle along the street and settles what a stomp, a collision or its destruction
 * does. The figure found by FigureOf has a say: GotHit passes the collision on to it, and Donefor
 * lets its answer decide whether the obstacle stays or goes, and with which effect. OnFrame
 * rebuilds the height from `ystart`, so a height set elsewhere does not last.
 */
#include "run/Obstacle.h"

#include <algorithm>
#include <string>

#include "game/Master.h"
#include "game/Ticks.h"
#include "platform/Reflect.h"
#include "platform/Saturating.h"
#include "run/ObstacleFigure.h"
#include "run/Player.h"

namespace {
constexpr float kStompDip = 0.05f;
constexpr float kDipRecovery = 0.6f;  // per second: 0.01 per sixtieth
constexpr float kRemoveLeft = -5.0f;
constexpr float kRemoveRight = 5.0f;
constexpr float kPopUpAbove = 0.16f;
constexpr float kDeathEffectAbove = 0.2f;
constexpr int kDestroyedPoints = 10;

ObstacleFigure* FigureOf(const tr::SceneObject& o) { return o.GetComponentInChildren<ObstacleFigure>(true); }
}  // namespace

void Obstacle::OnStart() {
  ystart = Obj().Position().y;
  if (auto* r = Obj().GetComponent<tr::SpriteRenderer>()) sr = r->RefTo(r);
}

void Obstacle::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  Master* m = Master::instance.get();
  // Held at 0: a long frame would otherwise overshoot and leave the obstacle floating.
  if (yoffset > 0) yoffset = std::max(0.0f, yoffset - kDipRecovery * dt);

  // A positive staticSpeed replaces the street's speed altogether; otherwise constantSpeed is
  // added to it.
  speed = staticSpeed > 0 ? staticSpeed : (m ? m->run.streetSpeed : 0.0f) + constantSpeed;

  tr::SceneObject& o = Obj();
  const float x = o.Position().x - PerTick(speed, dt);
  o.SetPosition(tr::Vec3{x, ystart - PerTick(yoffset, dt), 0});

  // An obstacle level with the hero still counts as ahead and faces 1; the scale is overwritten
  // each frame.
  if (turnToPlayer && m && m->currentPlayer) {
    const float s = x >= m->currentPlayer->Obj().Position().x ? 1.0f : -1.0f;
    o.localScale.x = s;
    o.localScale.y = 1;
  }

  if (x <= kRemoveLeft || x >= kRemoveRight) GetWorld().Destroy(&o);
}

// OnFrame takes back 0.6 a second, so the dip is gone after five sixtieths; another stomp restarts
// it instead of adding to it.
void Obstacle::JumpOn() { yoffset = kStompDip; }

void Obstacle::GotHit() {
  usedAlready = true;
  if (ObstacleFigure* f = FigureOf(Obj())) f->ObstacleHurtHero();
}

void Obstacle::Donefor() {
  Master* m = Master::instance.get();
  tr::SceneObject& o = Obj();
  const tr::Vec3 p = o.Position();

  ObstacleFigure* figure = FigureOf(o);
  // Asking already acts: a car makes its wreck and Granny takes her penalty inside this call.
  const ObstacleFigure::Destroyed answer =
      figure ? figure->ObstacleDestroyed({p.x, p.y + kPopUpAbove}) : ObstacleFigure::Destroyed::kGone;
  if (answer == ObstacleFigure::Destroyed::kStays) return;
  if (answer == ObstacleFigure::Destroyed::kGone && deathEffect) {
    // Shown over the figure; an obstacle without a figure shows it over itself.
    const tr::Vec3 f = o.Children().empty() ? p : o.Children().front()->Position();
    GetWorld().Instantiate(deathEffect, {f.x, f.y + kDeathEffectAbove, p.z});
  }
  if (m) {
    m->sound.PlaySound(sndExplo);
    if (giveScore) m->AddScore(kDestroyedPoints, p.x, p.y + kPopUpAbove, m->scoreColorDefault);
    // Counted even when giveScore is off.
    m->run.enemiesDefeated = tr::SaturatingAdd(m->run.enemiesDefeated, 1);
  }
  GetWorld().Destroy(&o);
}
