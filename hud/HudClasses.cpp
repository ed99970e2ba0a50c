#include "hud/HudClasses.h"

#include "hud/Statdrawer.h"
#include "hud/UiImageAnimator.h"
#include "platform/ClassRegistry.h"

void RegisterHudClasses() {
  tr::RegisterClass<Statdrawer>();
  tr::RegisterClass<UiImageAnimator>();
}
