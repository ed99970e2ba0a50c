/*
 * Turns times into contest weeks and back, counting in whole days since the epoch. WeekStartMs
 * rounds a time down to its Monday; WeekLabel names the ISO week from that start, and ParseWeek
 * inverts it, using WeekLabel itself to check the result.
 */
#include "server/Week.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace lb {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Rounds down where plain division rounds toward zero, so a time before 1970 lands in its own day:
// -1 ms gives day -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since the epoch of the Monday on or before `day` (the epoch was a Thursday).
std::int64_t MondayOf(std::int64_t day) { return day - ((day % 7 + 7 + 3) % 7); }

std::int64_t DayOf(int y, unsigned m, unsigned d) {
  return sys_days{std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d}}.time_since_epoch().count();
}

}  // namespace

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t WeekStartMs(std::int64_t atMs) { return MondayOf(FloorDiv(atMs, kDayMs)) * kDayMs; }

std::string WeekLabel(std::int64_t weekStartMs) {
  // A week belongs to the year of its Thursday: the one starting Monday 2024-12-30 has Thursday
  // 2025-01-02, so it is 2025-W01.
  const std::int64_t thursday = FloorDiv(weekStartMs, kDayMs) + 3;
  const std::chrono::year_month_day ymd{sys_days{days{thursday}}};
  const int year = static_cast<int>(ymd.year());
  const std::int64_t week = (thursday - DayOf(year, 1, 1)) / 7 + 1;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-W%02d", year, static_cast<int>(week));
  return buf;
}

std::optional<std::int64_t> ParseWeek(std::string_view label) {
  if (label.size() != 8 || label[4] != '-' || label[5] != 'W') return std::nullopt;
  int year = 0, week = 0;
  // from_chars alone would accept a minus sign, so each character is checked first.
  auto digits = [](std::string_view s, int& out) {
    for (char c : s) {
      if (c < '0' || c > '9') return false;
    }
    return std::from_chars(s.data(), s.data() + s.size(), out).ec == std::errc{};
  };
  if (!digits(label.substr(0, 4), year) || !digits(label.substr(6, 2), week) || week < 1 || year < 1970) return std::nullopt;
  // January 4 is always in week 1. "2025-W53" gives 2025-12-29, whose label is 2026-W01, so it is
  // refused.
  const std::int64_t start = (MondayOf(DayOf(year, 1, 4)) + 7 * (week - 1)) * kDayMs;
  // Week 53 exists only in some years; the round trip tells.
  if (WeekLabel(start) != label) return std::nullopt;
  return start;
}

}  // namespace lb
