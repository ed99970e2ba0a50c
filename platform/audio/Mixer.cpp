/*
 * Sums playing clips into a stereo buffer, then shapes that sum with the master gain and a peak
 * limiter. Control calls only change voice or master state under the mutex; Mix takes the same
 * mutex for its pass and turns those targets into sound, one small gain step per frame. A voice
 * that is done drops its clip, and Mix erases it after the voice loop.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace tr::audio {

namespace {
constexpr float kGlideSeconds = 0.005f;    // gain changes and stops ramp over this, never jump
constexpr float kLimiterThreshold = 0.9f;  // output level the limiter holds loud sums to
constexpr float kLimiterReleaseSeconds = 0.08f;
constexpr std::size_t kMaxVoices = 48;       // beyond this the oldest one-shot makes room
constexpr std::size_t kReservedVoices = 64;  // Start should not allocate while the audio thread waits

float HoldGain(float gain) { return gain > 0 ? std::min(gain, 1.0f) : 0.0f; }  // NaN counts as 0

// Clamping at the target lets a fade land on exactly 0, which MixVoice tests for to end a stopped
// voice.
float Glide(float level, float target, float step) {
  if (level < target) return std::min(level + step, target);
  return std::max(level - step, target);
}
}  // namespace

Mixer::Mixer(int outputRate) : rate_(outputRate > 0 ? outputRate : kSampleRate) {
  // At an output rate of 48000 a full 0 to 1 sweep takes 0.005 * 48000 = 240 frames, so the step
  // is 1/240.
  glideStep_ = 1.0f / (kGlideSeconds * static_cast<float>(rate_));
  limiterRelease_ = 1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(rate_)));
  voices_.reserve(kReservedVoices);
}

// The caller must hold mu_, and the pointer is good only while it does, since Start and Mix add
// and erase entries.
Mixer::Voice* Mixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id && !v.stopping) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id && !v.stopping) return &v;
  return nullptr;
}

Mixer::VoiceId Mixer::Start(std::shared_ptr<const SampleBuffer> clip, float gain, float pitch, bool loop) {
  // Written as !(pitch > 0) so that NaN is turned away too.
  if (!clip || clip->rate <= 0 || !(pitch > 0)) return 0;
  // A clip made on first use is made here, on the caller's thread, never under the audio lock.
  clip = Made(clip);
  if (!clip || clip->samples.empty()) return 0;
  std::lock_guard lock(mu_);
  // Fading voices count towards the limit. New voices go to the back, so the first match is the
  // oldest; if all loop, the front one goes.
  if (voices_.size() >= kMaxVoices) {
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    if (oldest == voices_.end()) oldest = voices_.begin();
    voices_.erase(oldest);
  }
  Voice v;
  v.id = next_++;
  // After the counter wraps, 0 is skipped because it means no voice.
  if (next_ == 0) next_ = 1;
  v.clip = std::move(clip);
  v.gain = v.level = HoldGain(gain);
  v.pitch = pitch;
  v.loop = loop;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void Mixer::Stop(VoiceId id) {
  std::lock_guard lock(mu_);
  if (Voice* v = Find(id)) v->stopping = true;
}

void Mixer::StopAll() {
  std::lock_guard lock(mu_);
  for (Voice& v : voices_) v.stopping = true;
}

void Mixer::SetGain(VoiceId id, float gain) {
  std::lock_guard lock(mu_);
  if (Voice* v = Find(id)) v->gain = HoldGain(gain);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
  std::lock_guard lock(mu_);
  if (Voice* v = Find(id)) v->pitch = pitch > 0 ? pitch : 0.0f;
}

bool Mixer::IsActive(VoiceId id) const {
  std::lock_guard lock(mu_);
  return Find(id) != nullptr;
}

int Mixer::ActiveVoices() const {
  std::lock_guard lock(mu_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.stopping; }));
}

void Mixer::SetMasterGain(float gain) {
  std::lock_guard lock(mu_);
  master_ = HoldGain(gain);
}

void Mixer::SetHeld(bool held) {
  std::lock_guard lock(mu_);
  held_ = held;
}

void Mixer::MixVoice(Voice& voice, float* out, int frames) {
  const std::vector<float>& s = voice.clip->samples;
  const std::size_t n = s.size();
  // Clip samples per output frame: a 22050 clip at pitch 1 into 44100 output moves 0.5.
  const double step = static_cast<double>(voice.pitch) * voice.clip->rate / rate_;
  if (step <= 0) {  // paused
    // A paused voice makes no sound to fade, so a stop ends it here.
    if (voice.stopping) voice.clip.reset();
    return;
  }
  for (int f = 0; f < frames; ++f) {
    voice.level = Glide(voice.level, voice.stopping ? 0.0f : voice.gain, glideStep_);
    if (voice.stopping && voice.level <= 0) {
      voice.clip.reset();
      return;
    }
    const auto i = static_cast<std::size_t>(voice.pos);
    const auto frac = static_cast<float>(voice.pos - static_cast<double>(i));
    const float a = s[i];
    // Linear interpolation: pos 2.25 gives s[2] plus a quarter of the way to s[3]. Past the last
    // sample a loop blends into its first, a one-shot into silence.
    const float b = i + 1 < n ? s[i + 1] : (voice.loop ? s[0] : 0.0f);
    const float v = (a + (b - a) * frac) * voice.level;
    out[2 * f] += v;
    out[2 * f + 1] += v;
    voice.pos += step;
    if (voice.pos >= static_cast<double>(n)) {
      if (!voice.loop) {
        voice.clip.reset();
        return;
      }
      // One step may exceed the whole clip: with n = 4, 9.5 wraps to 1.5, keeping the index in
      // range.
      voice.pos = std::fmod(voice.pos, static_cast<double>(n));
    }
  }
}

void Mixer::Mix(float* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  std::fill(out, out + 2 * static_cast<std::size_t>(frames), 0.0f);
  std::lock_guard lock(mu_);
  // The buffer is already cleared, so holding gives silence and freezes positions and fades.
  if (held_) return;
  for (Voice& v : voices_) MixVoice(v, out, frames);
  std::erase_if(voices_, [](const Voice& v) { return !v.clip; });

  for (int f = 0; f < frames; ++f) {
    masterLevel_ = Glide(masterLevel_, master_, glideStep_);
    float& l = out[2 * f];
    float& r = out[2 * f + 1];
    l *= masterLevel_;
    r *= masterLevel_;
    // Fast down, slow back up: loud moments are held under the threshold without a hard clip.
    const float peak = std::max(std::abs(l), std::abs(r));
    // A peak of 1.8 sets the gain to 0.5 at once, for both channels alike, so this very frame
    // comes out at 0.9.
    if (peak * limiterGain_ > kLimiterThreshold) limiterGain_ = kLimiterThreshold / peak;
    l *= limiterGain_;
    r *= limiterGain_;
    limiterGain_ += (1.0f - limiterGain_) * limiterRelease_;
  }
}

}  // namespace tr::audio
