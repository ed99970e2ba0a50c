/*
 * Places colliders in the world and tests them against each other or against a point. Centre and
 * HalfExtents work from the object's current position and scale on every call, so there is no
 * cached state to refresh after a move. Rotation plays no part: boxes stay parallel to the axes.
 * Shapes that merely touch count as overlapping.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"

namespace tr {

const std::string& Collider::Tag() const { return Obj().tag; }

Vec2 Collider::Centre() const {
  const Vec3 p = Obj().Position();
  const Vec3 s = Obj().LossyScale();
  return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

Vec2 Collider::HalfExtents() const {
  const Vec3 s = Obj().LossyScale();
  if (shape == Shape::Circle) {
    // The larger axis scale keeps the shape a circle: radius 0.1 at scale (2, -3) gives 0.3.
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return {r, r};
  }
  return {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2};
}

bool Collider::Overlaps(const Collider& o) const {
  const Vec2 a = Centre(), b = o.Centre();
  const Vec2 ha = HalfExtents(), hb = o.HalfExtents();
  if (shape == Shape::Box && o.shape == Shape::Box)
    return std::fabs(a.x - b.x) <= ha.x + hb.x && std::fabs(a.y - b.y) <= ha.y + hb.y;
  if (shape == Shape::Circle && o.shape == Shape::Circle) {
    const float dx = a.x - b.x, dy = a.y - b.y, r = ha.x + hb.x;
    return dx * dx + dy * dy <= r * r;
  }
  const Collider& circle = shape == Shape::Circle ? *this : o;
  const Collider& box = shape == Shape::Circle ? o : *this;
  const Vec2 c = circle.Centre(), bc = box.Centre(), hbx = box.HalfExtents();
  const float r = circle.HalfExtents().x;
  // Clamping the circle's centre to the box gives the box's nearest point. A centre inside the box
  // is its own nearest point, so the distance is 0.
  const float nx = std::clamp(c.x, bc.x - hbx.x, bc.x + hbx.x);
  const float ny = std::clamp(c.y, bc.y - hbx.y, bc.y + hbx.y);
  const float dx = c.x - nx, dy = c.y - ny;
  return dx * dx + dy * dy <= r * r;
}

bool Collider::ContainsPoint(Vec2 p) const {
  const Vec2 c = Centre(), h = HalfExtents();
  if (shape == Shape::Circle) {
    const float dx = p.x - c.x, dy = p.y - c.y;
    return dx * dx + dy * dy <= h.x * h.x;
  }
  return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y;
}

}  // namespace tr
