// The game in a browser page. The page passes its address's parameters as the command line, with the
// simulator's options: a plain visit plays; `fps` fixes the frame time; `frames` with it makes a run of
// that many frames that goes as fast as it can and then stops, so a test can read the state it
// reached (the same run as `tamurun sim` with those options), or with --then-play goes on as a game
// from there; `bench` measures the busy run frame.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/BusyRun.h"
#include "app/Leaderboard.h"
#include "online/MasterAWS.h"
#include "platform/draw/Image.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/WebBackend.h"
#include "scenes/Scenes.h"
#include "session/Fields.h"
#include "session/Options.h"
#include "session/Session.h"
#include "session/SimRun.h"
#include "sound/Sounds.h"

namespace {

constexpr const char* kDataDir = "/data";  // the page keeps this folder in the browser's storage
constexpr double kReplaySliceMs = 12;      // a fixed-length run steps this long per display frame

struct Game {
  app::Options options;
  tr::World world;
  tr::web::WebBackend backend;
  std::shared_ptr<tr::web::FetchHttpClient> fetch;  // the world's leaderboard transport
  app::SimRun run;
  app::Session session{world};
  app::FrameTimeRounder rounder;  // the page's measured frame times, to whole units
  tr::draw::Image frame;
  std::int64_t fixedNs = 0;
  int played = 0;
  bool done = false;
  bool thenPlay = false;  // after a run of fixed length, play on
  bool frozen = false;    // hidden or upright, and the game has had its frame to hear of it
  std::string state;
  std::string error;
};

Game* g_game = nullptr;

// Test and debugging calls through the page's own transport.
struct Probe {
  tr::web::FetchHttpClient client;
  bool finished = false;
  std::string result;
};
Probe* g_probe = nullptr;
tr::web::WebBackend* g_liveBackend = nullptr;

void Fail(const std::string& msg) {
  std::cerr << "tamurun: " << msg << "\n";
  if (g_game) {
    g_game->error = msg;
    g_game->done = true;
  }
  emscripten_cancel_main_loop();
}

bool StepOnce(Game& g, std::int64_t ns) {
  if (std::string e = g.session.Step(ns); !e.empty()) {
    Fail("frame " + std::to_string(g.played + 1) + ": " + e);
    return false;
  }
  ++g.played;
  if (g.options.framesGiven && g.played >= g.options.frames) {
    g.done = true;
    if (g.options.state) std::cout << app::StateJson(g.world, g.played).dump() << std::endl;
    if (g.thenPlay) {
      // The run was the way to a moment of the game; from here on it is played.
      g.options.framesGiven = false;
      g.fixedNs = 0;
      g.backend.RestartClock();
    }
  }
  return true;
}

void Tick(void*) {
  Game& g = *g_game;
  if (g_probe) g_probe->client.Poll();
  if (g.done && !g.thenPlay) return;
  if (!g.backend.Running()) {
    // One frame more, in which the game hears of it (a run in play puts up its pause menu).
    if (g.frozen || g.done) {
      (void)g.backend.FrameNs();
      return;
    }
    g.frozen = true;
  } else {
    g.frozen = false;
  }
  if (g.fixedNs > 0 && g.options.framesGiven) {
    // A run of fixed length is a measurement, not a game: as many frames per display frame as fit.
    // While the leaderboard has a call out, the frames wait for its answer, so it arrives on the
    // next frame as the simulator's does, and the run repeats whatever the network's speed.
    const double start = emscripten_get_now();
    do {
      if (g.fetch && !g.fetch->AllAnswered()) break;
      if (!StepOnce(g, g.fixedNs)) return;
    } while (!g.done && emscripten_get_now() - start < kReplaySliceMs);
  } else {
    const std::int64_t ns = g.backend.FrameNs();
    if (!StepOnce(g, g.fixedNs > 0 ? g.fixedNs : g.rounder.Next(ns))) return;
  }
  g.world.Render(g.frame);
  g.backend.Present(g.frame);
  // The tunes the start-up left silent get their notes, one per frame, long before a run needs them.
  (void)tr::sound::RenderNextSong();
}

int RunBench(int frames) {
  // Simulated and drawn, as the native benchmark's frame is; then also shown on the canvas, as a
  // player's frame is. Nothing else runs in between.
  auto busy = std::make_unique<bench::BusyRun>();
  tr::web::WebBackend backend;
  backend.Open(busy->world);
  tr::draw::Image img;
  auto measure = [&](bool show) {
    const double start = emscripten_get_now();
    for (int i = 0; i < frames; ++i) {
      busy->Step();
      busy->world.Render(img);
      if (show) backend.Present(img);
    }
    return (emscripten_get_now() - start) / frames;
  };
  const double drawn = measure(false);
  const double shown = measure(true);
  EM_ASM(
      {
        Module.trBenchShownMs = $1;
        Module.trBenchMs = $0;
      },
      drawn, shown);
  std::cout << "busy run frame: " << drawn << " ms simulated and drawn, " << shown << " ms shown too (" << busy->Objects()
            << " objects)" << std::endl;
  return 0;
}

// The busy run played as a game is, a frame per display frame, for the page's frame-time figures.
void LiveBenchTick(void* arg) {
  auto& busy = *static_cast<bench::BusyRun*>(arg);
  static tr::draw::Image img;
  busy.Step();
  busy.world.Render(img);
  g_liveBackend->Present(img);
}

}  // namespace

