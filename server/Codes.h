#pragma once
#include <string>

namespace lb {

// Letters and digits a player cannot misread: no 0/O, 1/I/L.
inline constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr std::size_t kCodeLength = 10;

// A winner's code from the system's secure random source. Throws std::runtime_error when the
// source fails (never falls back to a weaker one).
[[nodiscard]] std::string MakeWinnerCode();

}  // namespace lb
