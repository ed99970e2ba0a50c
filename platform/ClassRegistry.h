#pragma once
// Behaviour classes by name, so the simulator can check a Class.field before any instance lives.
// Each game folder registers its classes in one function (e.g. RegisterRunClasses()).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace tr {

using ClassFactory = std::function<std::unique_ptr<Component>()>;

void RegisterClass(const std::string& name, ClassFactory make);
template <class T>
void RegisterClass() {
  T probe;
  RegisterClass(probe.ClassName(), [] { return std::make_unique<T>(); });
}
// A detached instance to list the class's fields (its hooks never run); nullptr if unknown.
[[nodiscard]] std::unique_ptr<Component> MakeProbe(std::string_view name);
[[nodiscard]] std::vector<std::string> ClassNames();

}  // namespace tr
