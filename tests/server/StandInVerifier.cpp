// A verifier that replays nothing: it answers what the recording's {"standin": {...}} line tells it
// (score, seed, playedNs, ended, assisted, version; "spin": burn CPU for ever; "crash": abort;
// "garbage": print no JSON), so the server's rules can be tested case by case without the game.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

int main() {
  std::stringstream in;
  in << std::cin.rdbuf();
  std::string line;
  nlohmann::json said;
  std::uint64_t frames = 0;
  while (std::getline(in, line)) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) continue;
    if (j.contains("standin")) said = j["standin"];
    if (j.contains("end")) frames = j["end"].value("frames", 0ull);
  }
  if (!said.is_object()) {
    std::printf("{\"ok\":false,\"error\":\"not a recording\"}\n");
    return 0;
  }
  if (said.value("spin", false)) {
    volatile unsigned long x = 0;
    for (;;) x = x + 1;
  }
  if (said.value("crash", false)) std::abort();
  if (said.value("garbage", false)) {
    std::printf("score: lots\n");
    return 0;
  }
  nlohmann::json out = {{"ok", true},
                        {"score", said.value("score", 0)},
                        {"ended", said.value("ended", true)},
                        {"seed", said.value("seed", 0ull)},
                        {"frames", frames},
                        {"playedNs", said.value("playedNs", 1'000'000'000ll)},
                        {"version", said.value("version", std::string(TR_GAME_VERSION))},
                        {"assisted", said.value("assisted", false)}};
  std::printf("%s\n", out.dump().c_str());
  return 0;
}
