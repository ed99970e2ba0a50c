/*
 * Plays synthetic clips through a Mixer with no sound device and checks the samples it hands back.
 * Flat clips show gain, since a level is the clip's value times the gains; ramp clips show
 * position, since a sample's value tells its index. Mixing moves playback on, so a test's blocks
 * and the control calls between them depend on their order. One test mixes on a second thread
 * while the first changes voices, and the last covers clips whose samples are made on demand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <ostream>
#include <thread>

#include "platform/audio/Mixer.h"

namespace tr::audio {
namespace {

constexpr int kRate = 44100;
constexpr int kSettle = kRate / 50;  // 20 ms: longer than any gain glide or stop fade

std::shared_ptr<const SampleBuffer> Constant(float value, std::size_t n, int rate = kRate) {
  auto b = std::make_shared<SampleBuffer>();
  b->rate = rate;
  b->samples.assign(n, value);
  return b;
}

// Starts at 0.01, not 0, so the first sample can't pass for silence. The rate stays at
// SampleBuffer's default, and the tests that expect one sample per frame at pitch 1 rely on that
// being kRate.
std::shared_ptr<const SampleBuffer> Ramp(std::size_t n) {
  auto b = std::make_shared<SampleBuffer>();
  for (std::size_t i = 0; i < n; ++i) b->samples.push_back(static_cast<float>(i + 1) / 100.0f);
  return b;
}

std::vector<float> Mix(Mixer& m, int frames) {
  // The fill is far outside the expected output, so a frame that Mix skips or adds onto, instead
  // of overwriting, shows up.
  std::vector<float> out(2 * static_cast<std::size_t>(frames), -9.0f);
  m.Mix(out.data(), frames);
  return out;
}

float Left(const std::vector<float>& out, int frame) { return out[2 * static_cast<std::size_t>(frame)]; }

struct RateCase {
  float pitch;
  int clipRate;
  // 1000 * kRate / (clipRate * pitch): at pitch 2 and half the rate, 1000 * 44100 / (22050 * 2) =
  // 1000.
  int frames;  // frames the 1000-sample clip lasts
  friend std::ostream& operator<<(std::ostream& os, const RateCase& c) {
    return os << "pitch " << c.pitch << " clip rate " << c.clipRate;
  }
};

class AudioMixerRate : public testing::TestWithParam<RateCase> {};

TEST_P(AudioMixerRate, PitchAndClipRateSetHowLongAClipLasts) {
  const RateCase c = GetParam();
  Mixer m(kRate);
  const auto id = m.Start(Constant(0.5f, 1000, c.clipRate), 1, c.pitch, false);
  (void)Mix(m, c.frames - 1);
  EXPECT_TRUE(m.IsActive(id));
  // This block straddles the end: its first frame is the clip's last, its second must already be
  // silent.
  const auto last = Mix(m, 2);
  // Only above zero, because at pitch 0.5 the last frame falls at position 999.5, past the final
  // sample.
  EXPECT_GT(Left(last, 0), 0.0f);
  EXPECT_FLOAT_EQ(Left(last, 1), 0.0f);
  EXPECT_FALSE(m.IsActive(id));
  EXPECT_EQ(m.ActiveVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioMixerRate,
                         testing::Values(RateCase{1.0f, kRate, 1000}, RateCase{2.0f, kRate, 500}, RateCase{0.5f, kRate, 2000},
                                         RateCase{1.0f, kRate / 2, 2000}, RateCase{2.0f, kRate / 2, 1000}));

TEST(AudioMixer, ResamplesLinearlyIntoBothChannels) {
  Mixer m(kRate);
  (void)m.Start(Ramp(10), 1, 0.5f, false);
  const auto out = Mix(m, 6);
  // Half pitch steps half a sample per frame, so odd frames are midpoints: frame 1 is (0.01 +
  // 0.02) / 2 = 0.015.
  const float expected[] = {0.01f, 0.015f, 0.02f, 0.025f, 0.03f, 0.035f};
  for (int f = 0; f < 6; ++f) {
    EXPECT_NEAR(Left(out, f), expected[f], 1e-6f) << f;
    EXPECT_EQ(out[2 * f], out[2 * f + 1]);
  }
}

TEST(AudioMixer, VoiceAndMasterGainsScale) {
  Mixer m(kRate);
  const auto a = m.Start(Constant(0.4f, 100000), 0.5f, 1, false);
  (void)m.Start(Constant(0.4f, 100000), 7.0f, 1, false);   // held to 1
  (void)m.Start(Constant(0.4f, 100000), -1.0f, 1, false);  // held to 0
  // Gains 0.5 + 1 + 0 give 0.6 on the very first frame, so a new voice doesn't fade in.
  EXPECT_FLOAT_EQ(Left(Mix(m, 1), 0), 0.4f * 1.5f);

  m.SetGain(a, 0.0f);
  m.SetMasterGain(0.5f);
  const auto out = Mix(m, kSettle);
  EXPECT_GT(Left(out, 0), 0.4f * 0.5f * 1.5f);  // glides rather than jumps
  // Voice a has reached 0, leaving the voice held to 1 at half master: 0.2.
  EXPECT_FLOAT_EQ(Left(out, kSettle - 1), 0.4f * 0.5f);

  m.SetMasterGain(0);
  EXPECT_FLOAT_EQ(Left(Mix(m, kSettle), kSettle - 1), 0.0f);
}

TEST(AudioMixer, StopEndsAVoiceAtOnceAndFadesItsSound) {
  Mixer m(kRate);
  const auto keep = m.Start(Constant(0.3f, 100000), 1, 1, true);
  const auto stop = m.Start(Constant(0.3f, 100000), 1, 1, true);
  EXPECT_NE(keep, 0u);
  EXPECT_NE(keep, stop);
  (void)Mix(m, 10);
  m.Stop(stop);
  EXPECT_FALSE(m.IsActive(stop));
  EXPECT_TRUE(m.IsActive(keep));
  EXPECT_EQ(m.ActiveVoices(), 1);
  const auto out = Mix(m, kSettle);
  // Both voices gave 0.6 and the kept one alone gives 0.3, so above 0.5 the stopped voice is still
  // sounding, though it no longer counts as active.
  EXPECT_GT(Left(out, 0), 0.5f);  // no click down to silence
  EXPECT_FLOAT_EQ(Left(out, kSettle - 1), 0.3f);

  m.StopAll();
  EXPECT_EQ(m.ActiveVoices(), 0);
  EXPECT_FLOAT_EQ(Left(Mix(m, kSettle), kSettle - 1), 0.0f);
}

TEST(AudioMixer, NothingToPlayGivesNoVoice) {
  Mixer m(kRate);
  EXPECT_EQ(m.Start(nullptr, 1, 1, false), 0u);
  EXPECT_EQ(m.Start(Constant(0.5f, 0), 1, 1, false), 0u);
  // Zero pitch is refused only at the start; set on a running voice it pauses it.
  EXPECT_EQ(m.Start(Constant(0.5f, 10), 1, 0, false), 0u);
  EXPECT_EQ(m.Start(Constant(0.5f, 10), 1, -1, false), 0u);
  EXPECT_FALSE(m.IsActive(0));
  EXPECT_EQ(m.ActiveVoices(), 0);
  m.Stop(12345);  // unknown ids are ignored
  EXPECT_FLOAT_EQ(Left(Mix(m, 4), 3), 0.0f);
}

TEST(AudioMixer, LoopsWrapSeamlessly) {
  Mixer m(kRate);
  const auto id = m.Start(Ramp(5), 1, 1, true);
  const auto out = Mix(m, 17);
  for (int f = 0; f < 17; ++f) EXPECT_FLOAT_EQ(Left(out, f), static_cast<float>(f % 5 + 1) / 100) << f;
  EXPECT_TRUE(m.IsActive(id));

  // Between samples the seam blends the last sample into the first.
  Mixer half(kRate);
  (void)half.Start(Ramp(5), 1, 0.5f, true);
  const auto slow = Mix(half, 12);
  EXPECT_FLOAT_EQ(Left(slow, 9), 0.03f);  // halfway from 0.05 back to 0.01
  EXPECT_FLOAT_EQ(Left(slow, 10), 0.01f);
}

TEST(AudioMixer, ZeroPitchPausesInSilence) {
  Mixer m(kRate);
  const auto id = m.Start(Ramp(50), 1, 1, false);
  (void)Mix(m, 3);
  m.SetPitch(id, 0);
  // Only the last frame is checked, which leaves room for a short fade.
  EXPECT_FLOAT_EQ(Left(Mix(m, 100), 99), 0.0f);
  EXPECT_TRUE(m.IsActive(id));
  m.SetPitch(id, 1);
  // Three frames used 0.01 to 0.03, and the 100 paused ones must use none.
  EXPECT_FLOAT_EQ(Left(Mix(m, 1), 0), 0.04f);  // picks up where it stopped
}

TEST(AudioMixer, LimiterKeepsLoudSumsInRange) {
  Mixer m(kRate);
  for (int i = 0; i < 6; ++i) (void)m.Start(Constant(0.9f, 20000), 1, 1, false);
  const auto out = Mix(m, 20000);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  EXPECT_LE(peak, 1.0f);
  // Six voices sum to 5.4; the lower bound rules out a limiter that merely mutes.
  EXPECT_GT(peak, 0.8f);
}

TEST(AudioMixer, VoicesCanChangeWhileAnotherThreadMixes) {
  Mixer m(kRate);
  // Short enough for voices to end during mixing, so the calls below may hold an id that is
  // already finished.
  const auto clip = Constant(0.2f, 300);
  std::atomic<bool> done{false};
  // Makes the main thread wait for ten blocks, or its loop could end before much mixing had
  // happened.
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<float> out(2 * 256);
    while (!done) {  // paced like a sound device, which asks for a block every few milliseconds
      m.Mix(out.data(), 256);
      ++blocks;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int i = 0; i < 3000; ++i) {
    const auto id = m.Start(clip, 0.5f, 1.0f + static_cast<float>(i % 4) / 10, i % 3 == 0);
    m.SetGain(id, 0.3f);
    m.SetPitch(id, 1.5f);
    if (i % 2 == 0) m.Stop(id);
    (void)m.IsActive(id);
    (void)m.ActiveVoices();
    if (i % 500 == 0) m.StopAll();
  }
  while (blocks < 10) std::this_thread::yield();
  // Must come before the join, as the audio loop ends only on this flag.
  done = true;
  audio.join();
  m.StopAll();
  EXPECT_EQ(m.ActiveVoices(), 0);
}

}  // namespace
}  // namespace tr::audio

namespace tr::audio {
namespace {

// A clip made on first use gets its samples when the mixer first starts it, once, and then plays
// exactly as the clip made at once does; until then it has its length and no samples.
TEST(AudioMixerDeferred, MakesTheClipOnItsFirstStartOnly) {
  int made = 0;
  auto lazy = std::make_shared<SampleBuffer>();
  lazy->deferred = std::make_shared<DeferredSamples>();
  // Stated up front so Seconds() can answer without running make.
  lazy->deferred->length = 300;
  lazy->deferred->make = [&made] {
    ++made;
    return Ramp(300);
  };
  EXPECT_TRUE(lazy->samples.empty());
  EXPECT_DOUBLE_EQ(lazy->Seconds(), 300.0 / kRate);
  EXPECT_EQ(made, 0);

  Mixer deferred(kRate), direct(kRate);
  ASSERT_NE(deferred.Start(lazy, 0.8f, 1, false), 0u);
  ASSERT_NE(direct.Start(Ramp(300), 0.8f, 1, false), 0u);
  // 400 frames run 100 past the clip, so its end is compared too.
  EXPECT_EQ(Mix(deferred, 400), Mix(direct, 400));
  EXPECT_NE(deferred.Start(lazy, 1, 1, false), 0u);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Made(lazy), Made(lazy));
}

}  // namespace
}  // namespace tr::audio
