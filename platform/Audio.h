#pragma once
// Sound sources. Whether a source is playing is decided by the engine clock, not the sound card,
// so a headless run and a window run agree.
#include <memory>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/Types.h"
#include "platform/audio/SampleBuffer.h"

namespace tr {

using SoundClip = std::shared_ptr<const audio::SampleBuffer>;

class AudioSource : public Component {
 public:
  SoundClip clip;
  bool loop = false;

  [[nodiscard]] float Volume() const { return volume_; }
  void SetVolume(float v);  // held to 0..1
  // The listener's level for this source (a volume option), applied over `volume`, held to 0..1.
  // Only what is heard changes: `volume` reads back as set.
  [[nodiscard]] float Level() const { return level_; }
  void SetLevel(float l);
  [[nodiscard]] float Pitch() const { return pitch_; }
  void SetPitch(float p);
  // Plays `clip` from its beginning, cutting off what this source played before.
  void Play();
  void Stop();
  [[nodiscard]] bool IsPlaying() const;
  // Plays a clip once over whatever is playing; does not change `clip` or IsPlaying.
  void PlayOneShot(const SoundClip& c, float volumeScale = 1);

  TR_REFLECT(AudioSource,
             TR_FIELDS((volume, Volume(), SetVolume), (pitch, Pitch(), SetPitch), (isPlaying, IsPlaying()), loop, clip));

 protected:
  void ActivityChanged(bool nowActive) override;

 private:
  float volume_ = 1;
  float level_ = 1;
  float pitch_ = 1;
  bool playing_ = false;
  std::int64_t startNs_ = 0;
  std::uint32_t voice_ = 0;
};

// The camera that draws the scene: its object's position is the centre of view.
class Camera : public Component {
 public:
  float orthographicSize = 1.25f;  // half the visible height in world units
  Color background{0.36f, 0.55f, 0.85f, 1};
  TR_REFLECT(Camera);
};

}  // namespace tr
