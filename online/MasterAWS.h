#pragma once
// The persistent leaderboard singleton that the HUD and the title call (through LeaderboardView):
// PushHighscore, GetTopTen, GetWinnerInfo. It makes its AWS at first activation, from the
// world's transport and leaderboard address (World::http, World::serverUrl), and drives the
// client from its frame step, so every reply reaches its callback on the main thread during a
// frame, unchanged. Calls made before the first activation make the AWS then. Completions run only
// while the AWS lives, so they may use this object.
// A score pushed after a game played with a run ticket goes with its proof ("tamurun_pushrun"),
// whose answer is only logged: the score's own push and reply stay as they were.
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
  // Run tickets: one is asked for while the menus show or a game has just ended and none is at
  // hand (RunProof::current), never waited for. Proofs sent and how they were answered (for traces).
  int ticketsAsked = 0;
  // 0: no tickets are asked for. A run of fixed steps (the simulator, the page's scripted runs) sets
  // it: a ticket's seed would make its game depend on the network's timing; its scripts give tickets.
  int askForTickets = 1;
  int proofsSent = 0;
  int proofsProven = 0;

  static constexpr const char* kPushScore = "tamurun_pushscore";
  static constexpr const char* kGetScores = "tamurun_getscores";
  static constexpr const char* kGetWinner = "tamurun_getwinner";
  static constexpr const char* kTopScores = "topscores";
  static constexpr const char* kStartRun = "tamurun_startrun";
  static constexpr const char* kPushRun = "tamurun_pushrun";
  static constexpr const char* kGetRun = "tamurun_getrun";
  // A proof is answered after its replay; a stored run may be a long recording.
  static constexpr int kProofDeadlineMs = 120'000;
  static constexpr int kRunDeadlineMs = 30'000;
  static constexpr std::size_t kMaxRunBytes = 32u << 20;
  // Frames before asking again for a ticket after a failed ask; doubles up to the longest.
  static constexpr int kTicketRetryFrames = 600;
  static constexpr int kTicketRetryMaxFrames = 36'000;

  // The first copy becomes the instance (and LeaderboardView::current), later ones remove
  // themselves; the object persists.
  void OnCreate() override;
  // First activation: aws is made.
  void OnEnable() override;
  // Runs the completions that are ready; asks for a run ticket when one is due.
  void OnFrame() override;

  void PushHighscore(const Highscore& h, Callback callback) override;
  void GetTopTen(Callback callback) override;
  void GetWinnerInfo(const std::string& id, Callback callback) override;
  void GetRun(bool weekly, int rank, Callback callback) override;

  TR_REFLECT(MasterAWS, TR_FIELDS((connectTimeoutMs, connectTimeoutMs, 1, 600000), (deadlineMs, deadlineMs, 1, 600000),
                                  (inFlight, inFlight, 0, tr::kMaxCount), (ticketsAsked, ticketsAsked, 0, tr::kMaxCount),
                                  (askForTickets, askForTickets, 0, 1), (proofsSent, proofsSent, 0, tr::kMaxCount),
                                  (proofsProven, proofsProven, 0, tr::kMaxCount)));

 private:
  AWS& Aws();
  void AskForTicket();
  // The proof of the game that just ended, when it was played with a ticket and scored `score`.
  void SendProof(const Highscore& h);

  bool ticketAsking_ = false;
  int ticketWait_ = 0;  // frames before the next ask
  int ticketBackoff_ = kTicketRetryFrames;
};
