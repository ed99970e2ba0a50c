#include "app/App.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/Device.h"
#include "scenes/Scenes.h"

namespace app {

std::string DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (std::filesystem::path(x) / "tamurun").string();
  if (const char* h = std::getenv("HOME"); h && *h) return (std::filesystem::path(h) / ".local" / "share" / "tamurun").string();
  return "tamurun-data";
}

void Prepare(tr::World& world, const std::string& dataDir) {
  world.settings = tr::Settings(dataDir);
  world.device.deviceId = tr::DeviceIdFor(dataDir);
  world.device.appVersion = tr::kAppVersion;
  if (!world.device.openUrl) world.device.openUrl = [](const std::string& url) { tr::Log::Info("open " + url); };
  if (!world.device.share)
    world.device.share = [](const std::string& title, const std::string&, const std::string& text) {
      tr::Log::Info("share \"" + title + "\": " + text);
    };
  scenes::RegisterScenes(world);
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
)";
}

}  // namespace app
