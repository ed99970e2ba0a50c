/*
 * Passes four behaviour types, from the master to the pause menu, to the class registry.
 */
#include "game/GameClasses.h"

#include "game/CutsceneMaster.h"
#include "game/Master.h"
#include "game/PauseMenu.h"
#include "game/Transition.h"
#include "platform/ClassRegistry.h"

void RegisterGameClasses() {
  tr::RegisterClass<Master>();
  tr::RegisterClass<Transition>();
  tr::RegisterClass<CutsceneMaster>();
  tr::RegisterClass<PauseMenu>();
}
