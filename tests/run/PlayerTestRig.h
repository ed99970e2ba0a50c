#pragma once
// A run-like scene for the hero: "Player" at (-1, -0.5) with a collider and a child sprite whose
// animator holds every hero state (one dummy frame each), his shadow on the ground, a canvas so
// score pop-ups appear, and small effect templates that can be counted by name.
#include <memory>
#include <string>
#include <vector>

#include "run/Effect.h"
#include "run/Item.h"
#include "run/Obstacle.h"
#include "run/Player.h"
#include "run/ScorePrefab.h"
#include "support/TestWorld.h"

namespace playertest {

inline constexpr float kGroundY = -0.5f;
inline constexpr float kHeroX = -1.0f;
inline constexpr float kShadowY = -0.62f;
inline constexpr float kObstacleY = -0.8f;  // the hero on the ground stands 0.3 above it

inline tr::SpriteRef Dot() {
  auto s = std::make_shared<tr::Sprite>();
  s->name = "dot";
  s->image = tr::draw::Image(2, 2, tr::Rgba{255, 255, 255, 255});
  return s;
}

inline std::shared_ptr<tr::AnimState> State(const std::string& name, int frames = 1, bool loop = true) {
  auto st = std::make_shared<tr::AnimState>();
  st->name = name;
  st->fps = 10;
  st->loop = loop;
  for (int i = 0; i < frames; ++i) st->frames.push_back(Dot());
  return st;
}

inline tr::TemplateRef Marker(const std::string& name) { return std::make_shared<tr::Template>(tr::Template{name, {}}); }

// A sparkle that plays three frames and removes itself on the last one.
inline tr::TemplateRef SparkleTemplate() {
  return std::make_shared<tr::Template>(tr::Template{"Sparkle", [](tr::SceneObject& root) {
                                                       root.AddComponent<tr::SpriteRenderer>();
                                                       auto& a = root.AddComponent<tr::SpriteAnimator>();
                                                       auto st = State("Anim_sparkle", 3, false);
                                                       st->events.push_back({2, "DeleteSelf"});
                                                       a.states.push_back(st);
                                                       root.AddComponent<Effect>().whichAnim = "Anim_sparkle";
                                                     }});
}

struct ObstacleRig {
  Obstacle* obstacle = nullptr;
  tr::Collider* top = nullptr;   // "Bounce"
  tr::Collider* body = nullptr;  // "Hurt"
  tr::Collider* over = nullptr;  // "Overscore"
};

struct Rig {
  // Declared before the world: the scene builder below fills them in.
  Player* p = nullptr;
  tr::SpriteAnimator* anim = nullptr;
  tr::SpriteRenderer* sr = nullptr;
  tr::SceneObject* shadow = nullptr;
  trtest::TestWorld tw;

  Rig()
      : tw("Scene_test", [this](tr::World& w) {
          tr::SceneObject& canvas = w.CreateObject("Canvas");
          canvas.AddComponent<tr::Canvas>();

          tr::SceneObject& hero = w.CreateObject("Player");
          hero.localPosition = {kHeroX, kGroundY, 0};
          hero.AddComponent<tr::Collider>();
          p = &hero.AddComponent<Player>();
          tr::SceneObject& pic = w.CreateObject("TamuSprite", &hero);
          sr = &pic.AddComponent<tr::SpriteRenderer>();
          anim = &pic.AddComponent<tr::SpriteAnimator>();
          for (const char* s : {"Anim_tamu_run", "Anim_tamu_jump", "Anim_tamu_fall", "Anim_tamu_hurt", "Anim_tamu_shoot"}) {
            anim->states.push_back(State(s));
            anim->states.push_back(State(std::string(s) + "G"));
          }

          shadow = &w.CreateObject("Shadow");
          shadow->localPosition = {kHeroX - 0.02f, kShadowY, 0};
          p->shadow = shadow->RefTo();
          p->prefabDustEffect = Marker("Dust");
          p->prefabSparkle = SparkleTemplate();
          p->prefabDead = Marker("Dead");
          p->prefabJump = Marker("JumpPuff");
          p->prefabHit = Marker("Hit");
        }) {
    tw.master->scorePrefab =
        std::make_shared<tr::Template>(tr::Template{"Score", [](tr::SceneObject& root) { root.AddComponent<ScorePrefab>(); }});
    tw.Step();  // first activation: ground height, animator and sprite found
  }

  tr::World& world() { return tw.world; }
  Master& master() { return *tw.master; }
  void Step(int frames = 1) { tw.Step(frames); }
  [[nodiscard]] float X() const { return p->Obj().Position().x; }
  [[nodiscard]] float Y() const { return p->Obj().Position().y; }

  // Puts the hero in the air at `y` with vertical speed `ys`, his float used up.
  void Airborne(float y, float ys) {
    p->Obj().SetPosition(tr::Vec3{kHeroX, y, 0});
    p->onGround = false;
    p->yspeed = ys;
    p->floatTimer = 0;
  }
  // Steps until the hero stands on the ground again (at most `limit` frames); returns the frames.
  int StepUntilLanded(int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (p->onGround && p->yspeed <= 0) return i;
    }
    return -1;
  }

  [[nodiscard]] std::vector<tr::SceneObject*> Named(const std::string& name) const {
    std::vector<tr::SceneObject*> out;
    for (const auto& o : tw.world.Objects())
      if (o->Alive() && o->name == name) out.push_back(o.get());
    return out;
  }
  [[nodiscard]] ScorePrefab* LastPopup() const {
    auto all = Named("Score");
    return all.empty() ? nullptr : all.back()->GetComponent<ScorePrefab>();
  }

  // An obstacle with its three colliders, its root at (x, y).
  ObstacleRig MakeObstacle(float x = 2.0f, float y = kObstacleY) {
    tr::World& w = tw.world;
    tr::SceneObject& root = w.CreateObject("Obstacle");
    root.localPosition = {x, y, 0};
    ObstacleRig r;
    auto part = [&](const char* name, const char* tag, tr::Vec2 off, tr::Vec2 size) {
      tr::SceneObject& o = w.CreateObject(name, &root);
      o.tag = tag;
      auto& c = o.AddComponent<tr::Collider>();
      c.offset = off;
      c.size = size;
      return &c;
    };
    r.top = part("Top", "Bounce", {0, 0.25f}, {0.3f, 0.1f});
    r.body = part("Body", "Hurt", {0, 0.1f}, {0.3f, 0.2f});
    r.over = part("Over", "Overscore", {0, 1.0f}, {0.1f, 1.0f});
    r.obstacle = &root.AddComponent<Obstacle>();
    return r;
  }
  // A thrown object that hurts but belongs to no obstacle.
  tr::Collider* MakeTomato() {
    tr::SceneObject& o = tw.world.CreateObject("Tomato");
    o.tag = "Hurt";
    o.localPosition = {2.0f, 0, 0};
    return &o.AddComponent<tr::Collider>();
  }
  tr::Collider* MakeItem(int type) {
    tr::SceneObject& o = tw.world.CreateObject("Item");
    o.tag = "Collectible";
    o.localPosition = {2.0f, 0, 0};
    o.AddComponent<Item>().type = type;
    return &o.AddComponent<tr::Collider>();
  }
};

}  // namespace playertest
