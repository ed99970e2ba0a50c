#pragma once
// Where the game's leaderboard calls go, and the transport that takes them there.
#include <optional>
#include <string>
#include <vector>

#include "platform/World.h"

namespace app {

// The environment variable that points the game at a leaderboard server.
inline constexpr const char* kServerEnv = "TAMURUN_SERVER";

// The leaderboard address, strongest first: --server, then $TAMURUN_SERVER (when not empty),
// then the build setting TR_SERVER_URL. Empty: the in-process leaderboard. An address must be
// http:// or https://; anything else is an error naming where it came from.
[[nodiscard]] std::string ResolveServer(const std::optional<std::string>& option, const char* env, std::string& out);

// Gives `world` its leaderboard address and, unless the backend already attached one (the
// browser's fetch), its transport: libcurl to `serverUrl`, or with no address the leaderboard
// library in-process on `dataDir`/leaderboard.db (no data folder: calls end with no reply).
// `steady` (the simulator): the in-process leaderboard answers each call on the next frame, always.
// The replaying worker of the in-process leaderboard: the game's executable sets its own
// `verify` here before it connects; empty (a test program): games are not proven in-process.
[[nodiscard]] std::vector<std::string>& SelfVerifier();

void ConnectLeaderboard(tr::World& world, const std::string& serverUrl, const std::string& dataDir, bool steady = false);

// Both of the above for a boot (BootPlan::connect): the address resolved from --server, the
// environment and the build, then the transport.
[[nodiscard]] std::string ConnectFromOptions(tr::World& world, const std::optional<std::string>& server,
                                             const std::string& dataDir, bool steady);

}  // namespace app
