/*
 * Plays sprite states on the object's image from a single clock, time_, from which the shown
 * frame, the normalized time and the due events are all derived. Play sets the clock and OnFrame
 * advances it; both then show the frame before firing its events.
 */
#include "hud/UiImageAnimator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Device.h"
#include "platform/Saturating.h"
#include "platform/SceneObject.h"

namespace {
constexpr float kFrameSlack = 1e-4f;  // a frame boundary reached within float error counts
const std::string kNoState;
}  // namespace

void UiImageAnimator::Play(std::string_view state, float normalizedTime) {
  for (const auto& s : states) {
    if (!s || s->name != state) continue;
    current_ = s;
    time_ = normalizedTime * s->Length();
    Apply();
    const long k = FrameCount(time_);
    FireEvents(k - 1, k);  // the starting frame's events fire as it is shown
    return;
  }
  tr::Log::ErrorOnce("anim-state " + std::string(state), "No animation state \"" + std::string(state) + "\" on " + Obj().name +
                                                             "; the states are the anim lines of content/.");
}

const std::string& UiImageAnimator::CurrentState() const { return current_ ? current_->name : kNoState; }

float UiImageAnimator::NormalizedTime() const {
  if (!current_) return 0;
  const float len = current_->Length();
  return len > 0 ? time_ / len : 0;
}

// Counts without wrapping, so laps stay distinct: at 10 fps, 0.25 s gives 2. A state with no frame
// rate stays at 0.
long UiImageAnimator::FrameCount(float t) const {
  if (!current_ || current_->fps <= 0) return 0;
  // Far beyond any real clock, and room to count on from there.
  return static_cast<long>(tr::SaturatingLong(std::clamp(std::floor(double{t} * current_->fps + kFrameSlack), -1e15, 1e15)));
}

int UiImageAnimator::FrameIndex() const {
  if (!current_ || current_->frames.empty()) return -1;
  const long n = static_cast<long>(current_->frames.size());
  long k = FrameCount(time_);
  // The second modulo keeps negative counts in range: with 4 frames, -1 becomes 3.
  if (current_->loop)
    k = ((k % n) + n) % n;
  else
    k = k < 0 ? 0 : (k >= n ? n - 1 : k);
  return static_cast<int>(k);
}

void UiImageAnimator::OnFrame() {
  if (!current_) return;
  // Read before the clock moves, so frames skipped by a long step still fire their events; a clock
  // running backwards fires none.
  const long from = FrameCount(time_);
  time_ += GetWorld().DeltaTime() * speed;
  Apply();
  FireEvents(from, FrameCount(time_));
}

void UiImageAnimator::Apply() {
  const int idx = FrameIndex();
  if (idx < 0) return;
  if (auto* img = Obj().GetComponent<tr::UiImage>()) img->sprite = current_->frames[static_cast<size_t>(idx)];
}

void UiImageAnimator::FireEvents(long fromFrame, long toFrame) {
  if (!current_ || current_->events.empty() || current_->frames.empty()) return;
  const long n = static_cast<long>(current_->frames.size());
  // Kept to notice, after each operation, that an event switched the state or destroyed this
  // component.
  const auto shown = current_;
  tr::Ref<UiImageAnimator> self = RefTo(this);
  // With 4 frames, a jump from 0 to 100 starts at 92 and fires frames 93 to 100.
  fromFrame = std::max(fromFrame, toFrame - 2 * n);  // a clock that leapt ahead fires a lap's events, not billions
  for (long k = fromFrame + 1; k <= toFrame; ++k) {
    if (!shown->loop && k >= n) break;  // a held last frame fires once
    const long frame = ((k % n) + n) % n;
    for (const tr::AnimEventDef& ev : shown->events) {
      if (ev.frame != frame) continue;
      const auto& comps = Obj().Components();
      bool handled = false;
      for (size_t i = 0; i < comps.size(); ++i) {
        auto* b = dynamic_cast<tr::Behaviour*>(comps[i].get());
        if (b && b->IsActiveAndEnabled() && b->CallOperation(ev.op)) handled = true;
        // self must be tested first, since current_ is a member of an object that may be gone.
        if (!self || current_ != shown) return;  // the event changed the state or removed us
      }
      if (!handled) tr::LogUnhandledEvent(Obj(), shown->name, ev.op);
    }
  }
}
