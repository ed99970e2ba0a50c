// The settings file: whatever the parser accepts is written back and read again to the same values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  tr::Settings::Values values;
  if (!tr::Settings::Parse(text, values)) return 0;
  const std::string written = tr::Settings::Format(values);
  tr::Settings::Values again;
  if (!tr::Settings::Parse(written, again) || again != values || tr::Settings::Format(again) != written) __builtin_trap();
  return 0;
}
