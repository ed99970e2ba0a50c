/*
 * Passes the leaderboard calls on to one AWS object, which Aws() makes on first need, and polls
 * its function client each frame step so that the replies arrive.
 */
#include "online/MasterAWS.h"

#include <utility>

#include "platform/Saturating.h"
#include "platform/Singleton.h"

tr::Ref<MasterAWS> MasterAWS::instance;

void MasterAWS::OnCreate() {
  if (tr::ClaimInstance(this, instance)) current = instance;
}

void MasterAWS::OnEnable() {
  if (instance.Is(this)) (void)Aws();
}

AWS& MasterAWS::Aws() {
  if (!aws) {
    const tr::World& w = GetWorld();
    aws = std::make_unique<AWS>(w.serverUrl, w.http, w.device.appVersion);
  }
  // Copied on every use, so a changed deadline applies from the next call on.
  FunctionClient& client = aws->LambdaClient();
  client.connectTimeoutMs = connectTimeoutMs;
  client.deadlineMs = deadlineMs;
  return *aws;
}

void MasterAWS::OnFrame() {
  if (!aws) return;
  FunctionClient& client = aws->LambdaClient();
  client.Poll();
  inFlight = static_cast<int>(client.InFlight());
}

void MasterAWS::PushHighscore(const Highscore& h, Callback callback) {
  Aws().InvokeLambda(h, kPushScore, std::move(callback));
  // Counted at once so a trace sees the call before the next frame step, where OnFrame overwrites
  // the number with the client's own count.
  inFlight = tr::SaturatingAdd(inFlight, 1);
}

void MasterAWS::GetTopTen(Callback callback) {
  Aws().InvokeLambda(std::string(kTopScores), kGetScores, std::move(callback));
  inFlight = tr::SaturatingAdd(inFlight, 1);
}

void MasterAWS::GetWinnerInfo(const std::string& id, Callback callback) {
  Aws().InvokeLambda(id, kGetWinner, std::move(callback));
  inFlight = tr::SaturatingAdd(inFlight, 1);
}
