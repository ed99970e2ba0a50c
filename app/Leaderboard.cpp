/*
 * Decides which leaderboard address applies and gives the world a matching transport.
 * ConnectFromOptions runs both halves: ResolveServer yields an address or an error, and
 * ConnectLeaderboard acts on the address, where empty means in-process.
 */
#include "app/Leaderboard.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#ifdef TR_HAVE_NATIVE_NET
#include "online/local/LocalLeaderboard.h"
#include "platform/net/CurlHttpClient.h"
#endif

// An address built in, for a release that ships pointing at its server (-DTR_SERVER_URL=...).
#ifndef TR_SERVER_URL
#define TR_SERVER_URL ""
#endif

namespace app {

namespace {
[[maybe_unused]] constexpr const char* kDatabaseFile = "leaderboard.db";

bool IsHttpAddress(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://"})
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
  return false;
}

// An empty address passes as a valid choice. On an error `out` keeps its old value.
std::string Check(const std::string& url, const std::string& from, std::string& out) {
  if (!url.empty() && !IsHttpAddress(url))
    return from + " \"" + url + "\" is not a leaderboard address; give one such as http://127.0.0.1:8080";
  out = url;
  return {};
}
}  // namespace

std::string ResolveServer(const std::optional<std::string>& option, const char* env, std::string& out) {
  // Tests presence, not content: --server "" therefore selects the in-process leaderboard even
  // when the environment names a server.
  if (option) return Check(*option, "--server", out);
  if (env && *env) return Check(env, kServerEnv, out);
  return Check(TR_SERVER_URL, "the build setting TR_SERVER_URL", out);
}

std::vector<std::string>& SelfVerifier() {
  static std::vector<std::string> command;
  return command;
}

void ConnectLeaderboard(tr::World& world, const std::string& serverUrl, const std::string& dataDir, bool steady) {
  // Stored before the early return, because a backend with its own transport still needs the
  // address.
  world.serverUrl = serverUrl;
  if (world.http) return;  // the backend brought its own transport (the browser's fetch)
#ifdef TR_HAVE_NATIVE_NET
  if (!serverUrl.empty()) {
    world.http = std::make_shared<tr::CurlHttpClient>();
    return;
  }
  if (!dataDir.empty()) {
    // Games played offline are proven here, by this very program's `verify`.
    LocalProofs proofs;
    // The command is copied at this point, so a later change to SelfVerifier() does not reach this
    // leaderboard.
    proofs.verifier = SelfVerifier();
    world.http =
        std::make_shared<LocalLeaderboard>((std::filesystem::path(dataDir) / kDatabaseFile).string(), steady, std::move(proofs));
  }
#else
  (void)dataDir;
  (void)steady;
#endif
}

std::string ConnectFromOptions(tr::World& world, const std::optional<std::string>& server, const std::string& dataDir,
                               bool steady) {
  std::string url;
  if (std::string e = ResolveServer(server, std::getenv(kServerEnv), url); !e.empty()) return e;
  ConnectLeaderboard(world, url, dataDir, steady);
  return {};
}

}  // namespace app
