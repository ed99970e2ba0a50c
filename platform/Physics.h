#pragma once
// Trigger colliders. The tag is the object's tag. Contacts: see Behaviour::OnContact.
#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/Types.h"

namespace tr {

class Collider : public Component {
 public:
  enum class Shape { Box, Circle };
  Shape shape = Shape::Box;
  Vec2 size{0.2f, 0.2f};  // box size in local units (scaled by the object's scale)
  Vec2 offset{};          // centre offset in local units
  float radius = 0.1f;    // circle radius in local units

  [[nodiscard]] const std::string& Tag() const;
  [[nodiscard]] bool Overlaps(const Collider& other) const;
  [[nodiscard]] bool ContainsPoint(Vec2 p) const;
  // World-space centre and half extents (circle: radius in both).
  [[nodiscard]] Vec2 Centre() const;
  [[nodiscard]] Vec2 HalfExtents() const;
  TR_REFLECT(Collider, TR_FIELDS(size, offset, radius));
};

}  // namespace tr
