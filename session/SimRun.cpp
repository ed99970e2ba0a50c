/*
 * Feeds a script to the game frame by frame, either from steps held in memory or from a file read
 * as its frames come. Load picks the way: a large regular file that parses in frame order stays
 * open, while other scripts go through Use, which sorts their steps. Peek and Pop hide the
 * difference from Feed, and a set file_ is what marks streaming. Frames must be fed in rising
 * order, because a popped step is gone.
 */
#include "session/SimRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <iostream>

namespace app {

namespace {
// Smaller files (and pipes, which cannot be read twice) are read whole.
constexpr off_t kStreamFrom = 1 << 20;

// Text "a\nb" gives "a" with newline true, then "b" with newline false, then the result false. An
// empty line still returns true, so only the end of the file stops a caller.
bool ReadLine(std::FILE* f, std::string& line, bool& newline) {
  line.clear();
  newline = false;
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    if (c == '\n') {
      newline = true;
      return true;
    }
    line.push_back(static_cast<char>(c));
    if (line.size() > kMaxScriptBytes) return true;  // no line is that long; ParseScriptLine says so
  }
  return !line.empty();
}
}  // namespace

std::string SimRun::Load(const Options& o) {
  struct stat st {};
  if (!o.script.empty() && ::stat(o.script.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kStreamFrom &&
      st.st_size <= static_cast<off_t>(kMaxScriptBytes)) {
    file_.reset(std::fopen(o.script.c_str(), "rb"));
    if (file_) {
      Script header;
      StreamFacts facts;
      std::FILE* f = file_.get();
      std::string e = ParseLines([f](std::string& l, bool& nl) { return ReadLine(f, l, nl); }, header, o.partial, &facts);
      if (!e.empty()) return o.script + ": " + e;
      if (facts.inOrder) {
        script_ = std::move(header);
        facts_ = facts;
        std::rewind(f);
        if (script_.cut)
          std::cerr << "tamurun sim: warning: " << o.script
                    << " is incomplete (no closing line: the session was cut short); replaying the frames it holds\n";
        return {};
      }
      file_.reset();  // out of frame order: read whole and sorted below
    }
  }
  if (!o.script.empty())
    if (std::string e = LoadScript(o.script, script_, o.partial); !e.empty()) return o.script + ": " + e;
  if (script_.cut)
    std::cerr << "tamurun sim: warning: " << o.script
              << " is incomplete (no closing line: the session was cut short); replaying the frames it holds\n";
  Use(std::move(script_));
  return {};
}

void SimRun::Use(Script script) {
  file_.reset();
  script_ = std::move(script);
  // The sort is stable because steps of one frame must keep their file order.
  std::stable_sort(script_.steps.begin(), script_.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
  next_ = 0;
  times_.clear();
}

std::optional<int> SimRun::RecordedFrames() const {
  if (!script_.recording) return std::nullopt;
  if (script_.closing) return static_cast<int>(std::min<std::uint64_t>(script_.closing->frames, kMaxFrames));
  if (file_) return static_cast<int>(std::min<std::uint64_t>(facts_.lastTimedFrame, kMaxFrames));
  int last = 0;
  // A line at frame 5 with three times covers frames 5 to 7, hence 5 + 3 - 1.
  for (const ScriptStep& s : script_.steps)
    if (s.action == "dt_ns") last = std::max(last, s.frame + static_cast<int>(RecordedFrameTimes(s).size()) - 1);
  return last;
}

BootPlan SimRun::Plan(const Options& o) const {
  BootPlan plan;
  plan.dataDir = o.dataDir;
  plan.sets = o.sets;
  plan.scene = o.scene;
  plan.server = o.server;
  plan.steadyLeaderboard = true;
  // Either option on the command line drops both the recorded sets and the recorded scene, so the
  // two sources never mix.
  if (o.sets.empty() && !o.scene) {
    plan.sets = script_.bootSets;
    plan.scene = script_.bootScene;
  }
  plan.seed = o.seed ? *o.seed : script_.seed.value_or(1);
  return plan;
}

// Stops at the first line that yields a step, passing over those that yield none. The bound
// facts_.lines keeps out lines added to the file after the check.
std::string SimRun::ReadAhead() {
  std::string text;
  bool newline = false;
  while (!ahead_ && lineNo_ < facts_.lines && ReadLine(file_.get(), text, newline)) {
    ++lineNo_;
    // Each line on its own: the header was read and checked before the run.
    Script one;
    if (std::string e = ParseScriptLine(text, lineNo_, one); !e.empty())
      return "the recording changed while it was replayed: " + e;
    if (!one.steps.empty()) ahead_ = std::move(one.steps.front());
  }
  return {};
}

// Repeated calls return the same step until Pop. A read error sticks in streamError_ and ends
// further reading.
const ScriptStep* SimRun::Peek() {
  if (!file_) return next_ < script_.steps.size() ? &script_.steps[next_] : nullptr;
  if (!ahead_ && streamError_.empty()) streamError_ = ReadAhead();
  return ahead_ ? &*ahead_ : nullptr;
}

void SimRun::Pop() {
  if (file_)
    ahead_.reset();
  else
    ++next_;
}

std::string SimRun::Feed(tr::World& world, int frame, std::int64_t& frameNs,
                         const std::function<void(const ScriptStep&)>& applied) {
  // Frame 0 lines act before frame 1.
  for (const ScriptStep* s; (s = Peek()) && s->frame <= frame; Pop()) {
    if (s->action == "dt_ns") {
      times_ = RecordedFrameTimes(*s);
      timesFrom_ = std::max(s->frame, frame);  // a line before frame 1 times frame 1
      continue;
    }
    if (std::string e = ApplyStep(world, *s); !e.empty()) return e;
    if (applied && (s->action == "set" || s->action == "call" || s->action == "ad")) applied(*s);
  }
  // Peek returns null both at the end and on a read error, so the error is told apart here.
  if (!streamError_.empty()) return streamError_;
  // With timesFrom_ 5 and three times, frame 7 takes index 2 and frame 8 leaves frameNs alone.
  if (frame >= timesFrom_ && frame - timesFrom_ < static_cast<int>(times_.size()))
    frameNs = times_[static_cast<std::size_t>(frame - timesFrom_)];
  return {};
}

}  // namespace app
