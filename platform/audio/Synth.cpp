/*
 * Mixes a sound effect down to one mono buffer by adding its layers together sample by sample.
 * RenderSfx sizes the buffer with SfxSamples, lets AddLayer sum each layer into it, then filters
 * the finished mix. SfxSamples and AddLayer both take their durations from TimingOf, so the size
 * and the rendering follow the same clamped times. Peak and NormalizePeak are a separate step for
 * the caller.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/Oscillator.h"

namespace tr::audio {

namespace {
constexpr double kMinCutoffHz = 100.0;
constexpr double kMaxCutoffHz = 20000.0;
constexpr float kMinSegment = 0.0005f;  // seconds; keeps a zero attack from clicking

double Semitones(double st) { return std::exp2(st / 12.0); }

struct LayerTiming {
  double attack, hold, release;
  [[nodiscard]] double Length() const { return attack + hold + release; }
};

// The floors on attack and release also keep Envelope from dividing by zero.
LayerTiming TimingOf(const SfxLayer& layer) {
  return {std::max<double>(layer.attack, kMinSegment), std::max<double>(layer.hold, 0.0),
          std::max<double>(layer.release, kMinSegment)};
}

// Level 0..1 at `t` seconds into the sounding part of a layer.
double Envelope(const LayerTiming& tm, double t) {
  if (t < tm.attack) return t / tm.attack;
  t -= tm.attack;
  if (t < tm.hold) return 1.0;
  t -= tm.hold;
  if (t >= tm.release) return 0.0;
  // With attack 0.005, hold 0.05 and release 0.1, t = 0.105 is halfway down the release: left is
  // 0.5 and the level 0.25.
  const double left = 1.0 - t / tm.release;
  return left * left;  // a curved fall sounds like a natural decay, a straight one like a fade
}

void AddLayer(const SfxLayer& layer, int rate, std::vector<float>& out) {
  const LayerTiming tm = TimingOf(layer);
  const double length = tm.Length();
  const auto first = static_cast<std::size_t>(std::max(0.0, std::round(static_cast<double>(layer.delay) * rate)));
  const auto count = static_cast<std::size_t>(std::ceil(length * rate));
  // The 1 Hz floor keeps the logarithm of the ratio finite.
  const double startHz = std::max(layer.startHz, 1.0f);
  const double endHz = std::max(layer.endHz, 1.0f);
  // Equal times cover equal musical intervals: a sweep from 880 to 220 Hz passes 440 halfway.
  const double sweep = std::log(endHz / startHz);
  const double volume = std::clamp(layer.volume, 0.0f, 1.0f);
  Oscillator osc(layer.wave, layer.duty);
  // Start and count are rounded separately, so they can overrun the buffer: a delay of 0.6 samples
  // and a length of 1.3 give 1 + 2, but the buffer holds 2.
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double along = std::min(t / length, 1.0);
    double hz = startHz * std::exp(sweep * along);
    if (!layer.arpeggio.empty()) {
      const std::size_t n = layer.arpeggio.size();
      const std::size_t step = std::min(n - 1, static_cast<std::size_t>(along * static_cast<double>(n)));
      hz *= Semitones(layer.arpeggio[step]);
    }
    if (layer.vibratoDepth != 0 && layer.vibratoHz > 0)
      hz *= Semitones(layer.vibratoDepth * std::sin(2.0 * std::numbers::pi * layer.vibratoHz * t));
    out[first + i] += static_cast<float>(osc.Next(hz, rate) * Envelope(tm, t) * volume);
  }
}
}  // namespace

std::size_t SfxSamples(const SfxRecipe& recipe, int rate) {
  double seconds = 0;
  for (const SfxLayer& layer : recipe.layers)
    seconds = std::max(seconds, std::max<double>(layer.delay, 0.0) + TimingOf(layer).Length());
  // The default layer delayed by 0.1 s lasts 0.255 s, which is 11245.5 samples at 44100 and rounds
  // up to 11246.
  return static_cast<std::size_t>(std::ceil(seconds * (rate > 0 ? rate : kSampleRate)));
}

SampleBuffer RenderSfx(const SfxRecipe& recipe, int rate) {
  SampleBuffer buffer;
  buffer.rate = rate > 0 ? rate : kSampleRate;
  buffer.samples.assign(SfxSamples(recipe, buffer.rate), 0.0f);
  for (const SfxLayer& layer : recipe.layers) AddLayer(layer, buffer.rate, buffer.samples);

  if (recipe.lowpass < 1.0f) {
    // A lowpass of 0.5 gives the geometric middle, about 1414 Hz.
    const double cutoff = kMinCutoffHz * std::pow(kMaxCutoffHz / kMinCutoffHz, std::clamp(recipe.lowpass, 0.0f, 1.0f));
    const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / buffer.rate);
    double y = 0;
    for (float& s : buffer.samples) {
      y += a * (s - y);
      s = static_cast<float>(y);
    }
  }
  return buffer;
}

float Peak(const SampleBuffer& buffer) {
  float peak = 0;
  for (float s : buffer.samples) peak = std::max(peak, std::abs(s));
  return peak;
}

void NormalizePeak(SampleBuffer& buffer, float peak) {
  const float current = Peak(buffer);
  // An empty buffer also stops here, before the division by its zero peak.
  if (current <= 0) return;
  const float scale = peak / current;
  for (float& s : buffer.samples) s *= scale;
}

}  // namespace tr::audio
