#pragma once
// What the title asks of the leaderboard service: the winner and version check and the top lists.
// game/ owns this view so that the title never links the online folder; the service's singleton
// implements it and fills `current` when it claims its instance slot. Absent: every request is
// answered at once with no reply.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

// The reply of every leaderboard function, as read from its JSON object: a missing "succeed"
// reads as false, missing payloads as null.
struct LambdaResponse {
  bool succeed = false;
  nlohmann::json message;
  nlohmann::json message2;
};

class LeaderboardView : public tr::Behaviour {
 public:
  // Runs once, on the main thread during a later frame, with the reply or with none when the call
  // failed (no answer by the deadline, refused, garbage).
  using Reply = std::function<void(const std::optional<LambdaResponse>&)>;

  static tr::Ref<LeaderboardView> current;  // set by the implementation's claim

  // "tamurun_getwinner" for this device identifier.
  virtual void GetWinnerInfo(const std::string& id, Reply callback) = 0;
  // "tamurun_getscores": the all-time list in message, the weekly one in message2.
  virtual void GetTopTen(Reply callback) = 0;
};
