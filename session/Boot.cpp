/*
 * Brings a world from nothing to its first playable scene. Boot runs its steps in a fixed order
 * and stops at the first error text, so a bad folder, server, field value or scene name is
 * reported before the title scene loads. Prepare must come before the scene check, because it
 * registers the scenes that the name is looked up in.
 */
#include "session/Boot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "scenes/Scenes.h"
#include "session/Fields.h"

namespace app {

// An environment variable that is set but empty counts as unset.
std::string DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (std::filesystem::path(x) / "tamurun").string();
  if (const char* h = std::getenv("HOME"); h && *h) return (std::filesystem::path(h) / ".local" / "share" / "tamurun").string();
  return "tamurun-data";
}

void Prepare(tr::World& world, const std::string& dataDir) {
  world.settings = tr::Settings(dataDir);
  world.device.deviceId = tr::DeviceIdFor(dataDir);
  world.device.appVersion = tr::kAppVersion;
  // A hook the caller has already set is kept; the defaults only log.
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
  if (plan.connect)
    if (std::string e = plan.connect(world, plan.server, dir, plan.steadyLeaderboard); !e.empty()) return e;
  FieldSets sets;
  if (std::string e = ParseSets(plan.sets, sets); !e.empty()) return e;
  if (plan.scene && !world.HasScene(*plan.scene)) return "unknown scene " + *plan.scene;
  if (plan.beforeTitle)
    if (std::string e = plan.beforeTitle(); !e.empty()) return e;
  // Seeded right before the first scene loads, so random numbers drawn by the earlier steps do not
  // shift the run.
  tr::Random::Seed(plan.seed);
  world.LoadScene("Scene_title");
  // A class that lives only in the chosen scene (the hero of Scene_run) is set once that scene has loaded.
  FieldSets later;
  // Without a chosen scene there is no later load to wait for, so a missing instance is an error
  // at once.
  if (std::string e = ApplySets(world, sets, plan.scene ? &later : nullptr); !e.empty()) return e;
  if (plan.scene) {
    world.LoadScene(*plan.scene);
    if (std::string e = ApplySets(world, later); !e.empty()) return e;
  }
  return {};
}

std::string CheckOutputFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return "cannot write " + path + ": it is not a regular file";
    if (::access(path.c_str(), W_OK) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare name such as shot.png has an empty parent, which stands for the current folder.
  const std::string folder = parent.empty() ? "." : parent.string();
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "cannot write " + path + ": its folder " + folder + " does not exist";
  // A new entry in a folder takes both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  return {};
}

}  // namespace app
