/*
 * Hands the boss fight's five behaviour types to the class registry, one call per type.
 */
#include "boss/BossClasses.h"

#include "boss/Boss.h"
#include "boss/BossDead.h"
#include "boss/BossFlash.h"
#include "boss/Cannonball.h"
#include "boss/CannonballRoll.h"
#include "platform/ClassRegistry.h"

void RegisterBossClasses() {
  tr::RegisterClass<Boss>();
  tr::RegisterClass<Cannonball>();
  tr::RegisterClass<BossDead>();
  tr::RegisterClass<BossFlash>();
  tr::RegisterClass<CannonballRoll>();
}
