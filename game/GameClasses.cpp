/*
 * Gives the platform's class registry the behaviours of the game's flow, in one call. A behaviour
 * added to this set needs its header included above as well as its own line, because the
 * registration template is instantiated with the class here.
 */
#include "game/GameClasses.h"

#include "game/CanvasZoom.h"
#include "game/CutsceneMaster.h"
#include "game/DataTest.h"
#include "game/DrawFPS.h"
#include "game/EditCustomFontScript.h"
#include "game/KeyFocus.h"
#include "game/MainCanvas.h"
#include "game/Master.h"
#include "game/MasterFB.h"
#include "game/PauseMenu.h"
#include "game/Transition.h"
#include "platform/ClassRegistry.h"

void RegisterGameClasses() {
  tr::RegisterClass<Master>();
  tr::RegisterClass<Transition>();
  tr::RegisterClass<CutsceneMaster>();
  tr::RegisterClass<MainCanvas>();
  tr::RegisterClass<CanvasZoom>();
  tr::RegisterClass<DataTest>();
  tr::RegisterClass<DrawFPS>();
  tr::RegisterClass<MasterFB>();
  tr::RegisterClass<EditCustomFontScript>();
  tr::RegisterClass<PauseMenu>();
  tr::RegisterClass<KeyFocus>();
}
