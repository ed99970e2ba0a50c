/*
 * Sends volume, level and pitch to the mixer voice of the current clip, while the playing state
 * rests on the world's clock and so works without a mixer.
 */
#include "platform/Audio.h"

#include <algorithm>

#include "platform/World.h"
#include "platform/audio/Mixer.h"

namespace tr {

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (voice_ && GetWorld().mixer) GetWorld().mixer->SetGain(voice_, volume_ * level_);
}

void AudioSource::SetLevel(float l) {
  level_ = std::clamp(l, 0.0f, 1.0f);
  if (voice_ && GetWorld().mixer) GetWorld().mixer->SetGain(voice_, volume_ * level_);
}

void AudioSource::SetPitch(float p) {
  pitch_ = p;
  if (voice_ && GetWorld().mixer) GetWorld().mixer->SetPitch(voice_, pitch_);
}

void AudioSource::Play() {
  World& w = GetWorld();
  if (voice_ && w.mixer) w.mixer->Stop(voice_);
  voice_ = 0;
  playing_ = clip != nullptr;
  startNs_ = w.NowNs();
  if (clip && w.mixer) voice_ = w.mixer->Start(clip, volume_ * level_, pitch_, loop);
}

void AudioSource::Stop() {
  World& w = GetWorld();
  if (voice_ && w.mixer) w.mixer->Stop(voice_);
  voice_ = 0;
  playing_ = false;
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  if (pitch_ <= 0) return false;
  // Elapsed time is scaled by pitch: a 2 s clip at pitch 2 ends after 1 s.
  const double elapsed = static_cast<double>(GetWorld().NowNs() - startNs_) / 1e9;
  return elapsed * pitch_ < clip->Seconds();
}

void AudioSource::PlayOneShot(const SoundClip& c, float volumeScale) {
  World& w = GetWorld();
  // The level is applied after the clamp, so it still lowers a boosted sound: volume 0.5, scale 4
  // and level 0.5 give 0.5. The voice isn't kept, so Stop doesn't reach it.
  if (c && w.mixer) w.mixer->Start(c, std::clamp(volume_ * volumeScale, 0.0f, 1.0f) * level_, pitch_, false);
}

void AudioSource::ActivityChanged(bool nowActive) {
  // Becoming active again doesn't resume the sound.
  if (!nowActive) Stop();
}

}  // namespace tr
