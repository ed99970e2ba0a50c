#include "platform/Device.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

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
// Everything but the unreserved characters of RFC 3986, byte by byte.
std::string PercentEncoded(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
}  // namespace

std::string MailLink(std::string_view subject, std::string_view body) {
  return "mailto:?subject=" + PercentEncoded(subject) + "&body=" + PercentEncoded(body);
}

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
  std::random_device rd;
  static const char* kHex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += kHex[rd() & 15];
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
