/*
 * Keeps one entry per pressed source and works out name changes by searching those entries, so
 * there is no separate count to keep in step. Press and Release report only the first and last
 * holder of a name.
 */
#include "platform/sdl/HeldKeys.h"

#include <algorithm>

namespace tr::sdl {

bool HeldKeys::Press(std::uint32_t group, std::int32_t code, std::string_view name) {
  const bool known = std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.group == group && h.code == code; });
  if (known) return false;
  // Asked before the new entry is added, or the name would find itself.
  const bool first = !NameHeld(name);
  held_.push_back({group, code, std::string(name)});
  return first;
}

std::string HeldKeys::Release(std::uint32_t group, std::int32_t code) {
  auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.group == group && h.code == code; });
  if (it == held_.end()) return {};
  std::string name = std::move(it->name);
  // The entry has to go before NameHeld looks, so that only other sources count.
  held_.erase(it);
  return NameHeld(name) ? std::string() : name;
}

std::vector<std::string> HeldKeys::ReleaseGroup(std::uint32_t group) {
  std::vector<std::string> released;
  // Codes are collected first because Release erases from held_, which would upset a loop over it.
  std::vector<std::int32_t> codes;
  for (const Held& h : held_)
    if (h.group == group) codes.push_back(h.code);
  for (std::int32_t c : codes)
    if (std::string n = Release(group, c); !n.empty()) released.push_back(std::move(n));
  return released;
}

std::vector<std::string> HeldKeys::ReleaseAll() {
  std::vector<std::string> released;
  for (const Held& h : held_)
    if (std::find(released.begin(), released.end(), h.name) == released.end()) released.push_back(h.name);
  held_.clear();
  return released;
}

bool HeldKeys::NameHeld(std::string_view name) const {
  return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.name == name; });
}

}  // namespace tr::sdl
