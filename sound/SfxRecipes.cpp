/*
 * Builds the game's sound effects as data and finds them by name. Each builder returns an
 * SfxRecipe, a list of layers plus one lowpass setting, and each layer has its own wave, pitch
 * sweep, envelope and delay. Recipes collects them once, together with the boss and minigame sets,
 * and FindSfxRecipe and SfxNames read that shared table. A layer lasts attack plus hold plus
 * release, in seconds, counted from its delay; the lengths given below are worked out that way.
 */
#include "sound/SfxRecipes.h"

#include <utility>

#include "platform/audio/Music.h"
#include "sound/BossSfx.h"
#include "sound/MinigameSfx.h"

namespace tr::sound {

namespace {
using audio::SfxLayer;
using audio::SfxRecipe;
using audio::Wave;

// The shared palette: a quarter-duty square for the bright voice, a triangle an octave under it
// for body, filtered noise for air and impacts, and most things in C major.
constexpr float kLeadDuty = 0.25f;
// High for an eighth of each period, which sounds thin and nasal.
constexpr float kThinDuty = 0.125f;
// An even square wave has only odd harmonics, hence the hollow tone.
constexpr float kHollowDuty = 0.5f;
constexpr float kBright = 0.85f;  // lowpass settings, see SfxRecipe
constexpr float kMellow = 0.7f;
constexpr float kSoft = 0.5f;
// The lowest of the four named settings. Recipes that need something in between give a plain
// number, such as 0.75 in Stomp.
constexpr float kMuffled = 0.4f;

float Hz(const char* note) { return audio::NoteHz(note); }

// A fixed note of the palette's lead voice, with its triangle an octave below.
void AddNote(SfxRecipe& r, const char* note, float delay, float hold, float release, float volume, float duty = kLeadDuty) {
  // Both layers take their pitch from this one lookup, so they stay exactly an octave apart.
  const float hz = Hz(note);
  // Start and end pitch are equal, so the note does not slide. Designated fields must follow the
  // order in which SfxLayer declares them, or the code does not compile.
  r.layers.push_back({.wave = Wave::Square,
                      .startHz = hz,
                      .endHz = hz,
                      .duty = duty,
                      .delay = delay,
                      .attack = 0.004f,
                      .hold = hold,
                      .release = release,
                      .volume = volume});
  // Same delay and envelope as the square, so the two sound as one voice. At volume 0.4 the
  // triangle gets 0.32.
  r.layers.push_back({.wave = Wave::Triangle,
                      .startHz = hz / 2,
                      .endHz = hz / 2,
                      .delay = delay,
                      .attack = 0.004f,
                      .hold = hold,
                      .release = release,
                      .volume = volume * 0.8f});
}

// Both layers sweep up a little over an octave in 0.124 s, with the triangle at exactly half the
// square's pitch throughout (140 to 310 under 280 to 620).
SfxRecipe Jump() {
  return {
      {{.wave = Wave::Square,
        .startHz = 280,
        .endHz = 620,
        .duty = kLeadDuty,
        .attack = 0.004f,
        .hold = 0.04f,
        .release = 0.08f,
        .volume = 0.5f},
       {.wave = Wave::Triangle, .startHz = 140, .endHz = 310, .attack = 0.004f, .hold = 0.04f, .release = 0.08f, .volume = 0.4f}},
      kBright};
}

// Two quick blips for one sound. The first lasts 0.063 s and the second enters at 0.06 s, so they
// join without a gap. The second starts at 620 Hz, the pitch where Jump ends, and only it has a
// triangle an octave below. The whole lasts 0.183 s.
SfxRecipe Jump2() {
  return {{{.wave = Wave::Square,
            .startHz = 420,
            .endHz = 700,
            .duty = kLeadDuty,
            .attack = 0.003f,
            .hold = 0.03f,
            .release = 0.03f,
            .volume = 0.45f},
           {.wave = Wave::Square,
            .startHz = 620,
            .endHz = 1050,
            .duty = kLeadDuty,
            .delay = 0.06f,
            .attack = 0.003f,
            .hold = 0.04f,
            .release = 0.08f,
            .volume = 0.45f},
           {.wave = Wave::Triangle,
            .startHz = 310,
            .endHz = 525,
            .delay = 0.06f,
            .attack = 0.003f,
            .hold = 0.04f,
            .release = 0.08f,
            .volume = 0.35f}},
          kBright};
}

// The falling triangle is the thud and lasts 0.112 s. The noise is gone after 0.056 s, so it only
// colours the impact.
SfxRecipe Landing() {
  return {
      {{.wave = Wave::Triangle, .startHz = 160, .endHz = 55, .attack = 0.002f, .hold = 0.02f, .release = 0.09f, .volume = 0.7f},
       {.wave = Wave::Noise, .startHz = 900, .endHz = 300, .attack = 0.001f, .hold = 0.005f, .release = 0.05f, .volume = 0.25f}},
      kMuffled};
}

// The saw falls an octave under the square, 260 to 80 Hz against 520 to 160. Both carry the same
// vibrato, so they wobble alike; change the two together. Length 0.283 s.
SfxRecipe Hurt() {
  return {{{.wave = Wave::Square,
            .startHz = 520,
            .endHz = 160,
            .duty = kHollowDuty,
            .attack = 0.003f,
            .hold = 0.06f,
            .release = 0.22f,
            .volume = 0.5f,
            .vibratoHz = 28,
            .vibratoDepth = 1.2f},
           {.wave = Wave::Saw,
            .startHz = 260,
            .endHz = 80,
            .attack = 0.003f,
            .hold = 0.06f,
            .release = 0.22f,
            .volume = 0.25f,
            .vibratoHz = 28,
            .vibratoDepth = 1.2f}},
          kSoft};
}

// Three falling notes start 0.22 s apart and each lasts 0.234 s, so every note runs 0.014 s into
// the next. The fourth starts at 0.66 s and lasts 0.55 s, which ends the tune at 1.21 s.
SfxRecipe GameOver() {
  SfxRecipe r{{}, 0.6f};
  AddNote(r, "E5", 0.00f, 0.15f, 0.08f, 0.4f);
  AddNote(r, "C5", 0.22f, 0.15f, 0.08f, 0.4f);
  AddNote(r, "A4", 0.44f, 0.15f, 0.08f, 0.4f);
  // The last note sags a little as it wobbles out.
  r.layers.push_back({.wave = Wave::Square,
                      .startHz = Hz("G#4"),
                      .endHz = Hz("G4"),
                      .duty = kLeadDuty,
                      .delay = 0.66f,
                      .attack = 0.01f,
                      .hold = 0.3f,
                      .release = 0.24f,
                      .volume = 0.4f,
                      .vibratoHz = 5,
                      .vibratoDepth = 0.3f});
  // AddNote holds one pitch and sets no vibrato, so the last note is written out by hand. This
  // triangle keeps to AddNote's pattern: an octave below the square, at 0.8 of its volume.
  r.layers.push_back({.wave = Wave::Triangle,
                      .startHz = Hz("G#3"),
                      .endHz = Hz("G3"),
                      .delay = 0.66f,
                      .attack = 0.01f,
                      .hold = 0.3f,
                      .release = 0.24f,
                      .volume = 0.32f,
                      .vibratoHz = 5,
                      .vibratoDepth = 0.3f});
  return r;
}

// Both voices sag by less than a semitone, from about 131 Hz to 125 and from about 65 Hz to 63.
// The lower square ends at 0.284 s and leaves the triangle alone until 0.344 s.
SfxRecipe GameOverSmall() {
  return {{{.wave = Wave::Triangle,
            .startHz = Hz("C3"),
            .endHz = 125,
            .attack = 0.004f,
            .hold = 0.12f,
            .release = 0.22f,
            .volume = 0.7f},
           {.wave = Wave::Square,
            .startHz = Hz("C2"),
            .endHz = 63,
            .duty = kHollowDuty,
            .attack = 0.004f,
            .hold = 0.1f,
            .release = 0.18f,
            .volume = 0.3f}},
          kSoft};
}

// The arpeggio voices last 0.485 s. The high C enters at 0.36 s, when their hold is over and they
// are fading, and rings until 0.715 s.
SfxRecipe Win() {
  // Offsets 0, 4, 7 and 12 are the semitones of a major chord with its octave: C, E, G, C. Both
  // lower voices share the list, so they change notes together.
  const std::vector<float> arp = {0, 4, 7, 12};
  return {{{.wave = Wave::Square,
            .startHz = Hz("C5"),
            .endHz = Hz("C5"),
            .duty = kLeadDuty,
            .attack = 0.005f,
            .hold = 0.3f,
            .release = 0.18f,
            .volume = 0.4f,
            .arpeggio = arp},
           {.wave = Wave::Triangle,
            .startHz = Hz("C4"),
            .endHz = Hz("C4"),
            .attack = 0.005f,
            .hold = 0.3f,
            .release = 0.18f,
            .volume = 0.35f,
            .arpeggio = arp},
           {.wave = Wave::Square,
            .startHz = Hz("C6"),
            .endHz = Hz("C6"),
            .duty = kThinDuty,
            .delay = 0.36f,
            .attack = 0.005f,
            .hold = 0.1f,
            .release = 0.25f,
            .volume = 0.25f,
            .vibratoHz = 6,
            .vibratoDepth = 0.2f}},
          kBright};
}

// Both voices rise to three times their starting pitch in 0.142 s with the same fast vibrato, the
// triangle an octave below the square.
SfxRecipe Stomp() {
  return {{{.wave = Wave::Square,
            .startHz = 300,
            .endHz = 900,
            .duty = kHollowDuty,
            .attack = 0.002f,
            .hold = 0.04f,
            .release = 0.1f,
            .volume = 0.4f,
            .vibratoHz = 30,
            .vibratoDepth = 1.0f},
           {.wave = Wave::Triangle,
            .startHz = 150,
            .endHz = 450,
            .attack = 0.002f,
            .hold = 0.04f,
            .release = 0.1f,
            .volume = 0.5f,
            .vibratoHz = 30,
            .vibratoDepth = 1.0f}},
          0.75f};
}

// Two notes a fifth apart. The first lasts 0.064 s and the second enters at 0.06 s, so the step
// between them is seamless. The second has a short hold and a 0.28 s release, which makes it ring
// out.
SfxRecipe Disc() {
  SfxRecipe r{{}, kBright};
  AddNote(r, "A5", 0.0f, 0.045f, 0.015f, 0.4f);
  AddNote(r, "E6", 0.06f, 0.02f, 0.28f, 0.4f);
  return r;
}

// Starts on E6, the note Disc ends on, and goes up another fifth. The first note lasts 0.174 s and
// the second enters at 0.11 s, so here the two overlap clearly.
SfxRecipe GoldDisc() {
  SfxRecipe r{{}, kBright};
  AddNote(r, "E6", 0.0f, 0.05f, 0.12f, 0.4f);
  AddNote(r, "B6", 0.11f, 0.06f, 0.3f, 0.4f);
  // A quiet shimmer that enters with the second note and fades with it, ending at 0.47 s against
  // 0.474 s.
  r.layers.push_back({.wave = Wave::Sine,
                      .startHz = Hz("E7"),
                      .endHz = Hz("E7"),
                      .delay = 0.11f,
                      .attack = 0.01f,
                      .hold = 0.05f,
                      .release = 0.3f,
                      .volume = 0.15f,
                      .vibratoHz = 7,
                      .vibratoDepth = 0.15f});
  return r;
}

// The same chord steps as in Win, but on a triangle and a sine an octave above it, with a slower
// attack for a softer start. Only the sine has vibrato. Length 0.56 s.
SfxRecipe Health() {
  const std::vector<float> arp = {0, 4, 7, 12};
  return {{{.wave = Wave::Triangle,
            .startHz = Hz("C5"),
            .endHz = Hz("C5"),
            .attack = 0.01f,
            .hold = 0.3f,
            .release = 0.25f,
            .volume = 0.6f,
            .arpeggio = arp},
           {.wave = Wave::Sine,
            .startHz = Hz("C6"),
            .endHz = Hz("C6"),
            .attack = 0.01f,
            .hold = 0.3f,
            .release = 0.25f,
            .volume = 0.25f,
            .vibratoHz = 5,
            .vibratoDepth = 0.15f,
            .arpeggio = arp}},
          0.8f};
}

// The square climbs two octaves, 220 to 880 Hz, while its arpeggio steps through root, fifth and
// octave. The triangle makes the same climb an octave lower without the steps, as a steady ground.
// Both last 0.56 s.
SfxRecipe Headphones() {
  // The three-note figure is written out four times, giving twelve steps.
  const std::vector<float> trill = {0, 7, 12, 0, 7, 12, 0, 7, 12, 0, 7, 12};
  return {
      {{.wave = Wave::Square,
        .startHz = 220,
        .endHz = 880,
        .duty = kLeadDuty,
        .attack = 0.01f,
        .hold = 0.35f,
        .release = 0.2f,
        .volume = 0.4f,
        .arpeggio = trill},
       {.wave = Wave::Triangle, .startHz = 110, .endHz = 440, .attack = 0.01f, .hold = 0.35f, .release = 0.2f, .volume = 0.3f}},
      0.8f};
}

// The triangle gives the initial boom and is over at 0.402 s. The noise goes on falling until
// 0.632 s, so the tail is only rumble.
SfxRecipe Explosion() {
  return {
      {{.wave = Wave::Noise, .startHz = 3000, .endHz = 120, .attack = 0.002f, .hold = 0.08f, .release = 0.55f, .volume = 0.7f},
       {.wave = Wave::Triangle, .startHz = 110, .endHz = 35, .attack = 0.002f, .hold = 0.05f, .release = 0.35f, .volume = 0.6f}},
      0.55f};
}

SfxRecipe Granny() {
  return {{{.wave = Wave::Square,
            .startHz = 1100,
            .endHz = 760,
            .duty = kThinDuty,
            .attack = 0.01f,
            .hold = 0.1f,
            .release = 0.06f,
            .volume = 0.4f,
            .vibratoHz = 14,
            .vibratoDepth = 1.2f},
           {.wave = Wave::Square,
            .startHz = 1000,
            .endHz = 600,
            .duty = kThinDuty,
            .delay = 0.2f,
            .attack = 0.01f,
            .hold = 0.14f,
            .release = 0.1f,
            .volume = 0.4f,
            .vibratoHz = 14,
            .vibratoDepth = 1.5f}},
          kMellow};
}

// The 0.08 s attack is far longer than in the impact sounds, so the noise swells like a whoosh
// instead of striking. A faint sine rises an octave beneath it. Length 0.26 s.
SfxRecipe TomatoThrow() {
  return {
      {{.wave = Wave::Noise, .startHz = 1500, .endHz = 6000, .attack = 0.08f, .hold = 0.04f, .release = 0.14f, .volume = 0.5f},
       {.wave = Wave::Sine, .startHz = 300, .endHz = 600, .attack = 0.08f, .hold = 0.04f, .release = 0.14f, .volume = 0.15f}},
      kSoft};
}

// Three layers start together and drop out in turn: the square at 0.072 s, the triangle at 0.122 s
// and the noise at 0.212 s. The hard knock comes first and the wet part lingers.
SfxRecipe Splat() {
  return {
      {{.wave = Wave::Noise, .startHz = 4000, .endHz = 500, .attack = 0.002f, .hold = 0.03f, .release = 0.18f, .volume = 0.6f},
       {.wave = Wave::Triangle, .startHz = 220, .endHz = 70, .attack = 0.002f, .hold = 0.02f, .release = 0.1f, .volume = 0.5f},
       {.wave = Wave::Square,
        .startHz = 180,
        .endHz = 60,
        .duty = kHollowDuty,
        .attack = 0.002f,
        .hold = 0.01f,
        .release = 0.06f,
        .volume = 0.2f}},
      kSoft};
}

// Mostly rising air, with a short pitched blip inside it. The blip is over at 0.083 s and the
// noise at 0.14 s.
SfxRecipe NinjaJump() {
  return {{{.wave = Wave::Noise, .startHz = 2000, .endHz = 8000, .attack = 0.02f, .hold = 0.02f, .release = 0.1f, .volume = 0.4f},
           {.wave = Wave::Square,
            .startHz = 500,
            .endHz = 1100,
            .duty = kLeadDuty,
            .attack = 0.003f,
            .hold = 0.02f,
            .release = 0.06f,
            .volume = 0.3f}},
          0.65f};
}

// Falls about three octaves in 0.402 s, the saw an octave under the square. Equal vibrato on both
// keeps that octave while they shake.
SfxRecipe Beam() {
  return {{{.wave = Wave::Square,
            .startHz = 1800,
            .endHz = 220,
            .duty = kThinDuty,
            .attack = 0.002f,
            .hold = 0.15f,
            .release = 0.25f,
            .volume = 0.45f,
            .vibratoHz = 35,
            .vibratoDepth = 0.6f},
           {.wave = Wave::Saw,
            .startHz = 900,
            .endHz = 110,
            .attack = 0.002f,
            .hold = 0.15f,
            .release = 0.25f,
            .volume = 0.25f,
            .vibratoHz = 35,
            .vibratoDepth = 0.6f}},
          kMellow};
}

// Goes up where Beam goes down: two octaves, 330 to 1320 Hz, in 0.24 s. The triangle follows at
// half the pitch but has no vibrato, so only the upper voice trembles.
SfxRecipe BeamLoad() {
  return {
      {{.wave = Wave::Square,
        .startHz = 330,
        .endHz = 1320,
        .duty = kLeadDuty,
        .attack = 0.01f,
        .hold = 0.15f,
        .release = 0.08f,
        .volume = 0.4f,
        .vibratoHz = 18,
        .vibratoDepth = 0.4f},
       {.wave = Wave::Triangle, .startHz = 165, .endHz = 660, .attack = 0.01f, .hold = 0.15f, .release = 0.08f, .volume = 0.3f}},
      0.75f};
}

// A page-like swish of noise over a sine that drops an octave, 700 to 350 Hz. The sine has the
// faster attack, so its tap is heard before the swish is full.
SfxRecipe Comic() {
  return {
      {{.wave = Wave::Noise, .startHz = 6000, .endHz = 2500, .attack = 0.01f, .hold = 0.02f, .release = 0.06f, .volume = 0.35f},
       {.wave = Wave::Sine, .startHz = 700, .endHz = 350, .attack = 0.002f, .hold = 0.01f, .release = 0.07f, .volume = 0.5f}},
      0.6f};
}

// A click of only 0.043 s with a slight fall in pitch. The triangle is exactly half the square's
// pitch at both ends.
SfxRecipe Button() {
  return {{{.wave = Wave::Square,
            .startHz = 1400,
            .endHz = 1100,
            .duty = kHollowDuty,
            .attack = 0.001f,
            .hold = 0.012f,
            .release = 0.03f,
            .volume = 0.4f},
           {.wave = Wave::Triangle,
            .startHz = 700,
            .endHz = 550,
            .attack = 0.001f,
            .hold = 0.012f,
            .release = 0.03f,
            .volume = 0.3f}},
          kMellow};
}

// Fixed pitches an octave apart, A6 over A5, for just 0.046 s, so quick repeats stay separate
// ticks.
SfxRecipe Score() {
  return {{{.wave = Wave::Square,
            .startHz = Hz("A6"),
            .endHz = Hz("A6"),
            .duty = kLeadDuty,
            .attack = 0.001f,
            .hold = 0.01f,
            .release = 0.035f,
            .volume = 0.4f},
           {.wave = Wave::Triangle,
            .startHz = Hz("A5"),
            .endHz = Hz("A5"),
            .attack = 0.001f,
            .hold = 0.01f,
            .release = 0.035f,
            .volume = 0.3f}},
          kMellow};
}

// Three rising notes start 0.1 s apart and each lasts 0.094 s, which leaves a tiny gap between
// them. A C major chord then enters at 0.3 s and ends at 1.005 s.
SfxRecipe HighScore() {
  SfxRecipe r{{}, kBright};
  AddNote(r, "G4", 0.0f, 0.06f, 0.03f, 0.4f);
  AddNote(r, "C5", 0.1f, 0.06f, 0.03f, 0.4f);
  AddNote(r, "E5", 0.2f, 0.06f, 0.03f, 0.4f);
  // The top of the final chord and its only voice with vibrato. It continues the rise G, C, E to
  // the next G.
  r.layers.push_back({.wave = Wave::Square,
                      .startHz = Hz("G5"),
                      .endHz = Hz("G5"),
                      .duty = kLeadDuty,
                      .delay = 0.3f,
                      .attack = 0.005f,
                      .hold = 0.4f,
                      .release = 0.3f,
                      .volume = 0.4f,
                      .vibratoHz = 5.5f,
                      .vibratoDepth = 0.25f});
  // The third of the chord, held steady under the lead.
  r.layers.push_back({.wave = Wave::Triangle,
                      .startHz = Hz("E5"),
                      .endHz = Hz("E5"),
                      .delay = 0.3f,
                      .attack = 0.005f,
                      .hold = 0.4f,
                      .release = 0.3f,
                      .volume = 0.3f});
  // The root, more than an octave below the other two voices, gives the chord its bass.
  r.layers.push_back({.wave = Wave::Triangle,
                      .startHz = Hz("C4"),
                      .endHz = Hz("C4"),
                      .delay = 0.3f,
                      .attack = 0.005f,
                      .hold = 0.4f,
                      .release = 0.3f,
                      .volume = 0.35f});
  return r;
}

// Three layers share one envelope of 0.75 s, so they swell and fade as one body. Only the saw
// wobbles. The square at 48 to 38 Hz lies roughly an octave below it and adds weight.
SfxRecipe Roar() {
  return {{{.wave = Wave::Noise, .startHz = 400, .endHz = 180, .attack = 0.05f, .hold = 0.35f, .release = 0.35f, .volume = 0.5f},
           {.wave = Wave::Saw,
            .startHz = 95,
            .endHz = 60,
            .attack = 0.05f,
            .hold = 0.35f,
            .release = 0.35f,
            .volume = 0.45f,
            .vibratoHz = 9,
            .vibratoDepth = 1.2f},
           {.wave = Wave::Square,
            .startHz = 48,
            .endHz = 38,
            .duty = kHollowDuty,
            .attack = 0.05f,
            .hold = 0.35f,
            .release = 0.35f,
            .volume = 0.25f}},
          0.45f};
}

// The triangle drops two octaves, 160 to 40 Hz, over 0.262 s. The noise burst is shorter, 0.162 s,
// and leaves the low boom to finish alone.
SfxRecipe Shoot() {
  return {
      {{.wave = Wave::Triangle, .startHz = 160, .endHz = 40, .attack = 0.002f, .hold = 0.04f, .release = 0.22f, .volume = 0.8f},
       {.wave = Wave::Noise, .startHz = 1800, .endHz = 250, .attack = 0.002f, .hold = 0.02f, .release = 0.14f, .volume = 0.45f}},
      kSoft};
}

// Built like Landing but deeper: the triangle starts at 100 Hz instead of 160 and is a little
// louder. It lasts 0.122 s, the noise only 0.062 s.
SfxRecipe Step() {
  return {
      {{.wave = Wave::Triangle, .startHz = 100, .endHz = 45, .attack = 0.002f, .hold = 0.02f, .release = 0.1f, .volume = 0.8f},
       {.wave = Wave::Noise, .startHz = 700, .endHz = 200, .attack = 0.002f, .hold = 0.01f, .release = 0.05f, .volume = 0.3f}},
      kMuffled};
}

// The two short G notes last 0.084 s each and start 0.1 s apart, so 0.016 s of silence keeps the
// repeated pitch from merging into one note. The long C enters at 0.2 s and ends at about 0.7 s.
SfxRecipe Start() {
  SfxRecipe r{{}, kBright};
  AddNote(r, "G5", 0.0f, 0.05f, 0.03f, 0.4f, kHollowDuty);
  AddNote(r, "G5", 0.1f, 0.05f, 0.03f, 0.4f, kHollowDuty);
  AddNote(r, "C6", 0.2f, 0.25f, 0.25f, 0.4f, kHollowDuty);
  // Adds the third between the C6 lead and the C5 triangle that AddNote places below it, making
  // the last note a C major chord.
  r.layers.push_back({.wave = Wave::Triangle,
                      .startHz = Hz("E5"),
                      .endHz = Hz("E5"),
                      .delay = 0.2f,
                      .attack = 0.005f,
                      .hold = 0.25f,
                      .release = 0.25f,
                      .volume = 0.25f});
  return r;
}

// Goes up a fourth, E5 to A5. The first note lasts 0.174 s and the second enters at 0.09 s, so
// they overlap. The quiet square doubles the second note at the same pitch to give it an edge, and
// fades 0.05 s before the triangle.
SfxRecipe Success() {
  return {{{.wave = Wave::Triangle,
            .startHz = Hz("E5"),
            .endHz = Hz("E5"),
            .attack = 0.004f,
            .hold = 0.05f,
            .release = 0.12f,
            .volume = 0.6f},
           {.wave = Wave::Triangle,
            .startHz = Hz("A5"),
            .endHz = Hz("A5"),
            .delay = 0.09f,
            .attack = 0.004f,
            .hold = 0.06f,
            .release = 0.25f,
            .volume = 0.6f},
           {.wave = Wave::Square,
            .startHz = Hz("A5"),
            .endHz = Hz("A5"),
            .duty = kThinDuty,
            .delay = 0.09f,
            .attack = 0.004f,
            .hold = 0.06f,
            .release = 0.2f,
            .volume = 0.15f}},
          kBright};
}

// A single soft blip of 0.095 s that bends up slightly, with a faint sine one octave above.
SfxRecipe Load() {
  return {
      {{.wave = Wave::Triangle, .startHz = 660, .endHz = 700, .attack = 0.005f, .hold = 0.03f, .release = 0.06f, .volume = 0.6f},
       {.wave = Wave::Sine, .startHz = 1320, .endHz = 1400, .attack = 0.005f, .hold = 0.03f, .release = 0.06f, .volume = 0.15f}},
      kMellow};
}

// Falls from 880 to 330 Hz in 0.143 s, the triangle at exactly half the square's pitch from start
// to end.
SfxRecipe Reset() {
  return {
      {{.wave = Wave::Square,
        .startHz = 880,
        .endHz = 330,
        .duty = kLeadDuty,
        .attack = 0.003f,
        .hold = 0.06f,
        .release = 0.08f,
        .volume = 0.4f},
       {.wave = Wave::Triangle, .startHz = 440, .endHz = 165, .attack = 0.003f, .hold = 0.06f, .release = 0.08f, .volume = 0.3f}},
      0.75f};
}

// Rises by a fifth, 520 to 780 Hz, in 0.093 s. Here the triangle leads and a faint thin square
// sits an octave above it, the reverse of the usual pairing.
SfxRecipe InfoPage() {
  return {
      {{.wave = Wave::Triangle, .startHz = 520, .endHz = 780, .attack = 0.003f, .hold = 0.03f, .release = 0.06f, .volume = 0.6f},
       {.wave = Wave::Square,
        .startHz = 1040,
        .endHz = 1560,
        .duty = kThinDuty,
        .attack = 0.003f,
        .hold = 0.03f,
        .release = 0.06f,
        .volume = 0.15f}},
      kMellow};
}

using Library = std::vector<std::pair<std::string_view, SfxRecipe>>;

// The table is built on the first call and kept until the program ends; C++ makes that
// initialization run once even if threads race for it. Since it is const afterwards, pointers to
// its entries stay valid.
const Library& Recipes() {
  static const Library lib = [] {
    Library l = {
        {"jump", Jump()},
        {"jump2", Jump2()},
        {"landing", Landing()},
        {"hurt", Hurt()},
        {"gameover", GameOver()},
        {"gameover_small", GameOverSmall()},
        {"win", Win()},
        {"stomp", Stomp()},
        {"disc", Disc()},
        {"golddisc", GoldDisc()},
        {"health", Health()},
        {"headphones", Headphones()},
        {"explosion", Explosion()},
        {"granny", Granny()},
        {"tomato_throw", TomatoThrow()},
        {"splat", Splat()},
        {"ninja_jump", NinjaJump()},
        {"beam", Beam()},
        {"beamload", BeamLoad()},
        {"comic", Comic()},
        {"button", Button()},
        {"score", Score()},
        {"highscore", HighScore()},
        {"roar", Roar()},
        {"shoot", Shoot()},
        {"step", Step()},
        {"start", Start()},
        {"success", Success()},
        {"load", Load()},
        {"reset", Reset()},
        {"infopage", InfoPage()},
    };
    // The other two sets must be appended here, while the list is still a local that can grow.
    // Growing it later would move the entries and break the pointers FindSfxRecipe hands out.
    AddBossSfx(l);
    AddMinigameSfx(l);
    return l;
  }();
  return lib;
}
}  // namespace

// A linear search where the first match wins, so a name added twice would hide its later recipe.
// The pointer refers to the shared table itself: callers must not free it, and an unknown name
// gives null.
const audio::SfxRecipe* FindSfxRecipe(std::string_view name) {
  for (const auto& [n, recipe] : Recipes())
    if (n == name) return &recipe;
  return nullptr;
}

// Names come in table order: the main set, then the boss's, then the minigames'. The views point
// at string literals, so they outlive the returned vector.
std::vector<std::string_view> SfxNames() {
  std::vector<std::string_view> names;
  for (const auto& entry : Recipes()) names.push_back(entry.first);
  return names;
}

}  // namespace tr::sound
