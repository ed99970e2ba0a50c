#pragma once
// PNG files through zlib: RGBA8, no interlace.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/Image.h"

namespace tr::draw {

// Row filters; Adaptive picks, per row, the one with the smallest sum of absolute residuals.
enum class PngFilter { None, Sub, Up, Average, Paeth, Adaptive };

// An empty image has no PNG form: both give no bytes.
[[nodiscard]] std::vector<std::uint8_t> EncodePng(const Image& img);  // adaptive filtering
[[nodiscard]] std::vector<std::uint8_t> EncodePng(const Image& img, PngFilter filter);
// Writes atomically-enough for screenshots; returns false (and leaves no partial file) on failure.
[[nodiscard]] bool WritePng(const std::string& path, const Image& img);
// Reads an 8-bit RGBA or RGB PNG written by EncodePng or a common tool; returns false on anything else.
[[nodiscard]] bool ReadPng(const std::string& path, Image& out);
// The same from bytes in memory.
[[nodiscard]] bool DecodePng(const std::uint8_t* data, size_t size, Image& out);

}  // namespace tr::draw
