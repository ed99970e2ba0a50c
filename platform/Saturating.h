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

// A float or double as a whole number: NaN is 0, anything beyond the type's range its limit. For
// times and counts a --set may have put at the float limits, which a plain cast makes undefined.
template <class F>
[[nodiscard]] constexpr int SaturatingInt(F x) {
  if (!(x == x)) return 0;
  if (x >= static_cast<F>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<F>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}
template <class F>
[[nodiscard]] constexpr long long SaturatingLong(F x) {
  if (!(x == x)) return 0;
  if (x >= static_cast<F>(LLONG_MAX)) return LLONG_MAX;
  if (x <= static_cast<F>(LLONG_MIN)) return LLONG_MIN;
  return static_cast<long long>(x);
}

}  // namespace tr
