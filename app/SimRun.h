#pragma once
// A simulator run taken one frame at a time: `tamurun sim` loops it to the end, the browser build
// steps it once per display frame. Both boot and feed the script the same way, so they reach the
// same state.
#include <cstdint>
#include <string>

#include "app/Options.h"
#include "app/Script.h"
#include "platform/World.h"

namespace app {

class SimRun {
 public:
  // Loads the script (a recording's start-up options stand in when `o` gives neither --set nor
  // --scene), seeds the randomness, loads "Scene_title", applies the sets, then loads --scene.
  // `world` must be prepared (see Prepare). Returns the usage error, or empty.
  [[nodiscard]] std::string Boot(tr::World& world, Options& o);
  // Applies the script's lines due before frame `frame` (1 is the first), in file order. `frameNs`
  // becomes the frame time a recording gave that frame, else stays as it was. Returns an error text
  // for a line that cannot apply.
  [[nodiscard]] std::string Feed(tr::World& world, int frame, std::int64_t& frameNs);

 private:
  Script script_;
  std::size_t next_ = 0;
};

}  // namespace app
