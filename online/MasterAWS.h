#pragma once
// The persistent leaderboard singleton that the HUD and the title call (through LeaderboardView):
// PushHighscore, GetTopTen, GetWinnerInfo. It makes its AWS at first activation, from the
// world's transport and leaderboard address (World::http, World::serverUrl), and drives the
// client from its frame step, so every reply reaches its callback on the main thread during a
// frame, unchanged. Calls made before the first activation make the AWS then.
#include <cstddef>
#include <memory>
#include <string>

#include "game/LeaderboardView.h"
#include "online/AWS.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/World.h"

class MasterAWS : public LeaderboardView {
 public:
  static tr::Ref<MasterAWS> instance;

  std::unique_ptr<AWS> aws;

  // The deadlines of every call from now on (a setting; --set MasterAWS.deadlineMs=...).
  int connectTimeoutMs = FunctionClient::kConnectTimeoutMs;
  int deadlineMs = FunctionClient::kDeadlineMs;
  // Calls waiting for their reply, refreshed every frame step (for traces).
  int inFlight = 0;

  static constexpr const char* kPushScore = "tamurun_pushscore";
  static constexpr const char* kGetScores = "tamurun_getscores";
  static constexpr const char* kGetWinner = "tamurun_getwinner";
  static constexpr const char* kTopScores = "topscores";

  // The first copy becomes the instance (and LeaderboardView::current), later ones remove
  // themselves; the object persists.
  void OnCreate() override;
  // First activation: aws is made.
  void OnEnable() override;
  // Runs the completions that are ready.
  void OnFrame() override;

  void PushHighscore(const Highscore& h, Callback callback) override;
  void GetTopTen(Callback callback) override;
  void GetWinnerInfo(const std::string& id, Callback callback) override;

  TR_REFLECT(MasterAWS, TR_FIELDS((connectTimeoutMs, connectTimeoutMs, 1, 600000), (deadlineMs, deadlineMs, 1, 600000),
                                  (inFlight, inFlight, 0, tr::kMaxCount)));

 private:
  AWS& Aws();
};
