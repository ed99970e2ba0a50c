#pragma once
// What a reference shows in traces: the name of its target, empty when absent.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Audio.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/World.h"

namespace tr {

template <class T>
[[nodiscard]] std::string NameOf(const Ref<T>& r) {
  if constexpr (std::is_same_v<T, SceneObject>)
    return r ? r->name : std::string();
  else
    return r ? r->Obj().name : std::string();
}
[[nodiscard]] inline std::string NameOf(const TemplateRef& t) { return t ? t->name : std::string(); }
[[nodiscard]] inline std::string NameOf(const SoundClip& c) { return c ? c->name : std::string(); }
[[nodiscard]] inline std::string NameOf(const SpriteRef& s) { return s ? s->name : std::string(); }

// A list of references as their names, comma-separated, one place per entry.
template <class T>
[[nodiscard]] std::string NamesOf(const std::vector<T>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + NameOf(list[i]);
  return out;
}

}  // namespace tr
