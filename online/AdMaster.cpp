#include "online/AdMaster.h"

#include <optional>
#include <string_view>
#include <utility>

#include "game/Master.h"
#include "platform/Reflect.h"
#include "platform/Singleton.h"

// The game's identifier at the advertising service. A build setting, not a secret, and kept
// here only: a build for another account configures with -DTR_AD_GAME_ID=NNNNNNN (the CMake
// cache variable of online/), and a simulator run may try another with --set AdMaster.adid=...
#ifndef TR_AD_GAME_ID
#define TR_AD_GAME_ID "4711023"
#endif

tr::Ref<AdMaster> AdMaster::instance;

namespace {
constexpr const char* kAdGameId = TR_AD_GAME_ID;
constexpr bool kTestMode = false;
constexpr const char* kFinished = "finished";

static_assert(AdMaster::IsGameId(kAdGameId), "TR_AD_GAME_ID must be the seven digits of the advertising game identifier");

tr::Ref<AdClient> FindClient(const tr::World& w) {
  for (tr::Component* c : w.AllComponents())
    if (c->Alive())
      if (auto* client = dynamic_cast<AdClient*>(c)) return tr::Ref<AdClient>(client, c->RefTo(c).Life());
  return {};
}
}  // namespace

AdMaster::AdMaster() : adid(kAdGameId) {}

const char* AdMaster::BuildGameId() { return kAdGameId; }

void AdMaster::OnCreate() {
  if (tr::ClaimInstance(this, instance)) current = instance;
}

void AdMaster::OnStart() {
  client_ = FindClient(GetWorld());
  if (client_) client_->Initialize(adid, kTestMode);
}

void AdMaster::OnFrame() { rewardedAdIsReady = client_ && client_->IsReady(rewardedad); }

bool AdMaster::ShowPlacement(const std::string& placement, AdClient::FinishCall onFinish) {
  if (!client_ || !client_->IsReady(placement)) return false;
  const std::optional<AdClient::Content> content = client_->ContentOf(placement);
  if (!content || content->kind != AdClient::ContentKind::Video) return false;
  client_->Show(*content, std::move(onFinish));
  return true;
}

void AdMaster::ShowAdSingle() { ShowPlacement(videoad, {}); }

void AdMaster::ShowAdRewarded() {
  // The finish call may come after this object is gone; the weak handle drops it then.
  ShowPlacement(rewardedad, [self = RefTo(this)](const std::string& result) {
    if (self) self->DidRewardedAdFinish(result);
  });
}

void AdMaster::DidRewardedAdFinish(const std::string& result) {
  if (!Master::instance) return;
  // Anything but a video watched to its end ends the game, as a skipped one does.
  if (result == kFinished)
    Master::instance->Respawn();
  else
    Master::instance->AdSkipped();
}
