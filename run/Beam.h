#pragma once
// The hero's shot: flies right with a trail of particles, destroys the first obstacle or tomato
// it touches or hurts the boss, and bursts. It flies through everything else and goes silently
// once it is past x = 2.
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Physics.h"
#include "platform/Reflect.h"
#include "platform/World.h"

class Beam : public tr::Behaviour {
 public:
  tr::TemplateRef particlePrefab;  // scene: one particle of the trail and of the burst
  float xspeed = 0.1f;             // to the right, units per sixtieth of a second

  // One trail particle, then the flight; gone at x >= 2.
  void OnFrame() override;
  // "Hurt": the obstacle or tomato is done for; "Boss": the boss is hurt; both burst the shot.
  void OnContact(tr::Collider& other) override;
  // Ten burst particles, then the shot removes itself. Only the first call counts.
  void Die();

  TR_REFLECT(Beam, TR_FIELDS(particlePrefab, xspeed), TR_OPS(Die));

 private:
  void Particle(float x, float y, float xs, float ys);
  bool dead_ = false;  // one shot, one hit, whatever else it touches in the same frame
};
