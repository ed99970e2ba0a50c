#pragma once
// Contest weeks: they start Monday 00:00 UTC and are named as ISO weeks ("2026-W51").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lb {

inline constexpr std::int64_t kDayMs = 86'400'000;
inline constexpr std::int64_t kWeekMs = 7 * kDayMs;

// Milliseconds since the epoch on the system clock.
[[nodiscard]] std::int64_t NowMs();
// The start of the week that holds `atMs`.
[[nodiscard]] std::int64_t WeekStartMs(std::int64_t atMs);
// "2026-W51" for the week starting at `weekStartMs`.
[[nodiscard]] std::string WeekLabel(std::int64_t weekStartMs);
// The start of the week named `label`; empty for anything but a real ISO week "YYYY-Www".
[[nodiscard]] std::optional<std::int64_t> ParseWeek(std::string_view label);

}  // namespace lb
