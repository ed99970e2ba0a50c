#pragma once
// The three leaderboard functions as the game speaks them: request parsing with strict validation,
// and the reply object {"succeed", "message", "message2"}. No I/O here; the HTTP server, the
// in-process client and the fuzz target all go through these calls.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace lb {

inline constexpr std::size_t kMaxBodyBytes = 4096;
inline constexpr std::size_t kListSize = 100;

enum class Function { kPushScore, kGetScores, kGetWinner, kStartRun, kPushRun, kGetRun };

// "tamurun_pushscore", "tamurun_getscores", "tamurun_getwinner", and the proven runs'
// "tamurun_startrun", "tamurun_pushrun", "tamurun_getrun"; anything else is no function.
[[nodiscard]] std::optional<Function> FunctionByName(std::string_view name);
[[nodiscard]] std::string_view NameOf(Function fn);

// The reply of every function. `message2` stays null except for the score lists.
struct Reply {
  bool succeed = false;
  nlohmann::json message;
  nlohmann::json message2;
  // Set when the body was rendered once and is shared (the cached score lists).
  std::shared_ptr<const std::string> rendered;

  [[nodiscard]] std::string Body() const;
  static Reply Refuse(std::string text);
};

struct ScoreRecord {
  std::string id;
  std::string name;  // as sent
  std::int32_t score = 0;
  std::string version;
};

// The proven runs' requests (RunProtocol.h): a ticket's, a proof's, a stored run's.
struct RunRequest {
  std::string ticket;     // kPushRun: the ticket id
  std::string recording;  // kPushRun: the recording's text
  bool weekly = false;    // kGetRun: the week's list, else all time
  std::size_t rank = 0;   // kGetRun: 1-based
};

// A request whose payload passed validation, or the refusal to answer with.
struct Request {
  Function fn = Function::kGetScores;
  std::optional<Reply> refusal;
  ScoreRecord record;    // kPushScore
  std::string deviceId;  // kPushScore, kGetWinner, kStartRun, kPushRun: for per-device limits
  std::string version;
  RunRequest run;
};

// Parses and validates `body` for `fn`. Never throws; any fault becomes `refusal` with a short
// message that names the field, never echoing the input.
[[nodiscard]] Request ParseRequest(Function fn, std::string_view body);

// Field rules, exposed for the operator commands and tests.
[[nodiscard]] bool ValidDeviceId(std::string_view id);
[[nodiscard]] bool ValidVersion(std::string_view version);
// 1-12 characters of what the game's name field can produce: A-Z, 0-9, space and . - ! ?
[[nodiscard]] bool ValidName(std::string_view name);
// Compares dotted versions number by number; missing parts count as 0. Both must be valid.
[[nodiscard]] int CompareVersions(std::string_view a, std::string_view b);

}  // namespace lb
