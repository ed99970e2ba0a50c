#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/Music.h"
#include "sound/Songs.h"
#include "sound/Sounds.h"

namespace tr::sound {
namespace {

constexpr int kStepsPerBar = 16;

int Steps(const std::string& notes) {
  std::istringstream in(notes);
  std::string token;
  int n = 0;
  while (in >> token) ++n;
  return n;
}

// Every step is a known one, and a step too many or too few in one pattern would slide that
// track against the others.
TEST(SoundSongs, EveryTrackFillsWholeBarsAndRepeatsEvenly) {
  ASSERT_EQ(SongNames().size(), 4u);
  for (std::string_view name : SongNames()) {
    SCOPED_TRACE(std::string(name));
    const audio::Song* song = FindSong(name);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->name, name);
    EXPECT_EQ(audio::CheckSong(*song), "");  // a bad step would be a silent gap in the game
    int longest = 0;
    for (const audio::Track& t : song->tracks) longest = std::max(longest, Steps(t.notes));
    EXPECT_GE(longest, 4 * kStepsPerBar);
    EXPECT_LE(longest, 16 * kStepsPerBar);
    for (const audio::Track& t : song->tracks) {
      const int steps = Steps(t.notes);
      EXPECT_EQ(steps % kStepsPerBar, 0) << t.notes;
      EXPECT_EQ(longest % steps, 0) << t.notes;
    }
  }
  EXPECT_EQ(FindSong("music_none"), nullptr);
}

// The browser build hands tunes out silent and writes their notes in later: same buffer, same
// length all along, and in the end the same sound as a tune rendered at once (up to its level).
TEST(SoundSongs, DeferredTunesKeepTheirLengthAndGetTheirNotes) {
  DeferSongs(true);
  std::vector<std::shared_ptr<const audio::SampleBuffer>> held;
  for (std::string_view name : SongNames()) {
    held.push_back(Clip(name));
    ASSERT_NE(held.back(), nullptr);
    if (std::any_of(held.back()->samples.begin(), held.back()->samples.end(), [](float v) { return v != 0; }))
      GTEST_SKIP() << "an earlier test in this process made the tunes already; ctest runs each test on its own";
    EXPECT_EQ(held.back()->samples.size(), audio::SongSamples(*FindSong(name)));
    EXPECT_TRUE(std::all_of(held.back()->samples.begin(), held.back()->samples.end(), [](float v) { return v == 0; }));
  }
  const auto sfx = Clip("jump");
  ASSERT_NE(sfx, nullptr);
  EXPECT_FALSE(sfx->samples.empty());  // sound effects are small and made at once
  // The waiting tunes first, then every clip not yet made, one a call.
  std::size_t rendered = 0;
  while (RenderNextSong()) ++rendered;
  EXPECT_GE(rendered, SongNames().size());
  EXPECT_FALSE(RenderNextSong());
  DeferSongs(false);
  for (std::size_t i = 0; i < held.size(); ++i) {
    const std::string_view name = SongNames()[i];
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(Clip(name), held[i]);  // the game keeps the buffer it was given
    const audio::SampleBuffer direct = audio::RenderSong(*FindSong(name));
    ASSERT_EQ(direct.samples.size(), held[i]->samples.size());
    float peakDirect = 0, peakHeld = 0;
    for (float v : direct.samples) peakDirect = std::max(peakDirect, std::abs(v));
    for (float v : held[i]->samples) peakHeld = std::max(peakHeld, std::abs(v));
    ASSERT_GT(peakHeld, 0.1f);
    const float scale = peakHeld / peakDirect;
    for (std::size_t k = 0; k < direct.samples.size(); k += 997)
      ASSERT_NEAR(held[i]->samples[k], direct.samples[k] * scale, 1e-5f);
  }
}

TEST(SoundSongs, TemposSuitTheirScenes) {
  const float main = FindSong("music_main")->bpm;
  EXPECT_GE(main, 120);
  EXPECT_LE(main, 150);
  EXPECT_GT(FindSong("music_boss")->bpm, main);
}

}  // namespace
}  // namespace tr::sound
