/*
 * Plays effects and music through sources that may be absent, reading the options at each call, so
 * a switched setting counts from the next sound on.
 */
#include "game/GameSound.h"

void GameSound::PlaySound(const tr::SoundClip& a) {
  if (aso && options_->optionsSounds == 1) aso->PlayOneShot(a);
}

void GameSound::PlaySoundStomp(int p) {
  if (!asoStomp || options_->optionsSounds != 1) return;
  // A count of 1 plays at pitch 1.0, a count of 5 at 1.4.
  asoStomp->SetPitch(static_cast<float>(p) / 10.0f + 0.9f);
  asoStomp->Play();
}

void GameSound::StopBossMusic() {
  if (asoMusic && asoMusic->IsPlaying() && asoMusic->clip == musicBoss) asoMusic->Stop();
}

void GameSound::StartLevelMusic(bool bossLevel) {
  if (!asoMusic) return;
  ApplyLevels();
  // Undoes a fade that left the source quieter.
  asoMusic->SetVolume(1);
  asoMusic->Stop();
  asoMusic->clip = bossLevel ? musicBoss : musicMain;
  if (options_->optionsMusic == 1) asoMusic->Play();
}

void GameSound::ApplyLevels() {
  if (aso) aso->SetLevel(options_->SoundLevel());
  if (asoStomp) asoStomp->SetLevel(options_->SoundLevel());
  if (asoMusic) asoMusic->SetLevel(options_->MusicLevel());
}
