#include "scenes/sound/Sounds.h"

#include <mutex>
#include <string>

#include "platform/audio/Music.h"
#include "platform/audio/Synth.h"
#include "scenes/sound/SfxRecipes.h"
#include "scenes/sound/Songs.h"

namespace tr::sound {

namespace {
constexpr float kPeak = 0.708f;  // -3 dBFS: loud enough, with room for the mixer to add voices

struct Entry {
  std::string_view name;
  std::once_flag once;
  std::shared_ptr<const audio::SampleBuffer> clip;
};

// One entry per clip; the vector is filled once and never resized, so entries stay put.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries = [] {
    std::vector<std::string_view> names = SfxNames();
    for (std::string_view song : SongNames()) names.push_back(song);
    std::vector<Entry> list(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) list[i].name = names[i];
    return list;
  }();
  return entries;
}

std::shared_ptr<const audio::SampleBuffer> Render(std::string_view name) {
  audio::SampleBuffer buffer;
  if (const audio::SfxRecipe* recipe = FindSfxRecipe(name))
    buffer = audio::RenderSfx(*recipe);
  else if (const audio::Song* song = FindSong(name))
    buffer = audio::RenderSong(*song);
  buffer.name = std::string(name);
  audio::NormalizePeak(buffer, kPeak);
  return std::make_shared<const audio::SampleBuffer>(std::move(buffer));
}
}  // namespace

std::shared_ptr<const audio::SampleBuffer> Clip(std::string_view name) {
  for (Entry& e : Entries()) {
    if (e.name != name) continue;
    std::call_once(e.once, [&e] { e.clip = Render(e.name); });
    return e.clip;
  }
  return nullptr;
}

std::vector<std::string_view> ClipNames() {
  std::vector<std::string_view> names;
  for (const Entry& e : Entries()) names.push_back(e.name);
  return names;
}

}  // namespace tr::sound
