#pragma once
// The reply of every leaderboard function as the game reads it: the verdict and up to two
// payloads. The client reads it from the service's bytes (online/AWS); callers read these fields.
#include <nlohmann/json.hpp>
#include <string>

struct LambdaResponse {
  bool succeed = false;     // the function's verdict; false when the reply did not say true
  nlohmann::json message;   // text or array, per function; null when the reply had none
  nlohmann::json message2;  // the weekly list of "tamurun_getscores"; null otherwise

  // `message` when it is text, else empty (a winner with no "message" has an empty code).
  [[nodiscard]] std::string MessageText() const { return message.is_string() ? message.get<std::string>() : std::string(); }
};
