// A whole script or recording file, as `tamurun sim --script` reads it (the first byte picks --partial).
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/Scenes.h"
#include "session/Script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scenes::RegisterAllClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  app::Script script;
  const bool allowCut = data[0] & 1;
  if (!app::ParseScript(text, script, allowCut).empty()) return 0;
  // A recording that passes is whole, or cut and read as such.
  if (script.recording && !script.closing && !(allowCut && script.cut)) __builtin_trap();
  if (script.closing && script.cut) __builtin_trap();
  return 0;
}
