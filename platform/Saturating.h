#pragma once
// Sums that stop at the int limits instead of wrapping, for rules that add without bound (counters,
// the stage) and for values a --set may have put at the limits.
#include <climits>
#include <cstdint>

namespace tr {

[[nodiscard]] constexpr int SaturatingAdd(int a, std::int64_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

}  // namespace tr
