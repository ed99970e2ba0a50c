#include "run/Effect.h"

#include "game/RunState.h"
#include "game/Ticks.h"
#include "platform/Reflect.h"

void Effect::OnCreate() {
  // The animator must sit on this object: its events reach only this object's behaviours.
  if (auto* a = Obj().GetComponent<tr::SpriteAnimator>()) {
    animator = a->RefTo(a);
    a->Play(whichAnim, 0);
  }
}

void Effect::OnFrame() {
  const float step = TicksIn(GetWorld().DeltaTime());
  tr::Vec3 p = Obj().Position();
  if (moveWithStreet && RunState::Live()) p.x -= RunState::Live()->streetSpeed * step;
  p.x += xspeed * step;
  p.y += yspeed * step;
  Obj().SetPosition(tr::Vec3{p.x, p.y, 0});
}

void Effect::DeleteSelf() { GetWorld().Destroy(&Obj()); }
