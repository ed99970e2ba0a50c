#include "online/AdMaster.h"

tr::Ref<AdMaster> AdMaster::instance;

void AdMaster::ShowAdSingle() {}
void AdMaster::ShowAdRewarded() {}
void AdMaster::DidRewardedAdFinish(const std::string&) {}
