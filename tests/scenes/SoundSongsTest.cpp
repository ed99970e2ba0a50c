#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "scenes/sound/Songs.h"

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

TEST(SoundSongs, TemposSuitTheirScenes) {
  const float main = FindSong("music_main")->bpm;
  EXPECT_GE(main, 120);
  EXPECT_LE(main, 150);
  EXPECT_GT(FindSong("music_boss")->bpm, main);
}

}  // namespace
}  // namespace tr::sound
