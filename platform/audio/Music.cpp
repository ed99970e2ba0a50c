#include "platform/audio/Music.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "platform/Device.h"
#include "platform/audio/Oscillator.h"

namespace tr::audio {

namespace {
constexpr double kStepsPerBeat = 4;    // the patterns are written in sixteenths
constexpr double kNoteAttack = 0.003;  // seconds; just enough to start without a click
constexpr double kMinRelease = 0.002;  // seconds; a note never stops dead
constexpr double kDropTime = 0.025;    // seconds for a kick's pitch drop to fall by 1/e
constexpr double kVibratoHz = 5.5;
constexpr double kVibratoDelay = 0.15;   // seconds a note sounds plainly before it wobbles
constexpr double kVibratoFadeIn = 0.15;  // seconds for the wobble to reach its full depth
constexpr double kToneCutoffHz = 9000;   // takes the fizz off the squares so the tune sits behind effects

struct NoteEvent {
  int step = 0;
  int length = 0;  // in steps
  double hz = 0;
  bool noise = false;
};

bool IsNoiseTrack(const Track& track) { return track.wave == Wave::Noise; }

// The track's notes, each as one event spanning its held steps; returns the track's length in steps.
// An unknown step is a rest; `badStep` gets the first one's index (or stays -1) and `badToken` it.
int ParseTrack(const Track& track, int rate, std::vector<NoteEvent>& events, int& badStep, std::string& badToken) {
  std::istringstream in(track.notes);
  std::string token;
  int step = 0;
  bool sounding = false;
  for (; in >> token; ++step) {
    if (token == "-") {
      if (sounding) ++events.back().length;
      continue;
    }
    if (token == ".") {
      sounding = false;
      continue;
    }
    NoteEvent e;
    e.step = step;
    e.length = 1;
    if (token == "x") {
      e.hz = rate;  // a new random value every sample: white noise
      e.noise = true;
    } else {
      e.hz = NoteHz(token);
      if (e.hz <= 0) {
        if (badStep < 0) {
          badStep = step;
          badToken = token;
        }
        sounding = false;
        continue;
      }
      e.noise = IsNoiseTrack(track);
    }
    events.push_back(e);
    sounding = true;
  }
  return step;
}

void RenderNote(const Track& track, const NoteEvent& e, int stepSamples, int rate, std::vector<float>& out) {
  const std::size_t total = out.size();
  const std::size_t start = static_cast<std::size_t>(e.step) * stepSamples;
  const std::size_t gate = static_cast<std::size_t>(e.length) * stepSamples;
  const auto release = static_cast<std::size_t>(std::ceil(std::max<double>(track.release, kMinRelease) * rate));
  const double volume = std::clamp(track.volume, 0.0f, 1.0f);
  const double halfLife = track.decay;
  auto sustainLevel = [&](double t) {
    const double attack = std::min(1.0, t / kNoteAttack);
    return halfLife > 0 ? attack * std::exp2(-t / halfLife) : attack;
  };
  const double gateLevel = sustainLevel(static_cast<double>(gate) / rate);

  Oscillator osc(e.noise ? Wave::Noise : track.wave, track.duty);
  for (std::size_t i = 0; i < gate + release; ++i) {
    const double t = static_cast<double>(i) / rate;
    double level;
    if (i < gate) {
      level = sustainLevel(t);
    } else {
      const double left = 1.0 - static_cast<double>(i - gate) / static_cast<double>(release);
      level = gateLevel * left * left;
    }
    double hz = e.hz;
    if (!e.noise) {
      double semis = track.drop * std::exp(-t / kDropTime);
      if (track.vibrato > 0) {
        const double depth = track.vibrato * std::clamp((t - kVibratoDelay) / kVibratoFadeIn, 0.0, 1.0);
        semis += depth * std::sin(2.0 * std::numbers::pi * kVibratoHz * t);
      }
      hz *= std::exp2(semis / 12.0);
    }
    // Tails past the end land on the start, where the next pass of the loop would play them.
    out[(start + i) % total] += static_cast<float>(osc.Next(hz, rate) * level * volume);
  }
}
// One-pole lowpass run round the loop twice: the first lap only settles the filter, so the
// written lap starts from the state the end of the loop leaves behind.
void SoftenLooped(std::vector<float>& samples, int rate) {
  const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * kToneCutoffHz / rate);
  double y = 0;
  for (float s : samples) y += a * (s - y);
  for (float& s : samples) {
    y += a * (s - y);
    s = static_cast<float>(y);
  }
}
}  // namespace

float NoteHz(std::string_view name) {
  static constexpr int kLetterSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
  int semitone = kLetterSemitone[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return 0;
  const int midi = 12 * (name[i] - '0' + 1) + semitone;
  return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

std::string CheckSong(const Song& song) {
  if (!(song.bpm > 0)) return "song '" + song.name + "' needs a positive tempo";
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    std::vector<NoteEvent> events;
    int badStep = -1;
    std::string badToken;
    ParseTrack(song.tracks[t], kSampleRate, events, badStep, badToken);
    if (badStep >= 0)
      return "song '" + song.name + "' track " + std::to_string(t + 1) + " step " + std::to_string(badStep + 1) +
             ": unknown note step '" + badToken + "'";
  }
  return {};
}

SampleBuffer RenderSong(const Song& song, int rate) {
  SampleBuffer buffer;
  buffer.name = song.name;
  buffer.rate = rate > 0 ? rate : kSampleRate;
  if (std::string fault = CheckSong(song); !fault.empty()) {
    Log::Error(fault);
    if (!(song.bpm > 0)) return buffer;
  }

  std::vector<std::vector<NoteEvent>> events(song.tracks.size());
  std::vector<int> lengths(song.tracks.size());
  int steps = 0;
  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    int badStep = -1;
    std::string badToken;
    lengths[t] = ParseTrack(song.tracks[t], buffer.rate, events[t], badStep, badToken);
    steps = std::max(steps, lengths[t]);
  }
  // Whole samples per step, so every pass of the loop lines up with the first to the sample.
  const int stepSamples = std::max(1, static_cast<int>(std::lround(buffer.rate * 60.0 / (song.bpm * kStepsPerBeat))));
  buffer.samples.assign(static_cast<std::size_t>(steps) * stepSamples, 0.0f);
  if (buffer.samples.empty()) return buffer;

  for (std::size_t t = 0; t < song.tracks.size(); ++t) {
    if (lengths[t] == 0) continue;
    for (int offset = 0; offset < steps; offset += lengths[t]) {
      for (NoteEvent e : events[t]) {
        e.step += offset;
        if (e.step >= steps) break;
        e.length = std::min(e.length, steps - e.step);
        RenderNote(song.tracks[t], e, stepSamples, buffer.rate, buffer.samples);
      }
    }
  }
  SoftenLooped(buffer.samples, buffer.rate);
  return buffer;
}

}  // namespace tr::audio
