/*
 * Builds a small world in which a boss can be woken, stepped and hit without the rest of the game.
 * The scene builder makes the boss with its templates, sounds and bar, and the constructor body
 * then connects the mixer and sets the run. Tests change the run through master(), advance it with
 * Step() or Arrive(), and read the outcome from live objects looked up by name, active voices and
 * the boss itself. The boss starts inactive, so a test has to activate it before stepping it.
 */
#pragma once
// A boss on a street of its own: the robot with its body point and hit box, templates whose copies
// can be counted by name, a bar fill, a mixer to count sounds, and a canvas for score pop-ups.
#include <memory>
#include <string>
#include <vector>

#include "boss/Boss.h"
#include "boss/BossDead.h"
#include "boss/Cannonball.h"
#include "boss/CannonballRoll.h"
#include "platform/audio/Mixer.h"
#include "run/Effect.h"
#include "run/ScorePrefab.h"
#include "support/TestWorld.h"

namespace bosstest {

inline constexpr float kBossY = -0.15f;

inline tr::SoundClip Clip(const char* name) {
  auto c = std::make_shared<tr::audio::SampleBuffer>();
  c->name = name;
  c->samples.assign(tr::audio::kSampleRate, 0.1f);
  return c;
}

// Only the name is filled in, which is enough for tests that tell pictures apart by name.
inline tr::SpriteRef Pic(const char* name) {
  auto s = std::make_shared<tr::Sprite>();
  s->name = name;
  return s;
}

// Four frames at 5 a second make a cycle of 0.8 seconds; the entrance test divides by that number,
// so change both together.
inline std::shared_ptr<tr::AnimState> Walk(const char* name) {
  auto st = std::make_shared<tr::AnimState>();
  st->name = name;
  st->fps = 5;
  for (int i = 0; i < 4; ++i) st->frames.push_back(Pic(name));
  return st;
}

struct BossRig {
  // Filled by the scene builder below, so declared before the world.
  Boss* boss = nullptr;
  tr::UiImage* fill = nullptr;
  tr::audio::Mixer mixer;
  // Members are destroyed in reverse order, so the world goes first, while the mixer it points to
  // still exists.
  trtest::TestWorld tw;

  explicit BossRig(float startX = 3.0f)
      : tw("Scene_test", [this, startX](tr::World& w) {
          w.CreateObject("Canvas").AddComponent<tr::Canvas>();
          tr::SceneObject& bar = w.CreateObject("Fill");
          bar.AddComponent<tr::UiRect>();
          fill = &bar.AddComponent<tr::UiImage>();

          tr::SceneObject& o = w.CreateObject("Boss");
          o.localPosition = {startX, kBossY, 0};
          o.AddComponent<tr::SpriteRenderer>();
          auto& a = o.AddComponent<tr::SpriteAnimator>();
          a.states = {Walk("Anim_boss_walk"), Walk("Anim_boss_back")};
          tr::SceneObject& body = w.CreateObject("Body", &o);
          body.localPosition = {0.1f, 0.45f, 0};
          boss = &o.AddComponent<Boss>();
          boss->body = body.RefTo();
          boss->prefabParticle = Counted("Particle", [](tr::SceneObject& r) { r.AddComponent<Effect>(); });
          boss->prefabDead = Counted("Piece", [](tr::SceneObject& r) {
            r.AddComponent<tr::SpriteRenderer>();
            r.AddComponent<BossDead>();
          });
          // The Cannonball sits on a child of the rolling object, so a test holding a "Ball" has
          // to search its children for it.
          boss->prefabCannonball = Counted("Ball", [](tr::SceneObject& r) {
            r.AddComponent<CannonballRoll>();
            r.GetWorld().CreateObject("BallItself", &r).AddComponent<Cannonball>();
          });
          boss->prefabExplo = Counted("Explo", {});
          boss->hpBar = fill->RefTo(fill);
          for (tr::SoundClip* s :
               {&boss->sndHurt, &boss->sndExplo, &boss->sndRoar, &boss->sndLoad, &boss->sndShoot, &boss->sndStep})
            *s = Clip("boss");
          boss->spriteBody = Pic("body");
          boss->spriteArm = Pic("arm");
          boss->spriteLeg = Pic("leg");
          o.SetActive(false);
        }) {
    // The master can be reached only once the world is built, so the mixer and the run are set
    // here and not in the builder.
    tw.world.mixer = &mixer;
    Master& m = *tw.master;
    m.options.optionsSounds = 1;
    // At stage 10 a hit takes 0.15 of the bar; tests that need a fatal hit set the bar below that.
    m.run.stage = 10;
    m.scorePrefab = Counted("Score", [](tr::SceneObject& r) { r.AddComponent<ScorePrefab>(); });
  }

  // The name given here is the one Named() looks for. An empty build makes an object with no parts
  // of its own.
  static tr::TemplateRef Counted(const char* name, std::function<void(tr::SceneObject&)> build) {
    return std::make_shared<tr::Template>(tr::Template{name, std::move(build)});
  }
  [[nodiscard]] std::vector<tr::SceneObject*> Named(const std::string& name) const {
    std::vector<tr::SceneObject*> out;
    // Inactive objects count as long as they are alive. The pointers are not owning, so do not
    // keep them across a step that may remove the object.
    for (const auto& o : tw.world.Objects())
      if (o->Alive() && o->name == name) out.push_back(o.get());
    return out;
  }
  Master& master() { return *tw.master; }
  void Step(int frames = 1) { tw.Step(frames); }
  [[nodiscard]] int Sounds() const { return mixer.ActiveVoices(); }
  [[nodiscard]] float X() const { return boss->Obj().Position().x; }
  // Wakes the boss and lets it walk until it has arrived.
  int Arrive(int limit = 600) {
    boss->Activate();
    int f = 0;
    // Steps at least once, even when the boss already stands at its place. The limit ends the loop
    // if it never arrives, and the return value is the number of frames taken.
    do Step(), ++f;
    while (boss->move && f < limit);
    return f;
  }
};

}  // namespace bosstest
