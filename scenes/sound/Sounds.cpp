#include "scenes/sound/Sounds.h"

#include <algorithm>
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

bool g_deferSongs = false;
// Clips handed out silent, waiting for their sound (only with g_deferSongs): effects, then tunes.
std::vector<std::shared_ptr<audio::SampleBuffer>>& Pending() {
  static std::vector<std::shared_ptr<audio::SampleBuffer>> pending;
  return pending;
}
std::size_t g_pendingEffects = 0;  // the first ones of Pending()

std::shared_ptr<const audio::SampleBuffer> Make(std::string_view name) {
  if (!g_deferSongs) return Render(name);
  const audio::SfxRecipe* effect = FindSfxRecipe(name);
  const audio::Song* song = effect ? nullptr : FindSong(name);
  if (!effect && !song) return Render(name);
  auto silent = std::make_shared<audio::SampleBuffer>();
  silent->name = std::string(name);
  silent->samples.assign(effect ? audio::SfxSamples(*effect) : audio::SongSamples(*song), 0.0f);
  if (effect)
    Pending().insert(Pending().begin() + static_cast<std::ptrdiff_t>(g_pendingEffects++), silent);
  else
    Pending().push_back(silent);
  return silent;
}
}  // namespace

std::shared_ptr<const audio::SampleBuffer> Clip(std::string_view name) {
  for (Entry& e : Entries()) {
    if (e.name != name) continue;
    std::call_once(e.once, [&e] { e.clip = Make(e.name); });
    return e.clip;
  }
  return nullptr;
}

void DeferSongs(bool on) { g_deferSongs = on; }

bool RenderNextSong() {
  if (Pending().empty()) return false;
  const std::shared_ptr<audio::SampleBuffer> clip = Pending().front();
  Pending().erase(Pending().begin());
  if (g_pendingEffects > 0) --g_pendingEffects;
  const auto sound = Render(clip->name);
  // Same length by construction (SfxSamples, SongSamples); the copy keeps the buffer the game holds.
  std::copy_n(sound->samples.begin(), std::min(sound->samples.size(), clip->samples.size()), clip->samples.begin());
  return true;
}

std::vector<std::string_view> ClipNames() {
  std::vector<std::string_view> names;
  for (const Entry& e : Entries()) names.push_back(e.name);
  return names;
}

}  // namespace tr::sound
