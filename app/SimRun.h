#pragma once
// A simulator run taken one frame at a time: `tamurun sim` loops it to the end, the browser build
// steps it once per display frame. Both read the script, boot and feed the script the same way, so
// they reach the same state.
#include <cstdint>
#include <string>

#include "app/App.h"
#include "app/Options.h"
#include "app/Script.h"
#include "platform/World.h"

namespace app {

class SimRun {
 public:
  // Reads --script (a cut recording only with --partial, and then with a warning on stderr).
  // Returns the error, or empty.
  [[nodiscard]] std::string Load(const Options& o);
  // The start-up: the command line's --set and --scene, else the recording's; its seed unless --seed;
  // --server; an in-process leaderboard that answers on the next frame, always.
  [[nodiscard]] BootPlan Plan(const Options& o) const;
  // Applies the script's lines due before frame `frame` (1 is the first), in file order. `frameNs`
  // becomes the frame time a recording gave that frame, else stays as it was. Returns an error text
  // for a line that cannot apply.
  [[nodiscard]] std::string Feed(tr::World& world, int frame, std::int64_t& frameNs);

 private:
  Script script_;
  std::size_t next_ = 0;
};

}  // namespace app
