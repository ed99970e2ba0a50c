/*
 * Connects components to their object and world: activity changes become hook calls, sequence
 * requests go to World under the behaviour and routine name, and the two waits record in the
 * promise when to resume.
 */
#include "platform/Component.h"

#include "platform/SceneObject.h"
#include "platform/World.h"

namespace tr {

// Valid only once attached, since obj_ starts as null.
World& Component::GetWorld() const { return obj_->GetWorld(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (obj_) obj_->RefreshActivity();
}

bool Component::IsActiveAndEnabled() const { return enabled_ && life_->alive && obj_ && obj_->ActiveInHierarchy(); }

void Behaviour::ActivityChanged(bool nowActive) {
  if (!created_) return;  // the build finishes first; OnEnable follows OnCreate then
  if (nowActive)
    OnEnable();
  else
    OnDisable();
}

void Behaviour::StartSequence(std::string_view routine, Sequence seq) {
  GetWorld().StartSequence(*this, routine, std::move(seq));
}
void Behaviour::StopSequence(std::string_view routine) { GetWorld().StopSequence(*this, routine); }
bool Behaviour::SequenceRunning(std::string_view routine) const { return GetWorld().SequenceRunning(*this, routine); }

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  World& w = World::Current();
  const double ns = static_cast<double>(seconds) * 1e9;
  // The clock is chosen when the wait begins, and wakeNs below is measured on that same clock.
  h.promise().onPauseClock = w.Paused();
  // Adding 0.5 rounds to the nearest nanosecond; a zero or negative wait adds nothing.
  h.promise().wakeNs = (w.Paused() ? w.PauseNs() : w.NowNs()) + (ns > 0 ? static_cast<std::int64_t>(ns + 0.5) : 0);
  h.promise().wakeFrame = w.FrameIndex() + 1;
}

void WaitFrame::await_suspend(Sequence::Handle h) const noexcept {
  World& w = World::Current();
  h.promise().onPauseClock = false;
  h.promise().wakeNs = 0;
  h.promise().wakeFrame = w.FrameIndex() + 1;
}

}  // namespace tr
