#pragma once
// The device and application as the game sees them, and the log.
#include <functional>
#include <string>
#include <string_view>

namespace tr {

// The version of the build: the project's version in the top CMakeLists.txt.
#ifndef TR_APP_VERSION
#error "TR_APP_VERSION comes from the build (PROJECT_VERSION); build with CMake"
#endif
inline constexpr const char* kAppVersion = TR_APP_VERSION;

// What a share action managed, for the player to be told.
enum class ShareOutcome { Sheet, Copied, MailOpened, CopiedAndMailOpened, Failed };

struct Device {
  std::string deviceId;  // made once per data folder and kept (see DeviceIdFor)
  std::string appVersion = kAppVersion;
  // Opening a web address and the share action; backends fill them in (default: log only).
  std::function<void(const std::string& url)> openUrl;
  std::function<ShareOutcome(const std::string& title, const std::string& subject, const std::string& text)> share;
};

// A mailto: address that opens a new mail with this subject and body, each percent-encoded
// (RFC 6068): what a desktop's share action opens.
[[nodiscard]] std::string MailLink(std::string_view subject, std::string_view body);

// The identifier stored in `dir`/device-id, created from fresh entropy the first time.
// Empty dir: a fixed identifier for tests and headless runs without a data folder.
[[nodiscard]] std::string DeviceIdFor(const std::string& dir);

// Plain and error lines. The sink defaults to stderr; tests may capture it.
class Log {
 public:
  static void Info(std::string_view line);
  static void Error(std::string_view line);
  // Error, the first time this `key` is told in the process: for faults in the game's own data
  // that would otherwise repeat every frame.
  static void ErrorOnce(std::string_view key, std::string_view line);
  static void SetSink(std::function<void(bool error, std::string_view line)> sink);
};

}  // namespace tr
