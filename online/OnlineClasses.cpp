/*
 * Enters the online behaviours in the class registry, keyed by their own ClassName().
 */
#include "online/OnlineClasses.h"

#include "online/AdMaster.h"
#include "online/AdStandIn.h"
#include "online/MasterAWS.h"
#include "platform/ClassRegistry.h"

void RegisterOnlineClasses() {
  tr::RegisterClass<AdMaster>();
  tr::RegisterClass<AdStandIn>();
  tr::RegisterClass<MasterAWS>();
}
