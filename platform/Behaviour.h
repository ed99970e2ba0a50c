#pragma once
// A class of the game's own attached to a scene object. The engine calls its hooks:
//
//   OnCreate    once, right after the object (and, for a template, its whole tree) has been built,
//               whether or not it is active.
//   OnEnable    each time it becomes enabled and active in the hierarchy (after OnCreate at build).
//   OnDisable   each time it stops being so, and before destruction if it was.
//   OnStart     once, at the start of the first frame in which it is active, before its first
//               OnFrame; a behaviour created during a frame starts in the next one.
//   OnFrame     once a frame while active, in creation order.
//   OnLateFrame once a frame after every OnFrame, the sequences and the animators.
//   OnContact   when one of the colliders on its object first overlaps another collider;
//               `other` is the other collider. Reported after the late frame steps.
//   CallOperation  animation events and scene-bound calls name an operation; return true if handled.
//               Declared with TR_OPS (platform/Reflect.h).
//
// The hooks are empty virtuals: an override never calls its base. The engine's bookkeeping lives
// in World, not here.
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Sequence.h"

namespace tr {

class Collider;

class Behaviour : public Component {
 public:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnContact(Collider& /*other*/) {}
  virtual bool CallOperation(std::string_view /*op*/) { return false; }
  // Whether CallOperation knows `op`, without calling it (scripts are checked before the run).
  [[nodiscard]] virtual bool HasOperation(std::string_view /*op*/) const { return false; }

  // Runs `seq` up to its first wait now; it then resumes as its waits say.
  void StartSequence(std::string_view routine, Sequence seq);
  // Stops every running instance of that routine on this behaviour.
  void StopSequence(std::string_view routine);
  [[nodiscard]] bool SequenceRunning(std::string_view routine) const;

 protected:
  void ActivityChanged(bool nowActive) final;

 private:
  friend class World;
  bool created_ = false;
  bool started_ = false;
};

}  // namespace tr
