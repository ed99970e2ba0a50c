/*
 * Builds four tunes as data: each one is a name, a number and five tracks, in the order lead,
 * bass, kick, snare and hi-hat. The drum helpers fill in the shared drum settings, and the tune
 * functions add the patterns. Library() runs those functions once and keeps the results in a
 * static list, which FindSong and SongNames only read. Sounds.cpp takes the names for its clip
 * list, then looks each song up by name to measure or render it.
 */
#include "sound/Songs.h"

namespace tr::sound {

namespace {
using audio::Song;
using audio::Track;
using audio::Wave;

// One drum kit and one pair of lead/bass voices for every tune, so they sound like one game.
constexpr float kLeadDuty = 0.25f;
// A duty is the share of each cycle a square wave spends high. At one eighth the pulse is narrow
// and its upper harmonics stay strong, which gives a thin, reedy tone.
constexpr float kNasalDuty = 0.125f;
// An even half-and-half square has only odd harmonics, hence the hollow sound.
constexpr float kHollowDuty = 0.5f;

// The kick is a pitched voice, so its pattern names a note (C2), and it is the one track here that
// sets a drop.
Track Kick(const char* notes, float volume = 0.5f) {
  // Designated initializers must follow the order in which Track declares its fields, so decay
  // stays after notes here and in the tunes. Fields left out, such as duty, keep Track's defaults.
  return {.wave = Wave::Triangle, .volume = volume, .release = 0.04f, .notes = notes, .decay = 0.04f, .drop = 24};
}
// Snare and hi-hat are both noise; the snare differs by being louder and by its longer decay and
// release.
Track Snare(const char* notes, float volume = 0.2f) {
  return {.wave = Wave::Noise, .volume = volume, .release = 0.06f, .notes = notes, .decay = 0.05f};
}
// The boss tune overrides this volume with 0.05, as its pattern has 16 hits to the bar where the
// main tune has 8.
Track HiHat(const char* notes, float volume = 0.07f) {
  return {.wave = Wave::Noise, .volume = volume, .release = 0.02f, .notes = notes, .decay = 0.015f};
}

// Level tune, C major, 8 bars: C G Am F | C G F G.
Song MainTheme() {
  // Each quoted line is one bar of 16 tokens, so lead and bass both come to 8 x 16 = 128, while
  // each drum string holds a single bar of 16. Keep the count when editing: a token lost in one
  // string shifts the rest of that track against the others.
  return {"music_main",
          140,
          {{.wave = Wave::Square,
            .volume = 0.22f,
            .duty = kLeadDuty,
            .release = 0.06f,
            .notes = "E5 - G5 - C6 - G5 - E5 - . . D5 - E5 - "
                     "D5 - - - G4 - B4 - D5 - . . C5 - B4 - "
                     "C5 - E5 - A5 - E5 - C5 - . . B4 - C5 - "
                     "A4 - - - F4 - A4 - C5 - - - . . . . "
                     "E5 - G5 - C6 - D6 - E6 - - - D6 - C6 - "
                     "B5 - - - G5 - - - D5 - G5 - B5 - D6 - "
                     "C6 - A5 - F5 - A5 - C6 - - - A5 - F5 - "
                     "G5 - - - D5 - - - G5 - F5 - E5 - D5 - ",
            .decay = 0.5f,
            .vibrato = 0.15f},
           {.wave = Wave::Triangle,
            .volume = 0.4f,
            .release = 0.03f,
            .notes = "C2 - C3 . C2 - C3 . C2 - C3 . C2 - C3 . "
                     "G2 - G3 . G2 - G3 . G2 - G3 . G2 - G3 . "
                     "A2 - A3 . A2 - A3 . A2 - A3 . A2 - A3 . "
                     "F2 - F3 . F2 - F3 . F2 - F3 . F2 - F3 . "
                     "C2 - C3 . C2 - C3 . C2 - C3 . C2 - C3 . "
                     "G2 - G3 . G2 - G3 . G2 - G3 . G2 - G3 . "
                     "F2 - F3 . F2 - F3 . F2 - F3 . F2 - F3 . "
                     "G2 - G3 . G2 - G3 . G2 - A2 - B2 - D3 - "},
           Kick("C2 . . . . . . . C2 . C2 . . . . . "),
           Snare(". . . . A8 . . . . . . . A8 . . . "),
           HiHat("x . x . x . x . x . x . x . x . ")}};
}

// Boss tune, A minor with a raised seventh, faster and pushing: Am Am F E | Am Am F E.
Song BossTheme() {
  // The kick falls on tokens 1, 5, 9, 13 and 15, and the snare adds a hit on token 16 to its usual
  // 5 and 13, so each bar pushes into the next.
  return {"music_boss",
          165,
          {{.wave = Wave::Square,
            .volume = 0.2f,
            .duty = kNasalDuty,
            .release = 0.05f,
            .notes = "A4 - - - C5 - - - E5 - - - D#5 - E5 - "
                     "A5 - - - G5 - E5 - C5 - D5 - E5 - - - "
                     "F5 - - - E5 - D5 - C5 - - - A4 - C5 - "
                     "B4 - - - G#4 - - - E4 - - - G#4 - B4 - "
                     "A4 - C5 - E5 - A5 - G#5 - - - E5 - - - "
                     "A5 - B5 - C6 - B5 - A5 - G#5 - E5 - - - "
                     "F5 - E5 - F5 - A5 - C6 - - - B5 - A5 - "
                     "G#5 - - - - - - - B5 - - - G#5 - E5 - ",
            .decay = 0.8f,
            .vibrato = 0.25f},
           {.wave = Wave::Triangle,
            .volume = 0.45f,
            .release = 0.03f,
            .notes = "A2 . A2 A3 A2 . A2 A3 A2 . A2 A3 A2 . A2 A3 "
                     "A2 . A2 A3 A2 . A2 A3 A2 . A2 A3 A2 . A2 A3 "
                     "F2 . F2 F3 F2 . F2 F3 F2 . F2 F3 F2 . F2 F3 "
                     "E2 . E2 E3 E2 . E2 E3 E2 . E2 E3 E2 . E2 E3 "
                     "A2 . A2 A3 A2 . A2 A3 A2 . A2 A3 A2 . A2 A3 "
                     "A2 . A2 A3 A2 . A2 A3 A2 . A2 A3 A2 . A2 A3 "
                     "F2 . F2 F3 F2 . F2 F3 F2 . F2 F3 F2 . F2 F3 "
                     "E2 . E2 E3 E2 . E2 E3 E2 . E2 E3 E2 . E2 E3 "},
           Kick("C2 . . . C2 . . . C2 . . . C2 . C2 . "),
           Snare(". . . . A8 . . . . . . . A8 . . A8 "),
           HiHat("x x x x x x x x x x x x x x x x ", 0.05f)}};
}

// Title tune, G major, relaxed: G Em C D | G Em C D.
Song TitleTheme() {
  // The lead sets no decay, so Track's default applies, unlike the other three leads. Kick and
  // snare are passed lower volumes than the kit's defaults.
  return {"music_title",
          120,
          {{.wave = Wave::Square,
            .volume = 0.2f,
            .duty = kHollowDuty,
            .release = 0.1f,
            .notes = "D5 - - - B4 - D5 - G5 - - - F#5 - G5 - "
                     "E5 - - - - - B4 - E5 - G5 - B5 - - - "
                     "A5 - G5 - E5 - C5 - E5 - - - G5 - - - "
                     "F#5 - - - E5 - D5 - A4 - - - . . . . "
                     "D5 - - - B4 - D5 - G5 - - - A5 - B5 - "
                     "G5 - - - E5 - G5 - B5 - - - A5 - G5 - "
                     "E5 - - - G5 - E5 - C5 - - - D5 - E5 - "
                     "F#5 - - - A5 - - - D5 - - - . . . . ",
            .vibrato = 0.2f},
           {.wave = Wave::Triangle,
            .volume = 0.4f,
            .release = 0.05f,
            .notes = "G2 - - . D3 - . . G2 - - . D3 - . . "
                     "E2 - - . B2 - . . E2 - - . B2 - . . "
                     "C3 - - . G2 - . . C3 - - . G2 - . . "
                     "D3 - - . A2 - . . D3 - - . A2 - . . "
                     "G2 - - . D3 - . . G2 - - . D3 - . . "
                     "E2 - - . B2 - . . E2 - - . B2 - . . "
                     "C3 - - . G2 - . . C3 - - . G2 - . . "
                     "D3 - - . A2 - . . D3 - - . F#2 - . . "},
           Kick("C2 . . . . . . . C2 . . . . . . . ", 0.4f),
           Snare(". . . . A8 . . . . . . . A8 . . . ", 0.14f),
           HiHat(". . x . . . x . . . x . . . x . ")}};
}

// Minigame tune, C major, bouncy and short: C F C G.
Song MinigameTheme() {
  // Four bars, so lead and bass have 4 x 16 = 64 tokens, half as many as in the other tunes.
  return {"music_minigame",
          150,
          {{.wave = Wave::Square,
            .volume = 0.22f,
            .duty = kLeadDuty,
            .release = 0.04f,
            .notes = "C5 . E5 . G5 . E5 . C6 . G5 . E5 . G5 . "
                     "A5 . F5 . C5 . F5 . A5 . C6 . A5 . F5 . "
                     "G5 . E5 . C5 . E5 . G5 - - . E5 . G5 . "
                     "D5 . G5 . B5 . G5 . D6 - - - B5 . G5 . ",
            .decay = 0.3f},
           {.wave = Wave::Triangle,
            .volume = 0.4f,
            .release = 0.03f,
            .notes = "C2 . C3 . C2 . C3 . C2 . C3 . C2 . C3 . "
                     "F2 . F3 . F2 . F3 . F2 . F3 . F2 . F3 . "
                     "C2 . C3 . C2 . C3 . C2 . C3 . C2 . C3 . "
                     "G2 . G3 . G2 . G3 . G2 . G3 . B2 . D3 . "},
           Kick("C2 . . . . . C2 . C2 . . . . . . . "),
           Snare(". . . . A8 . . . . . . . A8 . A8 . "),
           HiHat("x . x . x . x . x . x . x . x . ")}};
}

const std::vector<Song>& Library() {
  // Built on the first call, and the language makes that safe even if the warm-up thread and
  // another caller arrive together. The list never changes afterwards, so pointers to its songs
  // stay valid until the program ends. Its order is also the order in which a warm-up makes the
  // tunes, music_main first. A new tune needs an entry here to be found.
  static const std::vector<Song> songs = {MainTheme(), BossTheme(), TitleTheme(), MinigameTheme()};
  return songs;
}
}  // namespace

// The match is exact and case-sensitive, and the first of two equal names would win. A song must
// not share a name with a sound effect either, because Render in Sounds.cpp tries the effects
// first.
const audio::Song* FindSong(std::string_view name) {
  for (const Song& s : Library())
    if (s.name == name) return &s;
  return nullptr;
}

// The views refer to the names of the stored songs and hold no text of their own. Sounds.cpp keeps
// them in its deferred makers long after the returned vector is gone, which works because the
// library is static.
std::vector<std::string_view> SongNames() {
  std::vector<std::string_view> names;
  // Taken by reference, so that no view points into a loop copy that ends with each pass.
  for (const Song& s : Library()) names.emplace_back(s.name);
  return names;
}

}  // namespace tr::sound
