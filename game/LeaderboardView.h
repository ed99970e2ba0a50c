#pragma once
// What the HUD and the title ask of the online leaderboard. game/ owns this view so that those
// folders never link online/; the leaderboard singleton (online/MasterAWS) implements it and
// fills `current` when it claims its instance slot. Absent: nobody calls the service.
//
// Every call is made on the main thread and returns at once; its callback runs exactly once,
// later, on the main thread during a frame (never inside the call), with the reply, or with no
// reply when the call failed (refused, no answer by the deadline, not a reply). The failure is
// already in the error log then.
#include <functional>
#include <optional>
#include <string>

#include "game/Highscore.h"
#include "game/LambdaResponse.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class LeaderboardView : public tr::Behaviour {
 public:
  using Callback = std::function<void(const std::optional<LambdaResponse>& reply)>;

  static tr::Ref<LeaderboardView> current;  // set by the implementation's claim

  // "tamurun_pushscore" with the record: `succeed` true when it was stored, else `message` says why.
  virtual void PushHighscore(const Highscore& h, Callback callback) = 0;
  // "tamurun_getscores": `message` the all-time list, `message2` the weekly list, each an array
  // of {"name", "score"} in rank order.
  virtual void GetTopTen(Callback callback) = 0;
  // "tamurun_getwinner" for the device `id`: `message` "oldversion" for an outdated app; else
  // `succeed` true with the secret code as `message` when this device has won.
  virtual void GetWinnerInfo(const std::string& id, Callback callback) = 0;
  // "tamurun_getrun": the stored run at `rank` (1-based) of the weekly or the all-time list;
  // `succeed` true with `message` {"name", "score", "version", "recording"}, else `message` says why.
  virtual void GetRun(bool weekly, int rank, Callback callback) = 0;
};
