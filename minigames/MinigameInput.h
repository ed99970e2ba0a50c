#pragma once
// What the minigames share: the tap and the hit test they read, whether play is accepted, and
// the clamped linear step they move things with.
#include "platform/Physics.h"
#include "platform/World.h"

class MinigameMaster;

namespace minigame {

// The one touch when exactly one finger is on the screen; nullptr otherwise.
[[nodiscard]] const tr::Touch* OnlyTouch(const tr::World& w);
// A tap: exactly one finger on the screen, in its beginning phase this frame.
[[nodiscard]] const tr::Touch* Tap(const tr::World& w);
// Under the assist, a finger held down (alone on the screen) taps again every kHoldRepeat seconds
// it stays; `held` is the caller's count of the hold, cleared when the finger lifts or a new one
// lands. Without the assist it never taps.
inline constexpr float kHoldRepeat = 0.125f;
[[nodiscard]] bool HeldRepeat(const tr::World& w, float& held);
// The collider under a screen point: the point in the world through the main camera, tested
// as a ray of zero length. nullptr when there is none.
[[nodiscard]] tr::Collider* HitTest(const tr::World& w, tr::Vec2 screen);
// A player action counts: the frame is playing (not `over`) and no scene transition runs.
// Without a frame nothing counts.
[[nodiscard]] bool Playing(const MinigameMaster* frame);
// From a towards b by the fraction t, held to 0..1 so a long frame never overshoots.
[[nodiscard]] float Lerp(float a, float b, float t);

}  // namespace minigame
