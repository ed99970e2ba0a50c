#include "sound/Sounds.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

#include "platform/audio/Music.h"
#include "platform/audio/Synth.h"
#include "sound/SfxRecipes.h"
#include "sound/Songs.h"

namespace tr::sound {

namespace {
constexpr float kPeak = 0.708f;  // -3 dBFS: loud enough, with room for the mixer to add voices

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
// Songs handed out silent, waiting for their notes (only with g_deferSongs).
std::vector<std::shared_ptr<audio::SampleBuffer>>& Pending() {
  static std::vector<std::shared_ptr<audio::SampleBuffer>> pending;
  return pending;
}

std::shared_ptr<const audio::SampleBuffer> Make(std::string_view name) {
  const audio::Song* song = g_deferSongs ? FindSong(name) : nullptr;
  if (!song) return Render(name);
  auto silent = std::make_shared<audio::SampleBuffer>();
  silent->name = std::string(name);
  silent->samples.assign(audio::SongSamples(*song), 0.0f);
  Pending().push_back(silent);
  return silent;
}

std::size_t LengthOf(std::string_view name) {
  if (const audio::SfxRecipe* recipe = FindSfxRecipe(name)) return audio::SfxSamples(*recipe);
  if (const audio::Song* song = FindSong(name)) return audio::SongSamples(*song);
  return 0;
}

// One clip per name, made on first use; the list is filled once and never changes.
std::vector<std::shared_ptr<const audio::SampleBuffer>>& Entries() {
  static std::vector<std::shared_ptr<const audio::SampleBuffer>> entries = [] {
    std::vector<std::string_view> names = SfxNames();
    for (std::string_view song : SongNames()) names.push_back(song);
    std::vector<std::shared_ptr<const audio::SampleBuffer>> list;
    for (std::string_view name : names) {
      auto clip = std::make_shared<audio::SampleBuffer>();
      clip->name = std::string(name);
      clip->deferred = std::make_shared<audio::DeferredSamples>();
      clip->deferred->length = LengthOf(name);
      clip->deferred->make = [name] { return Make(name); };
      list.push_back(std::move(clip));
    }
    return list;
  }();
  return entries;
}

// The clips in the order a warm-up makes them: the tunes, which take longest, first.
std::vector<const audio::SampleBuffer*> WarmUpOrder() {
  std::vector<const audio::SampleBuffer*> order;
  for (const auto& clip : Entries())
    if (FindSong(clip->name)) order.push_back(clip.get());
  for (const auto& clip : Entries())
    if (!FindSong(clip->name)) order.push_back(clip.get());
  return order;
}

// Makes `clip` now, never deferred: the warm-up's way, which must not leave a silent tune behind.
void MakeNow(const audio::SampleBuffer& clip) {
  audio::DeferredSamples& d = *clip.deferred;
  std::call_once(d.once, [&d, &clip] {
    d.made = Render(clip.name);
    d.ready = true;
  });
}

struct WarmUp {
  std::atomic<bool> stop{false};
  std::thread thread;
  WarmUp() {
    // The list is built here, before this object, so it outlives the thread.
    thread = std::thread([this, order = WarmUpOrder()] {
      for (const audio::SampleBuffer* clip : order) {
        if (stop) return;
        MakeNow(*clip);
      }
    });
  }
  ~WarmUp() {
    stop = true;
    thread.join();
  }
};
}  // namespace

std::shared_ptr<const audio::SampleBuffer> ClipOnUse(std::string_view name) {
  for (const auto& clip : Entries())
    if (clip->name == name) return clip;
  return nullptr;
}

std::shared_ptr<const audio::SampleBuffer> Clip(std::string_view name) { return audio::Made(ClipOnUse(name)); }

void WarmUpInBackground() { static WarmUp warm; }

void DeferSongs(bool on) { g_deferSongs = on; }

bool RenderNextSong() {
  if (!Pending().empty()) {
    const std::shared_ptr<audio::SampleBuffer> song = Pending().front();
    Pending().erase(Pending().begin());
    const auto notes = Render(song->name);
    // Same length by construction (SongSamples); the copy keeps the buffer the game already holds.
    std::copy_n(notes->samples.begin(), std::min(notes->samples.size(), song->samples.size()), song->samples.begin());
    return true;
  }
  for (const audio::SampleBuffer* clip : WarmUpOrder())
    if (!clip->deferred->ready) {
      MakeNow(*clip);
      return true;
    }
  return false;
}

std::vector<std::string_view> ClipNames() {
  std::vector<std::string_view> names;
  for (const auto& clip : Entries()) names.push_back(clip->name);
  return names;
}

}  // namespace tr::sound
