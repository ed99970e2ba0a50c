// What proofs cost the service, on a whole game played in the simulator from the title (GO, the
// comics, a jump every 23 frames until the hero's health has run out twice):
//   one replay by tamurun-verify: its CPU time as a share of the game's playing time
//                                                                      (target: at most 1/100)
//   proofs per second, 16 clients on loopback, each a whole replay     vs  score pushes per
//     second on the same server (for scale)
// The proofs' tickets are fresh, so their seeds are not the recording's: each is replayed in full
// and then refused for its seed, which costs what a proven one does.
#include <sys/resource.h>
#include <sys/time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/VerifyPool.h"
#include "server/testkit/LoopbackClient.h"
#include "server/testkit/ServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClients = 16;
constexpr double kSeconds = 6.0;
constexpr int kGo = 5;

std::string GameScript() {
  std::string s = "{\"frame\": 1, \"ticket\": {\"id\": \"bench\", \"seed\": 4242}}\n";
  s += "{\"frame\": " + std::to_string(kGo) + ", \"click\": \"ButtonGo\"}\n";
  auto touch = [&](int f, const char* phase) {
    s += "{\"frame\": " + std::to_string(f) + ", \"touch\": [{\"id\": 0, \"phase\": \"" + phase +
         "\", \"x\": 0.5, \"y\": 0.9}]}\n";
  };
  auto key = [&](int f, bool down) {
    s += "{\"frame\": " + std::to_string(f) + ", \"key\": \"space\", \"down\": " + (down ? "true" : "false") + "}\n";
  };
  for (int f = kGo + 25; f < kGo + 700; f += 20) {
    touch(f, "began");
    touch(f + 1, "ended");
  }
  for (int f = kGo + 695; f < kGo + 5200; f += 23) {
    key(f, true);
    key(f + 9, false);
  }
  return s;
}

double ChildCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Rate(int port, const std::function<bool(lb::testkit::LoopbackClient&, int)>& call, long& errors) {
  std::atomic<long> done{0}, failed{0};
  std::vector<std::thread> clients;
  const auto until = Clock::now() + std::chrono::duration<double>(kSeconds);
  const auto t0 = Clock::now();
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      lb::testkit::LoopbackClient client(port, 120000);
      for (int i = 0; Clock::now() < until; ++i) (call(client, c * 1000000 + i) ? done : failed)++;
    });
  for (std::thread& t : clients) t.join();
  errors = failed.load();
  return static_cast<double>(done.load()) / std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

int main() {
  lb::testkit::TempDir dir("tamurun-proof-bench", ".");
  { std::ofstream(dir / "game.jsonl") << GameScript(); }
  const lb::testkit::CommandResult sim = lb::testkit::RunCommand(
      TR_TAMURUN_EXE,
      {"sim", "--data-dir", dir / "data", "--script", dir / "game.jsonl", "--frames", "5300", "--game-record", dir / "game.rec"});
  std::ifstream in(dir / "game.rec", std::ios::binary);
  const std::string recording((std::istreambuf_iterator<char>(in)), {});
  if (sim.exitCode != 0 || recording.empty()) {
    std::printf("proofs: the simulator made no recording (%s)\n", sim.err.c_str());
    return 1;
  }

  lb::VerifyOptions o;
  o.command = {TR_VERIFY_EXE};
  lb::Verdict v;
  double cpu = 1e9;
  for (int i = 0; i < 3; ++i) {
    const double before = ChildCpuSeconds();
    v = lb::RunVerifier(o, recording);
    cpu = std::min(cpu, ChildCpuSeconds() - before);
  }
  if (!v.ok) {
    std::printf("proofs: the verifier refused the game (%s)\n", v.error.c_str());
    return 1;
  }
  const double played = static_cast<double>(v.playedNs) / 1e9;
  const double share = cpu / played;
  std::printf("proofs: a whole game from the title, %.1f s played, %llu frames, %zu bytes of recording\n", played,
              static_cast<unsigned long long>(v.frames), recording.size());
  std::printf("  one replay, CPU                 %7.3f s = 1/%.0f of its playing time (target <= 1/100) %s\n", cpu, 1 / share,
              share <= 0.01 ? "ok" : "MISSED");

  const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
  lb::testkit::ServerProcess server(
      TR_SERVER_EXE, {"--database", dir / "server.db", "--no-rate-limits", "--verifier", TR_VERIFY_EXE, "--verify-workers",
                      std::to_string(workers), "--time-slack-ms", "86400000"});
  const int port = server.Port();
  long pushErrors = 0, proofErrors = 0;
  const double pushes = Rate(
      port,
      [](lb::testkit::LoopbackClient& c, int i) {
        const std::string body = "{\"id\":\"bench-device-" + std::to_string(i % 997) +
                                 "\",\"name\":\"B\",\"score\":" + std::to_string(i % 5000) +
                                 ",\"version\":\"" TR_GAME_VERSION "\"}";
        return c.Post("/functions/tamurun_pushscore", body).status == 200;
      },
      pushErrors);
  const double proofs = Rate(
      port,
      [&](lb::testkit::LoopbackClient& c, int i) {
        const std::string device = "bench-prover-" + std::to_string(i / 1000000);
        const nlohmann::json t = nlohmann::json::parse(
            c.Post("/functions/tamurun_startrun", nlohmann::json{{"id", device}, {"version", TR_GAME_VERSION}}.dump()).body,
            nullptr, false);
        if (!t.is_object() || t["succeed"] != true) return false;
        const nlohmann::json proof = {
            {"ticket", t["message"]["ticket"]}, {"id", device},          {"name", "B"}, {"score", v.score},
            {"version", TR_GAME_VERSION},       {"recording", recording}};
        const lb::testkit::HttpReply r = c.Post("/functions/tamurun_pushrun", proof.dump());
        // Replayed in full, then refused for its seed: anything else did not cost a replay.
        return r.status == 200 && r.body.find("ticket's seed") != std::string::npos;
      },
      proofErrors);
  std::printf("  proofs, %d clients, %u workers   %7.1f /s   (%ld not replayed)\n", kClients, workers, proofs, proofErrors);
  std::printf("  score pushes, same server        %7.0f /s   (for scale: %.0f pushes per proof)\n", pushes,
              proofs > 0 ? pushes / proofs : 0);
  return 0;
}
