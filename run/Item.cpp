/*
 * Decides what a collectible is, carries it left with the street and pays it out. OnStart calls
 * Randomize, OnFrame moves the item until it is past the left edge, and Collected rewards the hero
 * and destroys it. The run's hpWasInLevel and inviWasInLevel are shared by all items, which is how
 * one item's draw rules out the same kind for the others.
 */
#include "run/Item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Master.h"
#include "game/Ticks.h"
#include "platform/Random.h"
#include "platform/Saturating.h"
#include "run/Effect.h"

namespace {
constexpr int kMaxHpForHealthItem = 4;
constexpr int kHealthOdds = 11;
constexpr int kHeadphonesFromStage = 6;  // and always the first chance at that stage
constexpr int kHeadphonesOdds = 11;
constexpr int kGoldOdds = 21;
constexpr int kDiscPoints = 10;
constexpr int kGoldPoints = 30;
constexpr float kBobRate = 6.0f;  // share of the remaining distance per second
constexpr float kBobTurn = 0.001f;
constexpr float kGoneAtX = -4.0f;
constexpr int kSparkles = 10;
constexpr float kSparkleSpeed = 0.05f;
constexpr const char* kAnimHp = "Anim_item_hp";
constexpr const char* kAnimHeadphones = "Anim_item_headphones";
constexpr const char* kAnimGold = "Anim_item_disc2";

}  // namespace

void Item::OnStart() {
  if (auto* a = Obj().GetComponent<tr::SpriteAnimator>()) animator = a->RefTo(a);
  if (auto* r = Obj().GetComponent<tr::SpriteRenderer>()) sr = r->RefTo(r);
  Randomize();
}

void Item::Randomize() {
  Master* m = Master::instance.get();
  auto play = [this](const char* state) {
    if (animator) animator->Play(state);
  };
  // The kinds are tried in order, each only if those before it failed: health needs 4 hp or fewer
  // and a one in 11 draw, then come the headphones, then gold at one in 21. If none comes up,
  // `type` and the animation stay as they were.
  if (m && !m->run.hpWasInLevel && m->run.hp <= kMaxHpForHealthItem && tr::Random::Range(0, kHealthOdds) == 0) {
    type = kHealth;
    // Set when the item appears, not when it is collected, so a missed one still uses up the
    // chance.
    m->run.hpWasInLevel = true;
    play(kAnimHp);
  } else if (m && !m->run.inviWasInLevel && m->run.stage >= kHeadphonesFromStage &&
             (m->run.stage == kHeadphonesFromStage || tr::Random::Range(0, kHeadphonesOdds) == 0)) {
    type = kHeadphones;
    m->run.inviWasInLevel = true;
    play(kAnimHeadphones);
  } else if (tr::Random::Range(0, kGoldOdds) == 0) {
    type = kGoldDisc;
    play(kAnimGold);
  }
}

void Item::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  tr::SceneObject& o = Obj();
  tr::Vec3 p = o.Position();
  if (type == kHeadphones) {
    // At 60 frames a second this covers a tenth of the remaining distance each frame; the cap at 1
    // keeps a long frame from overshooting.
    p.y += (ydir - p.y) * std::min(kBobRate * dt, 1.0f);
    o.SetPosition(p);
    // The easing slows as it nears the target, so within 0.001 counts as arrived and the target
    // flips, by default between 0.5 and -0.5.
    if (std::fabs(ydir - p.y) < kBobTurn) ydir = -ydir;
  }
  if (p.x > kGoneAtX) {
    const float street = Master::instance ? Master::instance->run.streetSpeed : 0.0f;
    o.SetPosition(tr::Vec3{p.x - PerTick(street, dt), p.y, p.z});
  } else {
    GetWorld().Destroy(&o);
  }
}

Item::Kind Item::Collected() {
  Master* m = Master::instance.get();
  tr::World& w = GetWorld();
  const tr::Vec3 p = Obj().Position();
  const auto kind = static_cast<Kind>(type);  // kept: outside a frame the destroy below is immediate

  // Without a Master only the count, sound and reward are skipped; the effect still shows and the
  // item still goes.
  if (m) {
    m->run.items = tr::SaturatingAdd(m->run.items, 1);
    switch (kind) {
      case kDisc:
        m->sound.PlaySound(sndCd);
        m->AddScore(kDiscPoints, p.x, p.y, m->scoreColorDefault);
        break;
      case kHealth:
        m->sound.PlaySound(sndHp);
        m->AddHp();
        break;
      case kGoldDisc:
        m->sound.PlaySound(sndCdGold);
        m->AddScore(kGoldPoints, p.x, p.y, m->scoreColorDefault);
        break;
      case kHeadphones:
        m->sound.PlaySound(sndHeadphones);
        m->AddScore(kGoldPoints, p.x, p.y, m->scoreColorDefault);
        break;
      default:
        break;
    }
  }

  const bool gold = kind == kGoldDisc || kind == kHeadphones;
  w.Instantiate(kind == kHealth ? prefabEffectHp : gold ? prefabEffectGold : prefabEffect, p);
  if (gold) {
    for (int i = 0; i < kSparkles; ++i) {
      tr::SceneObject* s = w.Instantiate(prefabSparkle, p);
      // Drawn before the check below, so the number of random draws is the same whether or not a
      // sparkle was made.
      const float xs = tr::Random::Range(-kSparkleSpeed, kSparkleSpeed);
      const float ys = tr::Random::Range(-kSparkleSpeed, kSparkleSpeed);
      if (auto* e = s ? s->GetComponent<Effect>() : nullptr) {
        e->xspeed = xs;
        e->yspeed = ys;
      }
    }
  }
  w.Destroy(&Obj());
  return kind;
}
