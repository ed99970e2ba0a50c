/*
 * Holds one process-wide state of two 64-bit words, which Next() advances by a step for each draw.
 * Value() and the integer Range() draw from it directly, the real Range() through Value(). A seed
 * therefore repeats a run only when the draws come in the same order and number.
 */
#include "platform/Random.h"

namespace tr {

namespace {
std::uint64_t g_state[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  g_state[0] = SplitMix(x);
  g_state[1] = SplitMix(x);
  if (g_state[0] == 0 && g_state[1] == 0) g_state[1] = 1;
}

std::array<std::uint64_t, 2> Random::State() { return {g_state[0], g_state[1]}; }

void Random::Restore(const std::array<std::uint64_t, 2>& state) {
  g_state[0] = state[0];
  g_state[1] = state[1];
  if (g_state[0] == 0 && g_state[1] == 0) g_state[1] = 1;  // xorshift never leaves the zero state
}

// xorshift128+: small, fast, and identical on every platform (unlike std distributions).
std::uint64_t Random::Next() {
  std::uint64_t s1 = g_state[0];
  const std::uint64_t s0 = g_state[1];
  g_state[0] = s0;
  s1 ^= s1 << 23;
  g_state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return g_state[1] + s0;
}

int Random::Range(int a, int b) {
  // An empty range returns without a draw, so the state does not move.
  if (b <= a) return a;
  // Widened first, since b - a can overflow an int: from -2000000000 to 2000000000 the span is
  // 4000000000.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
}

float Random::Value() {
  constexpr std::uint32_t kMax = (1u << 24) - 1;
  // Keeps the top 24 bits, which a float holds exactly; dividing by 16777215 rather than 16777216
  // lets the result reach 1.
  return static_cast<float>(static_cast<std::uint32_t>(Next() >> 40) & kMax) / static_cast<float>(kMax);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace tr
