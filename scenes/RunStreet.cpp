// The scrolling layers of the run: sky, three skylines, the street, and the decorations.
#include <cmath>

#include "run/BackElement.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/RunParts.h"

namespace scenes::run {

namespace {
// Two pieces per layer make a row of 9.6 units: each tile is stretched to 4.8 units (the skyline
// tiles are drawn about that wide, the street's a little narrower) and pivots far to its right so
// it wraps while off screen on both sides.
constexpr float kTileWidth = 4.8f;
constexpr int kSkylineTilePx = 346;
constexpr int kStreetTilePx = 320;
constexpr float kTilePivot = 3.7f;  // units from the tile's left edge once stretched
constexpr float kViewLeft = -320.0f / 72.0f / 2;
// Decorations: five in a row of 12 units.
constexpr float kDecorSpacing = 2.4f;
constexpr int kDecorCount = 5;

struct Layer {
  const char* piece;
  int widthPx;  // the tile's own width in art pixels
  float topY;
  float speedLayer;
  int sortingOrder;
};

void AddLayer(tr::World& w, const Layer& l) {
  const float stretch = kTileWidth / (static_cast<float>(l.widthPx) / 72.0f);
  const float pivotPx = std::round(kTilePivot * 72.0f / stretch);
  const tr::SpriteRef spr = SpriteWithPivot(l.piece, pivotPx, 0);
  for (int i = 0; i < 2; ++i) {
    tr::SceneObject& o = w.CreateObject(std::string(l.piece) + "_" + std::to_string(i));
    o.localPosition = {kViewLeft + pivotPx * stretch / 72.0f + i * kTileWidth, l.topY, 0};
    o.localScale = {stretch, 1, 1};
    auto& r = o.AddComponent<tr::SpriteRenderer>();
    r.sprite = spr;
    r.sortingOrder = l.sortingOrder;
    o.AddComponent<BackElement>().speedLayer = l.speedLayer;
  }
}
}  // namespace

void BuildStreet(tr::World& w) {
  // The sky stays put: it is as wide as the view.
  tr::SceneObject& sky = w.CreateObject("bg_sky");
  sky.localPosition = {kViewLeft, 1.25f + kLift, 0};
  auto& sr = sky.AddComponent<tr::SpriteRenderer>();
  sr.sprite = SpriteFor("bg_sky");
  sr.sortingOrder = layer::kSky;

  AddLayer(w, {"bg_far", kSkylineTilePx, 0.589f + kLift, 4, layer::kFarSkyline});
  AddLayer(w, {"bg_mid", kSkylineTilePx, 0.533f + kLift, 2, layer::kMidSkyline});
  AddLayer(w, {"bg_near", kSkylineTilePx, 0.089f + kLift, 1, layer::kNearSkyline});
  AddLayer(w, {"street", kStreetTilePx, kStreetTop, 0, layer::kStreet});
  // Below the street picture the road goes on in plain asphalt.
  tr::SceneObject& road = w.CreateObject("Road");
  road.localPosition = {kViewLeft, kStreetTop - 0.5f, 0};
  auto& rr = road.AddComponent<tr::SpriteRenderer>();
  rr.sprite = SpriteWithPivot("white", 0, 0);
  rr.color = {50 / 255.0f, 50 / 255.0f, 66 / 255.0f, 1};
  rr.size = {2 * -kViewLeft, 1.0f};
  rr.sortingOrder = layer::kRoad;

  for (int i = 0; i < kDecorCount; ++i) {
    tr::SceneObject& o = w.CreateObject("Decoration_" + std::to_string(i));
    o.localPosition = {-3.0f + i * kDecorSpacing, kStreetTop, 0};
    auto& r = o.AddComponent<tr::SpriteRenderer>();
    r.sprite = SpriteFor("decor_bin");
    r.sortingOrder = layer::kDecoration;
    auto& be = o.AddComponent<BackElement>();
    be.speedLayer = 0;
    be.isDecoration = true;
  }
}

}  // namespace scenes::run
