#include "platform/Sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/Device.h"
#include "platform/Saturating.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace tr {

namespace {
const std::string kNoState;
}  // namespace

void LogUnhandledEvent(const SceneObject& obj, std::string_view state, std::string_view op) {
  Log::ErrorOnce("anim-event " + std::string(state) + " " + std::string(op),
                 "Animation event " + std::string(op) + " of " + std::string(state) + " on " + obj.name +
                     " reached no behaviour that has that operation.");
}

void SpriteAnimator::Play(std::string_view state, float normalizedTime) {
  if (PlayKnown(state, normalizedTime)) return;
  // A name the code plays and the content lacks: the object keeps what it shows.
  Log::ErrorOnce("anim-state " + std::string(state), "No animation state \"" + std::string(state) + "\" on " + Obj().name +
                                                         "; the states are the anim lines of content/.");
}

bool SpriteAnimator::PlayKnown(std::string_view state, float normalizedTime) {
  for (const auto& s : states) {
    if (s->name != state) continue;
    current_ = s;
    time_ = normalizedTime * s->Length();
    begun_ = true;
    Apply();
    // Events of the frame the state starts on fire as it is first shown.
    FireEvents(time_, time_, true);
    return true;
  }
  return false;
}

const std::string& SpriteAnimator::CurrentState() const { return current_ ? current_->name : kNoState; }

float SpriteAnimator::NormalizedTime() const {
  if (!current_) return 0;
  const float len = current_->Length();
  return len > 0 ? time_ / len : 0;
}

void SpriteAnimator::Apply() {
  if (!current_ || current_->frames.empty()) return;
  auto* r = Obj().GetComponent<SpriteRenderer>();
  if (!r) return;
  const int n = static_cast<int>(current_->frames.size());
  int idx = SaturatingInt(std::floor(time_ * current_->fps + 1e-4f));
  if (current_->loop)
    idx = ((idx % n) + n) % n;
  else
    idx = idx < 0 ? 0 : (idx >= n ? n - 1 : idx);
  r->sprite = current_->frames[static_cast<size_t>(idx)];
}

void SpriteAnimator::FireEvents(float from, float to, bool includeFrom) {
  if (!current_ || current_->events.empty() || current_->fps <= 0) return;
  const float len = current_->Length();
  const int n = static_cast<int>(current_->frames.size());
  Ref<SpriteAnimator> self = RefTo(this);
  auto shown = current_;
  // Each event fires when its frame's start time is crossed, lap by lap for loops.
  // Laps far beyond any real clock are clamped; a clock that leapt ahead fires two laps' events at most.
  auto laps = [&](float t) {
    return current_->loop && len > 0 ? SaturatingLong(std::clamp(std::floor(double{t} / len), -1e15, 1e15)) : 0LL;
  };
  const long long lapTo = laps(to);
  const long long lapFrom = std::max(laps(from), lapTo - 1);
  for (long long lap = lapFrom; lap <= lapTo; ++lap) {
    for (const AnimEventDef& ev : shown->events) {
      if (ev.frame < 0 || ev.frame >= n) continue;
      const float t = static_cast<float>(lap) * len + ev.frame / shown->fps;
      const bool hit = includeFrom ? (t >= from - 1e-5f && t <= to + 1e-5f) : (t > from + 1e-5f && t <= to + 1e-5f);
      if (!hit) continue;
      SceneObject& o = Obj();
      bool handled = false;
      for (size_t k = 0; k < o.Components().size(); ++k) {
        auto* b = dynamic_cast<Behaviour*>(o.Components()[k].get());
        if (b && b->IsActiveAndEnabled() && b->CallOperation(ev.op)) handled = true;
        if (!self || current_ != shown) return;  // the event changed the state or removed us
      }
      if (!handled) LogUnhandledEvent(o, shown->name, ev.op);
    }
  }
}

void SpriteAnimator::Step(float dt) {
  if (!begun_) {
    begun_ = true;
    if (!current_ && !startState.empty()) {
      Play(startState, 0);
      return;
    }
  }
  if (!current_) return;
  const float from = time_;
  // A non-looping state holds its last frame while its clock keeps counting past 1.
  time_ += dt * speed;
  Apply();
  FireEvents(from, time_, false);
}

}  // namespace tr