// The game's state, the same JSON as `tamurun sim --state`.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tr_web_state() {
  if (!g_game) return "null";
  g_game->state = app::StateJson(g_game->world, g_game->played).dump();
  return g_game->state.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int tr_web_frames() { return g_game ? g_game->played : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE int tr_web_done() { return g_game && g_game->done ? 1 : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE int tr_web_running() { return g_game && g_game->backend.Running() ? 1 : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE const char* tr_web_error() { return g_game ? g_game->error.c_str() : ""; }

// A probe ("Player.y", "Master.score"), as `tamurun sim --trace` prints it; empty when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tr_web_field(const char* probe) {
  static std::string out;
  out.clear();
  const std::string p = probe;
  const auto dot = p.find('.');
  if (!g_game || dot == std::string::npos) return "";
  out = app::ProbeValue(g_game->world, p.substr(0, dot), p.substr(dot + 1));
  return out.c_str();
}

// Where the active object of that name lies on the 1280x720 screen (origin bottom-left), as JSON
// {"x","y","w","h"}; "null" when there is no such object with a layout rectangle.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tr_web_box(const char* name) {
  static std::string out;
  out = "null";
  if (!g_game) return out.c_str();
  if (tr::SceneObject* o = g_game->world.Find(name))
    if (auto* r = o->GetComponent<tr::UiRect>()) {
      const tr::UiRect::Box b = r->ScreenBox();
      out = nlohmann::json{{"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}}.dump();
    }
  return out.c_str();
}

// The text of the active text input of that name; empty when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tr_web_text(const char* name) {
  static std::string out;
  out.clear();
  if (g_game)
    if (tr::SceneObject* o = g_game->world.Find(name))
      if (auto* in = o->GetComponent<tr::UiInput>()) out = in->text;
  return out.c_str();
}

// The game's share action (the secret code page's), for trying the share sheet from the page.
extern "C" EMSCRIPTEN_KEEPALIVE void tr_web_share(const char* title, const char* subject, const char* text) {
  if (g_game && g_game->world.device.share) static_cast<void>(g_game->world.device.share(title, subject, text));
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tr_web_device_id() { return g_game ? g_game->world.device.deviceId.c_str() : ""; }

// Posts `body` to `url` through the game's transport; tr_web_http_result() answers once it is back.
extern "C" EMSCRIPTEN_KEEPALIVE void tr_web_http_post(const char* url, const char* body, int totalTimeoutMs, int maxReplyBytes) {
  if (!g_probe) g_probe = new Probe;
  g_probe->finished = false;
  tr::HttpRequest r;
  r.url = url;
  r.body = body;
  r.totalTimeoutMs = totalTimeoutMs;
  r.maxReplyBytes = static_cast<std::size_t>(maxReplyBytes);
  g_probe->client.Post(r, [](const tr::HttpResult& res) {
    nlohmann::json j;
    j["status"] = res.status;
    j["body"] = res.body ? nlohmann::json(*res.body) : nlohmann::json(nullptr);
    j["error"] = res.error;
    g_probe->result = j.dump();
    g_probe->finished = true;
  });
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* tr_web_http_result() {
  return g_probe && g_probe->finished ? g_probe->result.c_str() : "";
}

int main(int argc, char** argv) {
  // Emscripten starts programs with a umask of 0777, which would store every file unreadable.
  ::umask(022);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--bench") return RunBench(std::max(1, std::atoi(args[1].c_str())));
  if (args.size() == 1 && args[0] == "--bench-live") {
    auto* busy = new bench::BusyRun;  // both live as long as the page
    g_liveBackend = new tr::web::WebBackend;
    g_liveBackend->Open(busy->world);
    emscripten_set_main_loop_arg(&LiveBenchTick, busy, 0, EM_FALSE);
    return 0;
  }

  g_game = new Game;  // lives as long as the page
  Game& g = *g_game;
  if (auto it = std::find(args.begin(), args.end(), "--then-play"); it != args.end()) {
    g.thenPlay = true;
    args.erase(it);
  }
  if (std::string e = app::ParseOptions(args, true, g.options); !e.empty()) {
    Fail(e);
    return 2;
  }
  if (!g.options.screenshots.empty() || !g.options.trace.empty()) {
    Fail("the browser build takes no --screenshot or --trace; use tamurun sim for those");
    return 2;
  }
  scenes::RegisterAllClasses();  // scripts name classes
  if (std::string e = g.run.Load(g.options); !e.empty()) {
    Fail(e);
    return 2;
  }
  if (!g.options.framesGiven)
    if (auto n = g.run.RecordedFrames()) {
      g.options.frames = *n;
      g.options.framesGiven = true;
    }
  g.session.UseScript(&g.run);
  app::BootPlan plan = g.run.Plan(g.options);
  plan.connect = app::ConnectFromOptions;
  if (!plan.dataDir) plan.dataDir = kDataDir;
  // The leaderboard over the browser's fetch, at the page's own server (/functions/<name>): a page
  // opened from a file or a static host without the functions plays offline.
  g.fetch = std::make_shared<tr::web::FetchHttpClient>();
  g.world.http = g.fetch;
  tr::sound::DeferSongs(true);  // so the title's first frame does not wait for the music
  g.world.onInputError = [](const std::string& what) { Fail("unknown " + what); };
  g.backend.Open(g.world);
  if (std::string e = g.session.Boot(plan); !e.empty()) {
    Fail(e);
    return 2;
  }
  if (g.options.fpsGiven) g.fixedNs = static_cast<std::int64_t>(1e9 / g.options.fps + 0.5);
  // A run of fixed steps repeats the native simulator's: no ticket from the network reseeds it.
  if (g.fixedNs > 0 && MasterAWS::instance) MasterAWS::instance->askForTickets = 0;
  // Drawn at once, so the page shows the title before the first display frame comes round.
  g.world.Render(g.frame);
  g.backend.Present(g.frame);
  (void)g.backend.FrameNs();
  emscripten_set_main_loop_arg(&Tick, nullptr, 0, EM_FALSE);
  return 0;
}
