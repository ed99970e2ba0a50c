// The spawner at the right of the street and the cast it sends: grannies, cars, ninjas, items.
#include "run/Car.h"
#include "run/EffectCardead.h"
#include "run/Granny.h"
#include "run/Item.h"
#include "run/Ninja.h"
#include "run/Obstacle.h"
#include "run/ObstacleHandler.h"
#include "run/Tomato.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/RunParts.h"

namespace scenes::run {

namespace {
// Defines the templates for what comes down the street and hands them to the spawner. An obstacle
// is a root object with the Obstacle component, a child figure that carries the animation and the
// behaviour, and tagged collider boxes hung from one or the other. Tomatoes, wrecks and items are
// simpler and keep their parts on the root itself. BuildSpawner makes the five top templates once
// and gives them to ObstacleHandler, while the wreck and the tomato reach the game through the car
// and the ninja that refer to them.
constexpr float kGrannyWalk = 0.006f;  // her own pace towards the hero, on top of the street's
// Three times the granny's pace.
constexpr float kCarDrive = 0.018f;

// Each box gets an object of its own because the tag belongs to the object, and one figure needs
// several tags. The parent decides what the box moves with: the figure or the root. Size is the
// full extent and offset the centre, so a height of 0.08 at 0.39 spans 0.35 to 0.43.
tr::Collider& Box(tr::World& w, tr::SceneObject& parent, const char* tag, tr::Vec2 size, tr::Vec2 offset) {
  tr::SceneObject& o = w.CreateObject(tag, &parent);
  o.tag = tag;
  auto& c = o.AddComponent<tr::Collider>();
  c.size = size;
  c.offset = offset;
  return c;
}

// The picture is a child so that it can move or be lifted without shifting the root and the boxes
// that hang from it.
tr::SceneObject& Figure(tr::World& w, tr::SceneObject& root, const std::vector<std::string_view>& states, float lift = 0) {
  tr::SceneObject& fig = w.CreateObject("Figure", &root);
  fig.localPosition = {0, lift, 0};
  auto& r = fig.AddComponent<tr::SpriteRenderer>();
  r.sortingOrder = layer::kFigure;
  AddAnimator(fig, states);
  return fig;
}

// The parts shared by granny, car and ninja. The root's renderer gets no sprite here; the tomato
// ninja puts its crate in it, which is why it sorts one step behind the figure.
Obstacle& Root(tr::SceneObject& root) {
  root.AddComponent<tr::SpriteRenderer>().sortingOrder = layer::kFigure - 1;
  auto& ob = root.AddComponent<Obstacle>();
  ob.sndExplo = SoundFor("explosion");
  ob.deathEffect = EffectTemplate("explo");
  return ob;
}

// Only stores the build function, which has to stay valid after the caller returns, so it must
// capture by value.
tr::TemplateRef Make(const char* name, std::function<void(tr::SceneObject&)> build) {
  return std::make_shared<tr::Template>(tr::Template{name, std::move(build)});
}

tr::TemplateRef GrannyTemplate() {
  return Make("Granny", [](tr::SceneObject& root) {
    tr::World& w = root.GetWorld();
    auto& ob = Root(root);
    ob.constantSpeed = kGrannyWalk;
    ob.turnToPlayer = true;
    tr::SceneObject& fig = Figure(w, root, {"Anim_granny_walk", "Anim_granny_angry"});
    fig.AddComponent<Granny>().sndGranny = SoundFor("granny");
    // Her boxes go with her as she walks down across the street.
    Box(w, fig, names::kTagBounce, {0.30f, 0.08f}, {0, 0.39f});
    // Spans 0.02 to 0.30, leaving 0.05 below the bounce box that starts at 0.35, so the two never
    // overlap.
    Box(w, fig, names::kTagHurt, {0.20f, 0.28f}, {0, 0.16f});
    Box(w, fig, names::kTagOverscore, {0.10f, 0.80f}, {0, 0.92f});
  });
}

tr::TemplateRef WreckTemplate() {
  return Make("CarWreck", [](tr::SceneObject& root) {
    auto& r = root.AddComponent<tr::SpriteRenderer>();
    r.sortingOrder = layer::kWreck;
    // The car looks too: the destroyed car's own look is played on the wreck as it flies.
    AddAnimator(root, {"Anim_car_wreck", "Anim_car_0", "Anim_car_1", "Anim_car_2", "Anim_car_ninja"});
    root.AddComponent<EffectCardead>();
  });
}

tr::TemplateRef CarTemplate() {
  return Make("Car", [](tr::SceneObject& root) {
    tr::World& w = root.GetWorld();
    auto& ob = Root(root);
    ob.constantSpeed = kCarDrive;
    // The wheels roll on the road, a little in front of the sidewalk line.
    tr::SceneObject& fig = Figure(w, root, {"Anim_car_0", "Anim_car_1", "Anim_car_2", "Anim_car_ninja"}, -0.08f);
    auto& car = fig.AddComponent<Car>();
    // The figure can also play Anim_car_ninja, but that look is kept out of this list.
    car.allPossibleAnims = {"Anim_car_0", "Anim_car_1", "Anim_car_2"};
    car.deathEffect = WreckTemplate();
    // The car's boxes hang from the root, so the figure's drop of 0.08 does not lower them. The
    // hurt box is 1.05 wide against 1.0 here and so sticks out 0.025 further at either end.
    tr::Collider& bounce = Box(w, root, names::kTagBounce, {1.0f, 0.08f}, {0, 0.36f});
    car.bounceCollider = bounce.RefTo(&bounce);
    Box(w, root, names::kTagHurt, {1.05f, 0.30f}, {0, 0.08f});
    Box(w, root, names::kTagOverscore, {0.20f, 0.80f}, {0, 0.90f});
  });
}

tr::TemplateRef TomatoTemplate() {
  return Make("Tomato", [](tr::SceneObject& root) {
    // Tag and collider share one object here, as a tomato has a single box and needs no child for
    // it.
    root.tag = names::kTagHurt;
    auto& r = root.AddComponent<tr::SpriteRenderer>();
    r.sortingOrder = layer::kTomato;
    AddAnimator(root, {"Anim_tomato"});
    auto& c = root.AddComponent<tr::Collider>();
    c.shape = tr::Collider::Shape::Circle;
    c.radius = 0.05f;
    root.AddComponent<Tomato>().smellEffect = EffectTemplate("smell");
  });
}

// A ninja: the tomato ninja stands on a crate 0.4 above the street; the other may leap.
tr::TemplateRef NinjaTemplate(bool tomato) {
  return Make(tomato ? "TomatoNinja" : "Ninja", [tomato](tr::SceneObject& root) {
    tr::World& w = root.GetWorld();
    Root(root);
    if (tomato) root.GetComponent<tr::SpriteRenderer>()->sprite = SpriteWithPivot("ninja_crate", 14, 0);
    tr::SceneObject& fig = Figure(
        w, root,
        tomato ? std::vector<std::string_view>{"Anim_ninja_idle", "Anim_ninja_throw", "Anim_ninja_jump", "Anim_ninja_idle_alt"}
               : std::vector<std::string_view>{"Anim_ninja_plain", "Anim_ninja_idle_alt", "Anim_ninja_jump", "Anim_ninja_throw"});
    auto& n = fig.AddComponent<Ninja>();
    // Both kinds receive the same tomato, smell and sounds; this flag is what tells the component
    // which one it is.
    n.hasTomato = tomato;
    n.prefabTomato = TomatoTemplate();
    n.smellEffect = EffectTemplate("smell");
    n.sndThrowTomato = SoundFor("tomato_throw");
    n.sndNinjaJump = SoundFor("ninja_jump");
    tr::Collider& bounce = Box(w, root, names::kTagBounce, {0.30f, 0.08f}, {0, 0.44f});
    // Only the hurt box follows the figure. The bounce and overscore boxes stay with the root, and
    // Ninja gets references to their objects because it sits on the figure beside them.
    Box(w, fig, names::kTagHurt, {0.22f, 0.34f}, {0, 0.19f});
    tr::Collider& over = Box(w, root, names::kTagOverscore, {0.10f, 0.80f}, {0, 0.97f});
    n.bouncer = bounce.Obj().RefTo();
    n.overScore = over.Obj().RefTo();
    if (!tomato) {
      // Hung from the root, so it stays put when the figure alone moves.
      tr::SceneObject& sh = w.CreateObject("Shadow", &root);
      auto& sr = sh.AddComponent<tr::SpriteRenderer>();
      sr.sprite = SpriteFor("shadow");
      sr.sortingOrder = layer::kShadow;
      n.shadow = sh.RefTo();
    }
  });
}

tr::TemplateRef ItemTemplate() {
  return Make("Item", [](tr::SceneObject& root) {
    auto& r = root.AddComponent<tr::SpriteRenderer>();
    r.sortingOrder = layer::kItem;
    AddAnimator(root, {"Anim_item_disc", "Anim_item_disc2", "Anim_item_hp", "Anim_item_headphones"});
    root.tag = names::kTagCollectible;
    auto& c = root.AddComponent<tr::Collider>();
    c.shape = tr::Collider::Shape::Circle;
    c.radius = 0.12f;
    auto& it = root.AddComponent<Item>();
    it.prefabEffect = EffectTemplate("collect");
    it.prefabEffectGold = EffectTemplate("collect_gold");
    it.prefabEffectHp = EffectTemplate("collect_hp");
    it.prefabSparkle = EffectTemplate("sparkle");
    it.sndCd = SoundFor("disc");
    it.sndCdGold = SoundFor("golddisc");
    it.sndHp = SoundFor("health");
    it.sndHeadphones = SoundFor("headphones");
  });
}
}  // namespace

// The templates are static: made on the first call, then shared by each later spawner and kept
// until the program ends. They must therefore hold nothing that belongs to one world, which is why
// the builders take theirs from the root they are given.
void BuildSpawner(tr::World& w) {
  tr::SceneObject& o = w.CreateObject("ObstacleHandler");
  o.localPosition = {kSpawnerX, kSpawnerY, 0};
  auto& h = o.AddComponent<ObstacleHandler>();
  static const tr::TemplateRef car = CarTemplate(), tomatoNinja = NinjaTemplate(true), granny = GrannyTemplate(),
                               ninja = NinjaTemplate(false), item = ItemTemplate();
  constexpr float kCarPairGap = 1.5f;  // a car's twin keeps clear of its bumper
  h.rows = {
      {granny, ObstacleHandler::kStreetY, false, ObstacleHandler::kPairGap},
      {car, ObstacleHandler::kStreetY, true, kCarPairGap},
      {tomatoNinja, ObstacleHandler::kFurnitureY, true, 0},  // throws from the street furniture, alone
      {ninja, ObstacleHandler::kStreetY, false, ObstacleHandler::kPairGap},
  };
  // Items are not a row among the obstacles; the handler holds their template separately.
  h.itemScore = item;
}

}  // namespace scenes::run
