#include "platform/Device.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <vector>

#include <unistd.h>

namespace tr {

namespace {
std::function<void(bool, std::string_view)>& Sink() {
  static std::function<void(bool, std::string_view)> sink;
  return sink;
}

bool ValidId(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}
// `digits` hexadecimal digits from the system's secure random source (getentropy), falling back
// to std::random_device where that is missing.
std::string SecureRandomHex(std::size_t digits) {
  static const char* kHex = "0123456789abcdef";
  std::vector<unsigned char> bytes((digits + 1) / 2);
  if (getentropy(bytes.data(), bytes.size()) != 0) {
    std::random_device rd;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(rd());
  }
  std::string out;
  for (std::size_t i = 0; i < digits; ++i) out += kHex[(bytes[i / 2] >> (i % 2 ? 0 : 4)) & 15];
  return out;
}
}  // namespace

void Log::Info(std::string_view line) {
  if (Sink())
    Sink()(false, line);
  else
    std::cerr << line << '\n';
}

void Log::Error(std::string_view line) {
  if (Sink())
    Sink()(true, line);
  else
    std::cerr << "error: " << line << '\n';
}

void Log::SetSink(std::function<void(bool, std::string_view)> sink) { Sink() = std::move(sink); }

std::string DeviceIdFor(const std::string& dir) {
  if (dir.empty()) return "00000000000000000000000000000000";
  const auto path = std::filesystem::path(dir) / "device-id";
  {
    std::ifstream in(path);
    std::string id;
    if (in >> id && ValidId(id)) return id;
  }
  // Made once from the system's entropy; this is the only place outside the game's seeded generator.
  const std::string id = SecureRandomHex(32);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const auto tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << id << '\n';
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) Log::Error("Could not store the device identifier in " + path.string() + "; check the data folder.");
  return id;
}

}  // namespace tr
