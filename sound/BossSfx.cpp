#include "sound/BossSfx.h"

namespace tr::sound {

namespace {
using audio::SfxRecipe;
using audio::Wave;

// A beam on armour: a metallic clang that rings down, with a crackle of sparks.
SfxRecipe BossHurt() {
  return {
      {{.wave = Wave::Square,
        .startHz = 880,
        .endHz = 330,
        .duty = 0.125f,
        .attack = 0.002f,
        .hold = 0.03f,
        .release = 0.18f,
        .volume = 0.45f,
        .vibratoHz = 40,
        .vibratoDepth = 0.6f},
       {.wave = Wave::Triangle, .startHz = 220, .endHz = 90, .attack = 0.002f, .hold = 0.04f, .release = 0.2f, .volume = 0.6f},
       {.wave = Wave::Noise, .startHz = 6000, .endHz = 2000, .attack = 0.001f, .hold = 0.02f, .release = 0.08f, .volume = 0.3f}},
      0.8f};
}

// The final blast: a long, deep rumble under a wide burst of noise.
SfxRecipe BossBlast() {
  return {{{.wave = Wave::Noise, .startHz = 2500, .endHz = 60, .attack = 0.003f, .hold = 0.2f, .release = 1.0f, .volume = 0.8f},
           {.wave = Wave::Triangle, .startHz = 90, .endHz = 25, .attack = 0.003f, .hold = 0.2f, .release = 0.9f, .volume = 0.7f},
           {.wave = Wave::Square,
            .startHz = 55,
            .endHz = 30,
            .duty = 0.5f,
            .delay = 0.05f,
            .attack = 0.01f,
            .hold = 0.15f,
            .release = 0.7f,
            .volume = 0.25f}},
          0.5f};
}

// The cannon charging: a rising whine with a wobble, half a second long like the charge itself.
SfxRecipe BossCharge() {
  return {{{.wave = Wave::Saw,
            .startHz = 110,
            .endHz = 440,
            .attack = 0.02f,
            .hold = 0.4f,
            .release = 0.08f,
            .volume = 0.35f,
            .vibratoHz = 14,
            .vibratoDepth = 0.5f},
           {.wave = Wave::Square,
            .startHz = 220,
            .endHz = 880,
            .duty = 0.25f,
            .attack = 0.02f,
            .hold = 0.4f,
            .release = 0.08f,
            .volume = 0.2f}},
          0.6f};
}

// A heavy iron ball landing: a low thud with a short knock.
SfxRecipe Bounce() {
  return {
      {{.wave = Wave::Triangle, .startHz = 130, .endHz = 55, .attack = 0.001f, .hold = 0.02f, .release = 0.12f, .volume = 0.8f},
       {.wave = Wave::Square,
        .startHz = 330,
        .endHz = 180,
        .duty = 0.5f,
        .attack = 0.001f,
        .hold = 0.005f,
        .release = 0.03f,
        .volume = 0.2f},
       {.wave = Wave::Noise, .startHz = 900, .endHz = 300, .attack = 0.001f, .hold = 0.01f, .release = 0.04f, .volume = 0.25f}},
      0.45f};
}
}  // namespace

void AddBossSfx(std::vector<std::pair<std::string_view, audio::SfxRecipe>>& lib) {
  lib.emplace_back("boss_hurt", BossHurt());
  lib.emplace_back("boss_blast", BossBlast());
  lib.emplace_back("boss_charge", BossCharge());
  lib.emplace_back("bounce", Bounce());
}

}  // namespace tr::sound
