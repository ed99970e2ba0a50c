#include "platform/Device.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include "platform/Files.h"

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

void Log::ErrorOnce(std::string_view key, std::string_view line) {
  static std::mutex mu;
  static std::set<std::string, std::less<>> told;
  {
    const std::lock_guard lock(mu);
    if (!told.emplace(key).second) return;
  }
  Error(line);
}

void Log::SetSink(std::function<void(bool, std::string_view)> sink) { Sink() = std::move(sink); }

std::string DeviceIdFor(const std::string& dir) {
  if (dir.empty()) return "00000000000000000000000000000000";
  const std::string path = (std::filesystem::path(dir) / "device-id").string();
  std::string text, why;
  const ReadStatus st = ReadSmallFile(path, 256, text, &why);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (st == ReadStatus::Ok && ValidId(text)) return text;
  // Made once from the system's entropy; this is the only place outside the game's seeded generator.
  const std::string id = SecureRandomHex(32);
  if (st == ReadStatus::Unreadable) {
    Log::Error("Cannot read the device identifier (" + why + "); using one for this session and leaving the file as it is.");
    return id;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Two copies starting at once on a new folder agree on one identifier: the first to store it wins.
  FolderLock lock(dir, "settings.lock");
  if (ReadSmallFile(path, 256, text) == ReadStatus::Ok) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (ValidId(text)) return text;
  }
  if (!WriteFileAtomically(path, id + "\n", &why))
    Log::Error("Could not store the device identifier (" + why + "); a new one is made next time. Check the data folder.");
  return id;
}

}  // namespace tr
