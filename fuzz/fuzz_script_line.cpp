// One script line, as `tamurun sim --script` reads it.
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
  const std::string text(reinterpret_cast<const char*>(data), size);
  app::Script script;
  if (app::ParseScriptLine(text, 1, script).empty())
    for (const app::ScriptStep& s : script.steps) (void)s.whole.dump();  // what was accepted prints back out
  return 0;
}
