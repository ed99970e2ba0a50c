/*
 * Computes world transforms by recursing through parent_, edits the object tree, and tells
 * components when their activity flips. World values are worked out on each call, not cached, so a
 * change to a parent's local fields moves its subtree at once. Unless the object is being built,
 * SetActive and SetParent end in RefreshActivity, which reports only the components whose state
 * differs from the stored one.
 */
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace tr {

namespace {
Vec2 Rotate(Vec2 v, float deg) {
  if (deg == 0) return v;
  const float r = deg * 3.14159265358979f / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

SceneObject::SceneObject(World& world, std::string n) : name(std::move(n)), world_(world) { life_->name = &name; }

SceneObject::~SceneObject() { life_->alive = false; }

Vec3 SceneObject::Position() const {
  if (!parent_) return localPosition;
  const Vec3 pp = parent_->Position();
  const Vec3 ps = parent_->LossyScale();
  const Vec2 r = Rotate({localPosition.x * ps.x, localPosition.y * ps.y}, parent_->Rotation());
  return {pp.x + r.x, pp.y + r.y, pp.z + localPosition.z * ps.z};
}

void SceneObject::SetPosition(Vec3 p) {
  if (!parent_) {
    localPosition = p;
    return;
  }
  // Undoes Position() in reverse order: subtract the parent's position, rotate back, then divide
  // by its scale. With the parent at x 10, scale 2 and no rotation, world x 14 gives local x 2. An
  // axis scaled to zero gets 0 instead of a division by zero.
  const Vec3 pp = parent_->Position();
  const Vec3 ps = parent_->LossyScale();
  const Vec2 r = Rotate({p.x - pp.x, p.y - pp.y}, -parent_->Rotation());
  localPosition = {ps.x != 0 ? r.x / ps.x : 0, ps.y != 0 ? r.y / ps.y : 0, ps.z != 0 ? (p.z - pp.z) / ps.z : 0};
}

Vec3 SceneObject::LossyScale() const {
  if (!parent_) return localScale;
  const Vec3 ps = parent_->LossyScale();
  return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
}

float SceneObject::Rotation() const { return parent_ ? parent_->Rotation() + localRotation : localRotation; }

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (!building_) RefreshActivity();
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void SceneObject::SetParent(SceneObject* parent) {
  if (parent_ == parent) return;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (!building_) RefreshActivity();
}

// Checks every direct child before searching deeper, so a direct match wins over one nested under
// an earlier sibling.
SceneObject* SceneObject::FindChild(std::string_view childName) const {
  for (SceneObject* c : children_)
    if (c->name == childName) return c;
  for (SceneObject* c : children_)
    if (SceneObject* d = c->FindChild(childName)) return d;
  return nullptr;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
  c->obj_ = this;
  c->life_->name = &name;
  c->order_ = world_.NextOrder();
  Component& ref = *c;
  components_.push_back(std::move(c));
  world_.ComponentAttached(*this, ref);
}

void SceneObject::RefreshActivity() {
  if (building_ || destroyQueued_) return;
  const bool active = ActiveInHierarchy();
  // Indexed because ActivityChanged may attach components, and growth of the vector would
  // invalidate iterators.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->Alive()) continue;
    const bool now = active && c->enabled_;
    if (now != c->activeState_) {
      // Stored before the call, so a nested refresh started by the hook does not report the same
      // change twice.
      c->activeState_ = now;
      c->ActivityChanged(now);
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivity();
}

}  // namespace tr
