#pragma once
// The software mixer both backends play through. Voices are started, changed and stopped from the
// main thread; Mix() is called from the audio thread (or by the headless backend, or not at all).
// Every public call is thread-safe.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace tr::audio {

class Mixer {
 public:
  using VoiceId = std::uint32_t;  // 0 is never a valid voice

  explicit Mixer(int outputRate = kSampleRate);  // a rate <= 0 means kSampleRate

  // Starts a voice; gain is held to 0..1, pitch is a playback-rate factor (<= 0 plays nothing).
  // A deferred clip gets its samples here (audio::Made). Returns 0, and plays nothing, for a
  // missing or empty clip or a pitch <= 0. At most 48 voices
  // play at once; beyond that a new voice replaces the oldest one-shot.
  VoiceId Start(std::shared_ptr<const SampleBuffer> clip, float gain, float pitch, bool loop);
  // The voice ends at once for IsActive; its sound fades out over a few milliseconds, not to click.
  void Stop(VoiceId id);
  void StopAll();
  // Gain and master gain changes glide over a few milliseconds for the same reason.
  void SetGain(VoiceId id, float gain);
  // A pitch <= 0 pauses the voice in silence; it stays active and a later pitch resumes it.
  void SetPitch(VoiceId id, float pitch);
  // True while the voice still has samples to play (a looping voice until stopped).
  [[nodiscard]] bool IsActive(VoiceId id) const;
  void SetMasterGain(float gain);  // 0 mutes (e.g. while the window is in the background)
  // While held every voice stands still in silence where it was (the game is paused); release plays on.
  void SetHeld(bool held);

  // Adds nothing, overwrites `out`: fills `frames` interleaved stereo float frames. A limiter keeps
  // loud sums within -1..1; anything below its threshold passes unchanged.
  void Mix(float* out, int frames);
  [[nodiscard]] int OutputRate() const { return rate_; }
  [[nodiscard]] int ActiveVoices() const;

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const SampleBuffer> clip;
    double pos = 0;
    float gain = 1, pitch = 1;
    bool loop = false;
    float level = 1;        // the gain actually applied, gliding towards `gain`
    bool stopping = false;  // fading out after Stop; no longer reachable by its id
  };
  [[nodiscard]] Voice* Find(VoiceId id);
  [[nodiscard]] const Voice* Find(VoiceId id) const;
  void MixVoice(Voice& voice, float* out, int frames);  // adds; returns with voice.clip reset when done

  mutable std::mutex mu_;
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
  float master_ = 1;
  bool held_ = false;
  float masterLevel_ = 1;  // the master gain actually applied
  float limiterGain_ = 1;
  float glideStep_;       // largest gain change per frame
  float limiterRelease_;  // per-frame recovery of the limiter gain
  int rate_;
};

}  // namespace tr::audio
