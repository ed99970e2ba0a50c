#include "platform/Device.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include "platform/Files.h"

namespace tr {

namespace {
// How long start-up waits for another copy that holds the folder's lock.
constexpr int kStartLockWaitMs = 2000;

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

namespace {
// The identifier on the file's first line; anything after it is ignored.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// A damaged identifier is the player's leaderboard identity: kept aside under a name of its own
// (device-id.damaged, .damaged-2, ...), never deleted. Empty when it could not be moved.
std::string SetAside(const std::string& path) {
  for (int n = 1; n <= 100; ++n) {
    const std::string aside = path + ".damaged" + (n > 1 ? "-" + std::to_string(n) : "");
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    return {};
  }
  return {};
}
}  // namespace

std::string DeviceIdFor(const std::string& dir) {
  if (dir.empty()) return "00000000000000000000000000000000";
  const std::string path = (std::filesystem::path(dir) / "device-id").string();
  std::string text, why;
  const ReadStatus st = ReadSmallFile(path, 256, text, &why);
  if (st == ReadStatus::Ok && ValidId(FirstLine(text))) return FirstLine(text);
  // Made once from the system's entropy; this is the only place outside the game's seeded generator.
  const std::string id = SecureRandomHex(32);
  if (st == ReadStatus::Unreadable) {
    Log::Error("Cannot read the device identifier (" + why + "); using one for this session and leaving the file as it is.");
    return id;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Two copies starting at once on a new folder agree on one identifier: the first to store it wins.
  FolderLock lock(dir, "settings.lock", kStartLockWaitMs);
  if (!lock.Held()) {
    Log::Error("Cannot store a device identifier (" + lock.Error() + "); using one for this session.");
    return id;
  }
  const ReadStatus now = ReadSmallFile(path, 256, text, &why);
  if (now == ReadStatus::Ok && ValidId(FirstLine(text))) return FirstLine(text);
  if (now == ReadStatus::Unreadable) return id;
  if (now != ReadStatus::Missing) {
    const std::string aside = SetAside(path);
    if (aside.empty()) {
      Log::Error("The device identifier in " + path + " is damaged and cannot be moved aside; using one for this session.");
      return id;
    }
    Log::Error("The device identifier in " + path + " was damaged; it is kept as " + aside +
               " and a new one is made, so this device shows on the leaderboard as a new player.");
  }
  if (!WriteFileAtomically(path, id + "\n", &why))
    Log::Error("Could not store the device identifier (" + why + "); a new one is made next time. Check the data folder.");
  return id;
}

}  // namespace tr
