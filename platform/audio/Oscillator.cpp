#include "platform/audio/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tr::audio {

namespace {
constexpr float kMinDuty = 0.02f;
constexpr float kMaxDuty = 0.98f;
constexpr double kMaxBlepStep = 0.5;  // above this the edges overlap; the note is near Nyquist anyway

// Polynomial correction around a jump of 2 at phase 0; removes most of the aliasing of hard edges.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Frac(double x) { return x - std::floor(x); }
}  // namespace

Oscillator::Oscillator(Wave wave, float duty, std::uint32_t seed)
    : wave_(wave), duty_(std::clamp(duty, kMinDuty, kMaxDuty)), rng_(seed != 0 ? seed : 1) {
  held_ = NextRandom();
}

float Oscillator::NextRandom() {
  // xorshift32: cheap, and the same sequence on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float Oscillator::Next(double hz, int rate) {
  const double dt = std::clamp(std::abs(hz) / std::max(rate, 1), 0.0, 1.0);
  const double t = phase_;
  const double blepDt = std::min(dt, kMaxBlepStep);
  double v = 0;
  switch (wave_) {
    case Wave::Square: {
      const double d = duty_;
      v = (t < d ? 1.0 : -1.0) + PolyBlep(t, blepDt) - PolyBlep(Frac(t + 1.0 - d), blepDt);
      // Centre the pulse so narrow duties carry no DC offset, then keep it within -1..1.
      const double offset = 2.0 * d - 1.0;
      v = (v - offset) / (1.0 + std::abs(offset));
      break;
    }
    case Wave::Triangle:
      v = 1.0 - 4.0 * std::abs(Frac(t + 0.25) - 0.5);  // starts at 0, rising
      break;
    case Wave::Saw: {
      const double s = Frac(t + 0.5);  // starts at 0
      v = 2.0 * s - 1.0 - PolyBlep(s, blepDt);
      break;
    }
    case Wave::Sine:
      v = std::sin(2.0 * std::numbers::pi * t);
      break;
    case Wave::Noise:
      v = held_;
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0) {
    phase_ = Frac(phase_);
    if (wave_ == Wave::Noise) held_ = NextRandom();
  }
  return static_cast<float>(v);
}

}  // namespace tr::audio
