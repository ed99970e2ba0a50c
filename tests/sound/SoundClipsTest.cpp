/*
 * Checks the game's sound clips as rendered sample buffers, without playing them. Two name lists
 * split the clips into effects and looping tunes; together they must equal the set of clip names,
 * and each group then gets its own limits on length, loudness and end samples. Pitch movement is
 * judged by counting sign changes in two stretches of a clip. The last two tests cover identity:
 * threads asking for one clip share a buffer, and a clip handed out before it is made ends up with
 * the same samples as a direct render.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <thread>

#include "platform/audio/Music.h"
#include "platform/audio/Synth.h"
#include "sound/SfxRecipes.h"
#include "sound/Songs.h"
#include "sound/Sounds.h"

namespace tr::sound {
namespace {

// 10^(-3/20) is about 0.708. The last test also scales its own renders to this level, so it must
// match the level the clips are made at.
constexpr float kPeak = 0.708f;  // -3 dBFS

// A new clip must be added here or to kMusic, or the name test fails; the list chosen also decides
// which limits apply to it.
const char* const kEffects[] = {"jump",      "jump2",      "landing",      "hurt",        "gameover",      "gameover_small",
                                "win",       "stomp",      "disc",         "golddisc",    "health",        "headphones",
                                "explosion", "granny",     "tomato_throw", "splat",       "ninja_jump",    "beam",
                                "beamload",  "comic",      "button",       "score",       "highscore",     "roar",
                                "shoot",     "step",       "start",        "success",     "load",          "reset",
                                "infopage",  "boss_hurt",  "boss_blast",   "boss_charge", "bounce",        "mg_sign",
                                "mg_key",    "mg_scratch", "mg_dodge",     "mg_bra_hit",  "mg_mail_right", "mg_mail_wrong"};
const char* const kMusic[] = {"music_main", "music_boss", "music_title", "music_minigame"};

// An empty buffer gives 0, so it fails the loudness checks instead of dividing by zero.
double Rms(const std::vector<float>& s) {
  double e = 0;
  for (float x : s) e += static_cast<double>(x) * x;
  return s.empty() ? 0 : std::sqrt(e / static_cast<double>(s.size()));
}

// Zero crossings per second over one stretch: a rough measure of pitch.
double CrossingRate(const audio::SampleBuffer& b, double from, double to) {
  // from and to are fractions of the clip, not seconds: 0.6 to 0.8 of 1000 samples is 600 to 800.
  const auto i0 = static_cast<std::size_t>(from * static_cast<double>(b.samples.size()));
  const auto i1 = static_cast<std::size_t>(to * static_cast<double>(b.samples.size()));
  int n = 0;
  for (std::size_t i = i0 + 1; i < i1; ++i)
    if ((b.samples[i - 1] < 0) != (b.samples[i] < 0)) ++n;
  // Divides by the stretch's length in seconds: 10 crossings in 200 samples at a rate of 1000 give
  // 10 / 0.2 = 50. A steady sine crosses twice per cycle, so this is about double its frequency.
  return n / (static_cast<double>(i1 - i0) / b.rate);
}

TEST(SoundClips, EveryNameTheGameUsesExistsAndNoOther) {
  std::set<std::string> expected(std::begin(kEffects), std::end(kEffects));
  expected.insert(std::begin(kMusic), std::end(kMusic));
  std::set<std::string> names;
  for (std::string_view n : ClipNames()) names.emplace(n);
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Clip("no_such_sound"), nullptr);
  EXPECT_EQ(Clip(""), nullptr);
}

TEST(SoundClips, EffectsAreShortCleanAndAtTheSameLevel) {
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    const auto c = Clip(name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, name);
    EXPECT_EQ(c->rate, audio::kSampleRate);
    EXPECT_GT(Rms(c->samples), 0.05);
    // With a projection, max returns the original sample, not its absolute value, so peak can be
    // negative and needs abs again below.
    const float peak = std::ranges::max(c->samples, {}, [](float s) { return std::abs(s); });
    EXPECT_NEAR(std::abs(peak), kPeak, 1e-3f);
    EXPECT_GE(c->Seconds(), 0.03);
    EXPECT_LE(c->Seconds(), 1.3);
    // Starting and ending at silence: no click when played or cut at its end.
    EXPECT_LT(std::abs(c->samples.front()), 0.01f);
    EXPECT_LT(std::abs(c->samples.back()), 0.01f);
  }
}

TEST(SoundClips, LengthsFitTheirUse) {
  struct Case {
    const char* name;
    double minSeconds, maxSeconds;
  };
  // The effects test also applies to these clips, so its 0.03 s floor is the tighter one for
  // button and score.
  const Case cases[] = {{"stomp", 0.08, 0.17},  {"gameover", 1.0, 1.3}, {"beam", 0.35, 0.45},
                        {"button", 0.02, 0.08}, {"score", 0.02, 0.08},  {"jump", 0.06, 0.2}};
  for (const Case& c : cases) {
    const double s = Clip(c.name)->Seconds();
    EXPECT_GE(s, c.minSeconds) << c.name;
    EXPECT_LE(s, c.maxSeconds) << c.name;
  }
}

TEST(SoundClips, RisingAndFallingSoundsGoTheirWay) {
  // Compares a late stretch with the first fifth: 1000 crossings a second at the start need more
  // than 1300 later. Falling sounds must drop by the same factor.
  for (const char* up : {"jump", "jump2", "beamload", "headphones", "win", "ninja_jump", "boss_charge"})
    EXPECT_GT(CrossingRate(*Clip(up), 0.6, 0.8), CrossingRate(*Clip(up), 0.0, 0.2) * 1.3) << up;
  for (const char* down : {"hurt", "reset", "beam", "explosion", "gameover", "shoot", "boss_hurt", "boss_blast", "bounce"})
    EXPECT_LT(CrossingRate(*Clip(down), 0.6, 0.8), CrossingRate(*Clip(down), 0.0, 0.2) / 1.3) << down;
}

TEST(SoundClips, TunesLoopWithoutAClick) {
  for (const char* name : kMusic) {
    SCOPED_TRACE(name);
    const auto c = Clip(name);
    ASSERT_NE(c, nullptr);
    EXPECT_GE(c->Seconds(), 5.0);
    EXPECT_LE(c->Seconds(), 40.0);
    EXPECT_GT(Rms(c->samples), 0.05);
    const float peak = std::ranges::max(c->samples, {}, [](float s) { return std::abs(s); });
    EXPECT_NEAR(std::abs(peak), kPeak, 1e-3f);
    EXPECT_LT(std::abs(c->samples.front()), 0.1f);
    // When the tune loops, the last sample is followed by the first, so the step between them is
    // what would click.
    EXPECT_LT(std::abs(c->samples.back() - c->samples.front()), 0.02f);
  }
}

TEST(SoundClips, RenderedOnceAndSharedAcrossThreads) {
  std::shared_ptr<const audio::SampleBuffer> seen[4];
  std::vector<std::thread> threads;
  // Each thread writes only its own slot, and the slots are read after the joins, so the test
  // itself needs no lock.
  for (auto& s : seen) threads.emplace_back([&s] { s = Clip("music_minigame"); });
  for (auto& t : threads) t.join();
  // Compares pointers: a second render with equal samples would still fail.
  for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_EQ(Clip("music_minigame"), seen[0]);
}

// A clip made on first use keeps time from the start and, made by a play or by the background
// warm-up racing it, has exactly the samples a clip made at once has.
TEST(SoundClips, MadeOnUseSameSamplesAsMadeAtOnce) {
  WarmUpInBackground();
  for (std::string_view name : ClipNames()) {
    SCOPED_TRACE(std::string(name));
    const auto lazy = ClipOnUse(name);
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(ClipOnUse(name), lazy);
    EXPECT_EQ(lazy->name, name);
    audio::SampleBuffer direct;
    // A name that is no effect must be a song, since the result of FindSong is dereferenced
    // unchecked.
    if (const audio::SfxRecipe* r = FindSfxRecipe(name))
      direct = audio::RenderSfx(*r);
    else
      direct = audio::RenderSong(*FindSong(name));
    audio::NormalizePeak(direct, kPeak);
    // Length and duration are read before Made is called, so they must be right even if the
    // samples do not exist yet.
    EXPECT_EQ(lazy->Length(), direct.samples.size());
    EXPECT_EQ(lazy->Seconds(), direct.Seconds());
    const auto made = audio::Made(lazy);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, Clip(name));
    // Exact equality with no tolerance, so rendering must be repeatable to the last bit.
    EXPECT_TRUE(made->samples == direct.samples);
  }
  EXPECT_EQ(ClipOnUse("no_such_sound"), nullptr);
}

}  // namespace
}  // namespace tr::sound
