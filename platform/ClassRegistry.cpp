/*
 * Keeps one table from class name to factory, which registration fills and the probe and name
 * lookups read.
 */
#include "platform/ClassRegistry.h"

#include <map>

namespace tr {

namespace {
std::map<std::string, ClassFactory, std::less<>>& Classes() {
  // Built on first use, so registration works even during static initialisation.
  static std::map<std::string, ClassFactory, std::less<>> classes;
  return classes;
}
}  // namespace

// A repeated name replaces the earlier factory.
void RegisterClass(const std::string& name, ClassFactory make) { Classes()[name] = std::move(make); }

std::unique_ptr<Component> MakeProbe(std::string_view name) {
  auto it = Classes().find(name);
  return it == Classes().end() ? nullptr : it->second();
}

std::vector<std::string> ClassNames() {
  std::vector<std::string> out;
  for (auto& [k, v] : Classes()) out.push_back(k);
  return out;
}

}  // namespace tr
