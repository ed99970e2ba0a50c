#pragma once
// PNG files through zlib: RGBA8, no interlace.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/Image.h"

namespace tr::draw {

[[nodiscard]] std::vector<std::uint8_t> EncodePng(const Image& img);
// Writes atomically-enough for screenshots; returns false (and leaves no partial file) on failure.
[[nodiscard]] bool WritePng(const std::string& path, const Image& img);
// Reads an 8-bit RGBA or RGB PNG written by EncodePng or a common tool; returns false on anything else.
[[nodiscard]] bool ReadPng(const std::string& path, Image& out);

}  // namespace tr::draw
