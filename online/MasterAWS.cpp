#include "online/MasterAWS.h"

#include <algorithm>
#include <utility>

#include "game/RunProof.h"
#include "platform/Device.h"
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
  AskForTicket();
}

void MasterAWS::AskForTicket() {
  game::RunProof* proof = game::RunProof::current;
  if (!proof || !askForTickets || ticketAsking_ || proof->HasTicket()) return;
  if (ticketWait_ > 0) {
    --ticketWait_;
    return;
  }
  if (GetWorld().SceneName() != "Scene_title" && !proof->LastRun()) return;
  ticketAsking_ = true;
  ticketsAsked = tr::SaturatingAdd(ticketsAsked, 1);
  const tr::World& w = GetWorld();
  const nlohmann::json ask = {{"id", w.device.deviceId}, {"version", w.device.appVersion}};
  Aws().InvokeRun(ask.dump(), kStartRun, {}, [this](const std::optional<LambdaResponse>& r) {
    ticketAsking_ = false;
    const nlohmann::json* m = r && r->succeed && r->message.is_object() ? &r->message : nullptr;
    if (m && m->contains("ticket") && (*m)["ticket"].is_string() && m->contains("seed") && (*m)["seed"].is_number_unsigned()) {
      if (game::RunProof::current)
        game::RunProof::current->OfferTicket({(*m)["ticket"].get<std::string>(), (*m)["seed"].get<std::uint64_t>()});
      ticketBackoff_ = kTicketRetryFrames;
      return;
    }
    // Offline or refused: games are played unproven meanwhile; ask again later, less and less often.
    if (r) tr::Log::Error(std::string(kStartRun) + ": " + r->MessageText());
    ticketWait_ = ticketBackoff_;
    ticketBackoff_ = std::min(ticketBackoff_ * 2, kTicketRetryMaxFrames);
  });
  inFlight = tr::SaturatingAdd(inFlight, 1);
}

void MasterAWS::SendProof(const Highscore& h) {
  game::RunProof* proof = game::RunProof::current;
  if (!proof) return;
  const std::optional<game::FinishedRun> run = proof->LastRun();
  if (!run || run->ticket.empty() || run->assisted || run->score != h.score) return;
  const nlohmann::json body = {{"ticket", run->ticket}, {"id", h.id},           {"name", h.name},
                               {"score", h.score},      {"version", h.version}, {"recording", run->recording}};
  FunctionClient::Shape shape;
  shape.deadlineMs = kProofDeadlineMs;
  shape.compress = true;
  proofsSent = tr::SaturatingAdd(proofsSent, 1);
  Aws().InvokeRun(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kPushRun, shape,
                  [this](const std::optional<LambdaResponse>& r) {
                    if (!r) return;  // the error line is written already
                    if (r->succeed) {
                      proofsProven = tr::SaturatingAdd(proofsProven, 1);
                      tr::Log::Info(std::string(kPushRun) + ": proven");
                    } else {
                      tr::Log::Error(std::string(kPushRun) + ": " + r->MessageText());
                    }
                  });
  inFlight = tr::SaturatingAdd(inFlight, 1);
}

void MasterAWS::PushHighscore(const Highscore& h, Callback callback) {
  Aws().InvokeLambda(h, kPushScore, std::move(callback));
  inFlight = tr::SaturatingAdd(inFlight, 1);
  SendProof(h);
}

void MasterAWS::GetRun(bool weekly, int rank, Callback callback) {
  const nlohmann::json ask = {{"list", weekly ? "weekly" : "alltime"}, {"rank", rank}, {"version", GetWorld().device.appVersion}};
  FunctionClient::Shape shape;
  shape.deadlineMs = kRunDeadlineMs;
  shape.maxReplyBytes = kMaxRunBytes;
  Aws().InvokeRun(ask.dump(), kGetRun, shape, std::move(callback));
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
