#pragma once
// The tap ball, the toy for waiting: a ball that grows to full size and, tapped, vanishes and pops
// up somewhere else. No points and no end, so it fits any screen where the player waits.
#include "platform/World.h"

class MinigameMaster;

namespace scenes {

// Builds the ball as a world object under `parent`, which places it: the ball starts at the
// parent's origin and jumps within x -1..1 and y -0.4..0.4 of the parent's units (scale the parent
// to make the ball and its playground smaller). With a frame, the ball waits for its "GO!";
// without one it plays at once. A canvas drawn over that part of the screen hides it.
tr::SceneObject& AddTapball(tr::World& w, tr::SceneObject& parent, MinigameMaster* frame = nullptr);

}  // namespace scenes
