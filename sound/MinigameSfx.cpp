#include "sound/MinigameSfx.h"

#include "platform/audio/Music.h"

namespace tr::sound {

namespace {
using audio::SfxRecipe;
using audio::Wave;

constexpr float kLeadDuty = 0.25f;
constexpr float kMellow = 0.7f;
constexpr float kSoft = 0.5f;

float Hz(const char* note) { return audio::NoteHz(note); }

// A pen's quick scratch, then a bright two-note chime: an autograph given.
SfxRecipe Sign() {
  return {
      {{.wave = Wave::Noise, .startHz = 5000, .endHz = 9000, .attack = 0.002f, .hold = 0.05f, .release = 0.03f, .volume = 0.25f},
       {.wave = Wave::Square,
        .startHz = Hz("E6"),
        .endHz = Hz("E6"),
        .duty = kLeadDuty,
        .delay = 0.05f,
        .attack = 0.002f,
        .hold = 0.04f,
        .release = 0.06f,
        .volume = 0.35f},
       {.wave = Wave::Square,
        .startHz = Hz("A6"),
        .endHz = Hz("A6"),
        .duty = kLeadDuty,
        .delay = 0.1f,
        .attack = 0.002f,
        .hold = 0.05f,
        .release = 0.12f,
        .volume = 0.35f}},
      kMellow};
}

// A phone key: a short tick with a soft beep under it.
SfxRecipe Key() {
  return {
      {{.wave = Wave::Noise, .startHz = 7000, .endHz = 7000, .attack = 0.001f, .hold = 0.006f, .release = 0.012f, .volume = 0.3f},
       {.wave = Wave::Triangle,
        .startHz = 1320,
        .endHz = 1320,
        .attack = 0.001f,
        .hold = 0.02f,
        .release = 0.03f,
        .volume = 0.3f}},
      kMellow};
}

// A record scratched forward: a noisy sweep up with a kick under it.
SfxRecipe Scratch() {
  return {
      {{.wave = Wave::Noise, .startHz = 900, .endHz = 4000, .attack = 0.004f, .hold = 0.04f, .release = 0.05f, .volume = 0.35f},
       {.wave = Wave::Saw, .startHz = 180, .endHz = 520, .attack = 0.004f, .hold = 0.04f, .release = 0.05f, .volume = 0.2f},
       {.wave = Wave::Sine, .startHz = 140, .endHz = 50, .attack = 0.002f, .hold = 0.03f, .release = 0.08f, .volume = 0.5f}},
      kMellow};
}

// A bra flying past: a soft whoosh and a rising blip.
SfxRecipe Dodge() {
  return {
      {{.wave = Wave::Noise, .startHz = 2000, .endHz = 600, .attack = 0.01f, .hold = 0.03f, .release = 0.08f, .volume = 0.25f},
       {.wave = Wave::Square,
        .startHz = Hz("C6"),
        .endHz = Hz("G6"),
        .duty = kLeadDuty,
        .attack = 0.002f,
        .hold = 0.03f,
        .release = 0.05f,
        .volume = 0.3f}},
      kMellow};
}

// A bra in the face: a soft slap and a falling honk.
SfxRecipe BraHit() {
  return {
      {{.wave = Wave::Noise, .startHz = 3000, .endHz = 800, .attack = 0.001f, .hold = 0.02f, .release = 0.06f, .volume = 0.4f},
       {.wave = Wave::Square,
        .startHz = 420,
        .endHz = 180,
        .duty = 0.5f,
        .attack = 0.003f,
        .hold = 0.06f,
        .release = 0.12f,
        .volume = 0.4f}},
      kSoft};
}

// A letter into the right bin: paper swish and a happy ding.
SfxRecipe MailRight() {
  return {
      {{.wave = Wave::Noise, .startHz = 6000, .endHz = 2500, .attack = 0.005f, .hold = 0.03f, .release = 0.05f, .volume = 0.25f},
       {.wave = Wave::Triangle,
        .startHz = Hz("G5"),
        .endHz = Hz("G5"),
        .delay = 0.03f,
        .attack = 0.002f,
        .hold = 0.04f,
        .release = 0.1f,
        .volume = 0.45f},
       {.wave = Wave::Square,
        .startHz = Hz("C6"),
        .endHz = Hz("C6"),
        .duty = kLeadDuty,
        .delay = 0.08f,
        .attack = 0.002f,
        .hold = 0.05f,
        .release = 0.12f,
        .volume = 0.3f}},
      kMellow};
}

// A letter into the wrong bin: a low double buzz.
SfxRecipe MailWrong() {
  return {{{.wave = Wave::Square,
            .startHz = 150,
            .endHz = 140,
            .duty = 0.5f,
            .attack = 0.003f,
            .hold = 0.08f,
            .release = 0.03f,
            .volume = 0.35f},
           {.wave = Wave::Square,
            .startHz = 150,
            .endHz = 120,
            .duty = 0.5f,
            .delay = 0.13f,
            .attack = 0.003f,
            .hold = 0.1f,
            .release = 0.06f,
            .volume = 0.35f}},
          kSoft};
}

}  // namespace

void AddMinigameSfx(std::vector<std::pair<std::string_view, audio::SfxRecipe>>& lib) {
  lib.insert(lib.end(), {{"mg_sign", Sign()},
                         {"mg_key", Key()},
                         {"mg_scratch", Scratch()},
                         {"mg_dodge", Dodge()},
                         {"mg_bra_hit", BraHit()},
                         {"mg_mail_right", MailRight()},
                         {"mg_mail_wrong", MailWrong()}});
}

}  // namespace tr::sound
