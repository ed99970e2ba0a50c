// The browser build has no zlib (Emscripten's ports are not available here): PNG files are the
// native builds' job. Every call answers "nothing", so a screenshot request fails with its message.
#include "platform/draw/Png.h"

namespace tr::draw {

std::vector<std::uint8_t> EncodePng(const Image&) { return {}; }
std::vector<std::uint8_t> EncodePng(const Image&, PngFilter) { return {}; }
bool WritePng(const std::string&, const Image&) { return false; }
bool ReadPng(const std::string&, Image&) { return false; }
bool DecodePng(const std::uint8_t*, size_t, Image&) { return false; }

}  // namespace tr::draw
