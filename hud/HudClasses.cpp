/*
 * Hands the HUD's behaviour types to the platform's class registry, one templated call for each.
 */
#include "hud/HudClasses.h"

#include "hud/ButtonShade.h"
#include "hud/HeartFlash.h"
#include "hud/LevelBanner.h"
#include "hud/OfferButtonLook.h"
#include "hud/PaletteTint.h"
#include "hud/Statdrawer.h"
#include "hud/TextBacking.h"
#include "hud/TimeBar.h"
#include "hud/UiImageAnimator.h"
#include "platform/ClassRegistry.h"

// A new HUD behaviour needs its header included above and its own call here to be registered.
void RegisterHudClasses() {
  tr::RegisterClass<ButtonShade>();
  tr::RegisterClass<HeartFlash>();
  tr::RegisterClass<LevelBanner>();
  tr::RegisterClass<OfferButtonLook>();
  tr::RegisterClass<PaletteTint>();
  tr::RegisterClass<Statdrawer>();
  tr::RegisterClass<TextBacking>();
  tr::RegisterClass<TimeBar>();
  tr::RegisterClass<UiImageAnimator>();
}
