/*
 * Brings a world from nothing to its first scene, and gives the commands their output check and
 * help text. Boot is the main path: it picks the data folder, has Prepare fill the world in,
 * connects the leaderboard, then seeds and loads scenes. Its steps report trouble as a text, where
 * an empty string means success, and the first non-empty one ends the boot with the world left as
 * far as it got.
 */
#include "app/App.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/Fields.h"
#include "app/Leaderboard.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "scenes/Scenes.h"

namespace app {

// A variable that is set but empty counts as unset. With neither usable, the result is relative,
// so it depends on the working directory.
std::string DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (std::filesystem::path(x) / "tamurun").string();
  if (const char* h = std::getenv("HOME"); h && *h) return (std::filesystem::path(h) / ".local" / "share" / "tamurun").string();
  return "tamurun-data";
}

// The openUrl and share hooks are filled in only when empty, so a backend that attached its own
// beforehand keeps them.
void Prepare(tr::World& world, const std::string& dataDir) {
  world.settings = tr::Settings(dataDir);
  world.device.deviceId = tr::DeviceIdFor(dataDir);
  world.device.appVersion = tr::kAppVersion;
  if (!world.device.openUrl) world.device.openUrl = [](const std::string& url) { tr::Log::Info("open " + url); };
  if (!world.device.share)
    world.device.share = [](const std::string& title, const std::string&, const std::string& text) {
      tr::Log::Info("share \"" + title + "\": " + text);
      return tr::ShareOutcome::Failed;  // nowhere to send it
    };
  scenes::RegisterScenes(world);
}

std::string Boot(tr::World& world, const BootPlan& plan) {
  const std::string dir = plan.dataDir ? *plan.dataDir : DefaultDataDir();
  // Never a silent fallback to another folder: the player's best lives in this one.
  if (std::string e = tr::PrepareDataFolder(dir); !e.empty()) return e;
  Prepare(world, dir);
  std::string serverUrl;
  if (std::string e = ResolveServer(plan.server, std::getenv(kServerEnv), serverUrl); !e.empty()) return e;
  ConnectLeaderboard(world, serverUrl, dir, plan.steadyLeaderboard);
  FieldSets sets;
  // Parsed this early so that a malformed --set fails before the beforeTitle hook runs or a scene
  // loads; the values wait in `sets` until there are objects to receive them.
  if (std::string e = ParseSets(plan.sets, sets); !e.empty()) return e;
  if (plan.scene && !world.HasScene(*plan.scene)) return "unknown scene " + *plan.scene;
  if (plan.beforeTitle)
    if (std::string e = plan.beforeTitle(); !e.empty()) return e;
  // Seeding comes after the hook and right before the first load, so the title's own random draws
  // already follow the seed.
  tr::Random::Seed(plan.seed);
  world.LoadScene("Scene_title");
  // The title must be loaded first, as sets go to live instances; the requested scene loads after
  // them.
  if (std::string e = ApplySets(world, sets); !e.empty()) return e;
  if (plan.scene) world.LoadScene(*plan.scene);
  return {};
}

// Tests the path without creating or truncating anything. A file that does not exist yet is fine,
// while a directory or a device such as /dev/null is refused.
std::string CheckOutputFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return "cannot write " + path + ": it is not a regular file";
    if (::access(path.c_str(), W_OK) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  }
  // A bare name such as "shot.png" has an empty parent, which stands for the current folder.
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  const std::string folder = parent.empty() ? "." : parent.string();
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "cannot write " + path + ": its folder " + folder + " does not exist";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  return {};
}

void PrintUsage() {
  std::cout <<
      R"(Usage:
  tamurun [play] [options]       play in a window
  tamurun sim [options]          run headless (see README: "The simulator")

Common options:
  --data-dir DIR                 where settings and the device identifier live
  --scene NAME                   load this scene after the title
  --set Class.field=VALUE        set a field of the first live instance (repeatable)
  --seed N                       seed all randomness
  --server URL                   the leaderboard server (default: $TAMURUN_SERVER, else the
                                 build's address, else the in-process leaderboard in DIR)

play:
  --record FILE                  write the seed and every input as a sim script
  --fullscreen                   start in fullscreen (F11 or Alt+Enter toggles)
  --fps F  --frames N            fixed frame time; stop after N frames
  --screenshot FILE@FRAME        the window's picture after that frame
  --state                        print the master's state at the end

sim:
  --frames N (600)  --fps F (60)  --script FILE  --trace LIST  --state
  --screenshot FILE@FRAME (repeatable)
  --partial                      replay a recording cut short (no closing line) as far as it goes
)";
}

}  // namespace app
