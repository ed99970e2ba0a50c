#include "session/Session.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

#include "game/Master.h"
#include "platform/Behaviour.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "session/Fields.h"

namespace app {

namespace {
constexpr std::int64_t kTitleFrameNs = 16'666'667;  // the replay's one frame of the title before GO
constexpr const char* kFirstScene = "Scene_cutscene";

std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"; }

std::string StateHex(const std::array<std::uint64_t, 2>& s) {
  char buf[33];
  std::snprintf(buf, sizeof buf, "%016" PRIx64 "%016" PRIx64, s[0], s[1]);
  return buf;
}

std::array<std::uint64_t, 2> StateFromHex(const std::string& hex) {
  return {std::stoull(hex.substr(0, 16), nullptr, 16), std::stoull(hex.substr(16, 16), nullptr, 16)};
}

// What a game takes over from the one before, with the range a real session can leave it in.
struct Carried {
  const char* field;
  std::string (*check)(const nlohmann::json& v, const tr::Component& master);
};

std::string NumberIn(const nlohmann::json& v, double lo, double hi) {
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
    return "needs a number from " + FormatFloat(static_cast<float>(lo)) + " to " + FormatFloat(static_cast<float>(hi));
  return {};
}

std::string IntegerIn(const nlohmann::json& v, int lo, int hi) {
  if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
    return "needs an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
  return {};
}

const Carried kCarried[] = {
    // Where the run's buttons are decides what a recorded touch presses. They change no rule, so a
    // proof may take them; the assist changes rules and is never taken over (an assisted game is
    // never sent to be proven).
    {"optionsLeftHanded", [](const nlohmann::json& v, const tr::Component&) { return IntegerIn(v, 0, 1); }},
    {"optionsButtonSize",
     [](const nlohmann::json& v, const tr::Component&) { return IntegerIn(v, 0, ::Options::kButtonSizes - 1); }},
    // Held between 0 and the larger of the target and 0.1; targets stay far below 1.
    {"streetSpeed", [](const nlohmann::json& v, const tr::Component&) { return NumberIn(v, 0, 1); }},
    {"previousDecoration",
     [](const nlohmann::json& v, const tr::Component& m) -> std::string {
       const auto* master = dynamic_cast<const Master*>(&m);
       const int count = master ? static_cast<int>(master->possibleDecorSprites.size()) : 0;
       if (!v.is_number_integer() || v.get<int>() < -1 || v.get<int>() >= count)
         return "needs -1 or a decoration's index below " + std::to_string(count);
       return {};
     }},
    // The minigames not yet played in this pass: each of 0 to 4 at most once, in rising order.
    {"allMinigames",
     [](const nlohmann::json& v, const tr::Component&) -> std::string {
       bool ok = v.is_array() && v.size() <= 5;
       int last = -1;
       for (std::size_t i = 0; ok && i < v.size(); ++i) {
         ok = v[i].is_number_integer() && v[i].get<int>() > last && v[i].get<int>() <= 4;
         if (ok) last = v[i].get<int>();
       }
       return ok ? "" : "needs a rising list of minigames from 0 to 4";
     }},
    {"beamCooldown", [](const nlohmann::json& v, const tr::Component&) { return NumberIn(v, -1, 1); }},
};
}  // namespace

nlohmann::json CarriedState(const tr::World& w) {
  nlohmann::json out = nlohmann::json::object();
  tr::Component* m = FirstInstance(w, "Master");
  if (!m) return out;
  const nlohmann::json all = FieldsAsJson(*m);
  for (const Carried& c : kCarried)
    if (all.contains(c.field)) out[c.field] = all[c.field];
  return out;
}

std::string ApplyCarried(const tr::World& w, const nlohmann::json& carry) {
  tr::Component* m = FirstInstance(w, "Master");
  if (!m) return "no game master to carry the last game's state to";
  for (auto& [k, v] : carry.items()) {
    const Carried* c = nullptr;
    for (const Carried& x : kCarried)
      if (k == x.field) c = &x;
    if (!c) return "\"" + k + "\" is not taken over from the game before";
    if (std::string e = c->check(v, *m); !e.empty()) return k + " " + e;
    if (std::string e = WriteField(*m, k, v); !e.empty()) return e;
  }
  return {};
}

// ------------------------------------------------------------------ frame times

std::int64_t FrameTimeRounder::Next(std::int64_t measuredNs) {
  owed_ += measuredNs;
  // At least one unit: the game never sees a frame without time (the debt is paid back later).
  const std::int64_t units = std::max<std::int64_t>(1, (owed_ + kFrameTimeUnitNs / 2) / kFrameTimeUnitNs);
  const std::int64_t ns = units * kFrameTimeUnitNs;
  owed_ -= ns;
  return ns;
}

// ------------------------------------------------------------------ one game's recording

void GameRecording::Begin(std::int64_t goFrameNs) {
  Drop();
  active_ = true;
  FrameTime(goFrameNs);
}

void GameRecording::Drop() {
  active_ = false;
  frames_ = 0;
  playedNs_ = 0;
  times_.clear();
  body_.clear();
  events_.clear();
  header_.clear();
}

void GameRecording::FrameTime(std::int64_t ns) {
  if (!active_) return;
  if (times_.empty()) timesFrom_ = frames_ + 1;
  times_.push_back(ns);
  ++frames_;
  playedNs_ += ns;
  if (times_.size() >= kTimesPerLine) FlushTimes();
}

// The events of the frames a list of times spans follow it: a replay applies each line at its
// frame, and the times stay in long lists that compress well.
void GameRecording::FlushTimes() {
  if (!times_.empty()) body_ += Dump(nlohmann::json{{"frame", timesFrom_}, {"dt_ns", times_}});
  times_.clear();
  body_ += events_;
  events_.clear();
  if (body_.size() > kMaxGameRecordingBytes) Drop();
}

void GameRecording::Line(nlohmann::json j) {
  if (!active_) return;
  j["frame"] = frames_ + 1;
  events_ += Dump(j);
  if (events_.size() > kMaxGameRecordingBytes) Drop();
}

void GameRecording::Header(std::uint64_t seed, const std::optional<std::string>& rng, nlohmann::json carry, bool assisted) {
  nlohmann::json go{{"version", tr::kAppVersion}, {"assisted", assisted}, {"carry", std::move(carry)}};
  if (rng) go["rng"] = *rng;
  header_ = Dump(nlohmann::json{{"recording", kRecordingVersion}}) + Dump(nlohmann::json{{"seed", seed}}) +
            Dump(nlohmann::json{{"go", go}});
}

std::string GameRecording::Finish() {
  FlushTimes();
  if (!active_) return {};
  std::string text = header_ + body_;
  text += Dump(nlohmann::json{{"end", {{"frames", frames_}, {"checksum", RecordingChecksum(text)}}}});
  Drop();
  return text;
}

// ------------------------------------------------------------------ the session

// A stored run being watched.
struct Session::Playback {
  SimRun run;
  std::string label;
  int frames = 0;
  int frame = 0;
  std::optional<int> endedAt;  // the frame its final statistics were reached in
  bool fast = false;
  bool leave = false;
  bool started = false;
  nlohmann::json master;  // the player's game master, as it was
  std::array<std::uint64_t, 2> rng{};
  tr::Settings settings;  // the player's, put aside
  scenes::ReplayOverlay overlay;
};

Session::Session(tr::World& world) : world_(world) {
  game::RunProof::current = this;
  world_.onInputEvent = [this](const tr::InputEvent& e) { OnInput(e); };
}

Session::~Session() {
  if (game::RunProof::current == this) game::RunProof::current = nullptr;
  world_.onInputEvent = nullptr;
  if (sceneToken_) world_.UnsubscribeSceneLoaded(sceneToken_);
}

std::string Session::Boot(const BootPlan& plan) {
  replayGo_ = script_ && script_->Held().go.has_value();
  if (replayGo_ && script_->Held().go->version != tr::kAppVersion)
    return "the recording was played with version " + script_->Held().go->version + "; this build replays " + tr::kAppVersion +
           " only";
  // Before the master's own: the generator and the carried state are set before it sets the level up.
  sceneToken_ = world_.SubscribeSceneLoaded([this](const std::string& scene) { OnSceneLoaded(scene); });
  if (std::string e = app::Boot(world_, plan); !e.empty()) return e;
  bootSeed_ = plan.seed;
  if (replayGo_) world_.Frame(kTitleFrameNs);
  return {};
}

void Session::PushGo() {
  tr::InputEvent go;
  go.kind = tr::InputEvent::Kind::Call;
  go.call = [this] {
    auto* title = dynamic_cast<tr::Behaviour*>(FirstInstance(world_, "Title"));
    if (!title || !title->CallOperation("ButtonGo")) replayError_ = "no title to press GO on";
  };
  feeding_ = true;
  world_.PushInput(std::move(go));
  feeding_ = false;
}

const Script* Session::Replaying() const {
  if (watch_) return &watch_->run.Held();
  return replayGo_ ? &script_->Held() : nullptr;
}

std::string Session::Step(std::int64_t ns) {
  ++played_;
  if (watch_) {
    // The script's input is the player's: only the playback's own buttons take it.
    if (script_)
      if (std::string e = script_->Feed(world_, played_, ns); !e.empty()) return e;
    WatchFrames();
    return {};
  }
  if (replayGo_ && played_ == 1) PushGo();
  if (script_)
    if (std::string e = script_->Feed(world_, played_, ns, [this](const ScriptStep& s) { Applied(s); }); !e.empty()) return e;
  frameNs_ = ns;
  if (file_ && file_->IsOpen()) file_->FrameTime(world_.FrameIndex() + 1, ns);
  game_.FrameTime(ns);
  world_.Frame(ns);
  return replayError_;
}

void Session::OnInput(const tr::InputEvent& e) {
  if (file_) file_->Event(world_, e);
  if (game_.Active())
    if (auto j = EventLine(world_, e, game_.Frames() + 1)) game_.Line(std::move(*j));
}

void Session::Applied(const ScriptStep& s) { game_.Line(s.whole); }

void Session::GameStarts() {
  starting_ = true;
  if (watch_) return;  // the stored run's own GO
  last_.reset();
  playing_ = std::exchange(ticket_, std::nullopt);
  // The frame GO came in is the recording's first: the transition started in it.
  game_.Begin(frameNs_);
}

void Session::OnSceneLoaded(const std::string& scene) {
  if (!starting_ || scene != kFirstScene) return;
  starting_ = false;
  std::uint64_t seed = bootSeed_;
  std::optional<std::string> rng;
  if (const Script* replayed = Replaying()) {
    const Script& s = *replayed;
    seed = s.seed.value_or(1);
    if (s.go->rng) {
      rng = s.go->rng;
      tr::Random::Restore(StateFromHex(*rng));
    } else {
      tr::Random::Seed(seed);
    }
    if (std::string e = ApplyCarried(world_, s.go->carry); !e.empty()) replayError_ = "the recording is damaged: " + e;
  } else if (playing_) {
    seed = playing_->seed;
    tr::Random::Seed(seed);
  } else {
    rng = StateHex(tr::Random::State());  // no ticket: the game goes on with the generator as it is
  }
  if (!watch_) {
    const ::Options* o = ::Options::Live();
    game_.Header(seed, rng, CarriedState(world_), o && o->AssistedGame());
  }
}

void Session::GameEnds(std::int32_t score) {
  if (watch_) {
    watchedScore_ = score;
    watch_->endedAt = watch_->frame;
    return;
  }
  if (!game_.Active()) return;
  endScore_ = score;
  game::FinishedRun run;
  run.ticket = playing_ ? playing_->id : std::string();
  run.recording = game_.Finish();
  run.score = score;
  if (!run.recording.empty()) last_ = std::move(run);
  playing_.reset();
}

std::string WriteGameRecording(const Session& s, const std::string& path) {
  const auto last = s.LastRun();
  if (!last) return "no game went from GO to its final statistics; " + path + " not written";
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << last->recording;
  f.close();
  if (!f) return "cannot write " + path;
  return {};
}

// ------------------------------------------------------------------ watching a stored run

namespace {
constexpr int kFastFrames = 4;         // frames per display frame at 4x
constexpr int kEndLingerFrames = 180;  // the final statistics stay up this long before the title
bool Inside(const tr::UiRect* r, tr::Vec2 p) {
  if (!r) return false;
  const tr::UiRect::Box b = r->ScreenBox();
  return p.x >= b.x && p.x <= b.x + b.w && p.y >= b.y && p.y <= b.y + b.h;
}
}  // namespace

bool Session::Watch(const std::string& recording, const std::string& name, std::int32_t score) {
  if (watch_ || replayGo_) return false;
  Script s;
  // Only what this build replays faithfully: a whole game from GO, of this very version.
  if (!ParseScript(recording, s).empty() || !s.go || s.go->version != tr::kAppVersion || s.booted || !s.closing) return false;
  auto w = std::make_unique<Playback>();
  w->frames = static_cast<int>(std::min<std::uint64_t>(s.closing->frames, kMaxFrames));
  w->run.Use(std::move(s));
  w->label = "REPLAY   " + name + "   " + std::to_string(score);
  watch_ = std::move(w);
  return true;
}

void Session::StartWatch() {
  Playback& w = *watch_;
  w.started = true;
  game_.Drop();
  starting_ = false;
  if (tr::Component* m = FirstInstance(world_, "Master")) w.master = FieldsAsJson(*m);
  w.rng = tr::Random::State();
  // The run plays on settings of its own: no stored best of the player's, the player's sound.
  tr::Settings own;
  for (const char* key : {"TamuOptionsSounds", "TamuOptionsMusic"})
    if (world_.settings.HasKey(key)) own.SetInt(key, world_.settings.GetInt(key, 1));
  w.settings = std::exchange(world_.settings, std::move(own));
  world_.inputFilter = [this](const tr::InputEvent& e) { return feeding_ || WatchInput(e); };
  world_.LoadScene("Scene_title");
  w.overlay = scenes::AddReplayOverlay(world_);
  if (w.overlay.label) w.overlay.label->text = w.label;
  world_.Frame(kTitleFrameNs);
}

bool Session::WatchInput(const tr::InputEvent& e) {
  Playback& w = *watch_;
  const bool began = e.kind == tr::InputEvent::Kind::Touch && e.phase == tr::TouchPhase::Began;
  const bool key = e.kind == tr::InputEvent::Kind::Key && e.down;
  if ((key && (e.name == "escape" || e.name == "backspace")) || (began && Inside(w.overlay.back, e.position))) w.leave = true;
  if ((key && e.name == "right") || (began && Inside(w.overlay.fast, e.position))) {
    w.fast = !w.fast;
    if (w.overlay.fastLabel) w.overlay.fastLabel->text = w.fast ? ">> 1X" : ">> 4X";
  }
  return false;  // nothing of the player's reaches the run
}

void Session::WatchFrames() {
  if (!watch_->started) StartWatch();
  Playback& w = *watch_;
  for (int i = 0; i < (w.fast ? kFastFrames : 1) && !w.leave; ++i) {
    ++w.frame;
    if (w.frame == 1) PushGo();
    std::int64_t ns = kTitleFrameNs;
    feeding_ = true;
    const std::string e = w.run.Feed(world_, w.frame, ns);
    feeding_ = false;
    if (!e.empty()) {
      tr::Log::Error("the stored run cannot be played on: " + e);
      w.leave = true;
      break;
    }
    world_.Frame(ns);
    if (!replayError_.empty()) {
      tr::Log::Error("the stored run cannot be played on: " + replayError_);
      replayError_.clear();
      w.leave = true;
    }
    if (w.frame >= w.frames + kEndLingerFrames || (w.endedAt && w.frame >= *w.endedAt + kEndLingerFrames)) w.leave = true;
  }
  if (w.leave) EndWatch();
}

void Session::EndWatch() {
  std::unique_ptr<Playback> w = std::move(watch_);
  world_.inputFilter = nullptr;
  starting_ = false;
  if (w->overlay.root) world_.Destroy(w->overlay.root);
  world_.settings = std::move(w->settings);
  tr::Random::Restore(w->rng);
  world_.LoadScene("Scene_title");
  if (tr::Component* m = FirstInstance(world_, "Master"))
    for (auto& [k, v] : w->master.items()) (void)WriteField(*m, k, v);  // references are not written, and need not be
  // Back where the player asked for it: the leaderboard page.
  tr::InputEvent page;
  page.kind = tr::InputEvent::Kind::Call;
  page.call = [this] {
    if (auto* title = dynamic_cast<tr::Behaviour*>(FirstInstance(world_, "Title")))
      (void)title->CallOperation("ShowLeaderboardPage");
  };
  world_.PushInput(std::move(page));
}

}  // namespace app
