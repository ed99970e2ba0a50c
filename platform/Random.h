#pragma once
// The one seeded generator behind every random choice of the game, so a seed replays a run.
#include <array>
#include <cstdint>

namespace tr {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  // Integers from a (included) to b (excluded); b <= a gives a.
  [[nodiscard]] static int Range(int a, int b);
  // Reals from a to b, both ends included.
  [[nodiscard]] static float Range(float a, float b);
  [[nodiscard]] static float Value();  // 0..1 inclusive
  // The generator's whole state, and putting it back: a game's replay goes on from where it was.
  [[nodiscard]] static std::array<std::uint64_t, 2> State();
  static void Restore(const std::array<std::uint64_t, 2>& state);

 private:
  static std::uint64_t Next();
};

}  // namespace tr
