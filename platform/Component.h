#pragma once
// Base of everything attached to a scene object: behaviours, renderers, colliders, sounds, UI.
#include <memory>
#include <string>

#include "platform/Ref.h"

namespace tr {

class SceneObject;
class World;
class FieldVisitor;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] SceneObject& Obj() const { return *obj_; }
  [[nodiscard]] World& GetWorld() const;
  // A weak handle to this component.
  template <class Self>
  [[nodiscard]] Ref<Self> RefTo(Self* self) const {
    return Ref<Self>(self, life_);
  }

  // The enabled flag of a behaviour or element; a disabled one is not stepped, drawn or touched.
  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  [[nodiscard]] bool IsActiveAndEnabled() const;
  [[nodiscard]] bool Alive() const { return life_->alive; }

  // The class name the simulator and the traces use ("Master", "Player", "SpriteRenderer") and
  // the fields they see; both declared with TR_REFLECT (platform/Reflect.h).
  [[nodiscard]] virtual const char* ClassName() const = 0;
  virtual void Reflect(FieldVisitor&) {}

 protected:
  // Called when the component's effective activity changes; behaviours dispatch their hooks.
  virtual void ActivityChanged(bool /*nowActive*/) {}

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* obj_ = nullptr;
  bool enabled_ = true;
  bool activeState_ = false;  // last activity reported through ActivityChanged
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  std::uint64_t order_ = 0;  // creation order across the world
  // What the world steps this component as (World.cpp), told once when it is attached: the
  // per-frame passes over every component then need no dynamic_cast.
  std::uint8_t kinds_ = 0;
};

}  // namespace tr
