#pragma once
// The game's rules give many speeds and counters per tick, a sixtieth of a second; the platform's
// frame time is in seconds. An object moving `speed` per tick goes PerTick(speed, dt) in a frame.
inline constexpr float kTicksPerSecond = 60.0f;

// Ticks in a frame of `dt` seconds.
[[nodiscard]] constexpr float TicksIn(float dt) { return kTicksPerSecond * dt; }

// A per-tick amount over a frame of `dt` seconds: perTick x 60 x dt, multiplied in that order so
// every caller rounds the same way.
[[nodiscard]] constexpr float PerTick(float perTick, float dt) { return perTick * kTicksPerSecond * dt; }

// Amounts that carry their unit in their type, for the rules' constants. A rule turns one into a
// number of its own kind through these and never multiplies a frame time in by hand.
struct Seconds {  // of game time
  float value;
};
struct Ticks {  // sixtieths of a second of game time
  float value;
};
struct Frames {  // whole frames, whatever their length
  int value;
};
struct PerSecond {  // a change per second of game time
  float value;
  // The change over a frame of `dt` seconds.
  [[nodiscard]] constexpr float Over(float dt) const { return value * dt; }
};
