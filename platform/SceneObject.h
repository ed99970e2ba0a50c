#pragma once
// A scene object: name, tag, transform, active flag, parent and children, components.
// Objects are owned by the World; game code holds them through Ref<SceneObject>.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Types.h"

namespace tr {

class World;

class SceneObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag = "Untagged";

  // --- transform (positions in world units; rotation in degrees about z, counter-clockwise) ---
  Vec3 localPosition{};
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;
  [[nodiscard]] Vec3 Position() const;  // world position
  void SetPosition(Vec3 p);             // sets the world position
  void SetPosition(float x, float y) { SetPosition(Vec3{x, y, Position().z}); }
  [[nodiscard]] Vec3 LossyScale() const;  // product of the scales up the hierarchy
  [[nodiscard]] float Rotation() const;   // world rotation

  // --- activity ---
  [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
  [[nodiscard]] bool ActiveInHierarchy() const;
  void SetActive(bool on);

  // --- hierarchy ---
  [[nodiscard]] SceneObject* Parent() const { return parent_; }
  [[nodiscard]] const std::vector<SceneObject*>& Children() const { return children_; }
  [[nodiscard]] SceneObject* Root();
  void SetParent(SceneObject* parent);                                     // keeps the local transform
  [[nodiscard]] SceneObject* FindChild(std::string_view childName) const;  // direct or deeper, in order

  [[nodiscard]] Ref<SceneObject> RefTo() { return Ref<SceneObject>(this, life_); }
  [[nodiscard]] bool Alive() const { return life_->alive; }
  [[nodiscard]] bool Persistent() const { return persistent_; }
  [[nodiscard]] World& GetWorld() const { return world_; }

  // --- components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  [[nodiscard]] T* GetComponent() const;
  // On this object or its descendants (depth first, this object first); inactive ones skipped
  // unless includeInactive.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // On this object or its ancestors, nearest first.
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  void AttachComponent(std::unique_ptr<Component> c);
  void RefreshActivity();  // reports activity changes to this subtree's components

  World& world_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool persistent_ = false;
  bool destroyQueued_ = false;
  bool building_ = false;  // hooks are held back while a scene or template is being built
  std::uint64_t order_ = 0;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  AttachComponent(std::move(c));
  return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (c->Alive())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (SceneObject* ch : children_)
    if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  for (const auto& c : components_)
    if (c->Alive())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (SceneObject* ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace tr
