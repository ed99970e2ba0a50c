/*
 * Hands each behaviour type named below to the platform's class registry in one call. Adding a
 * behaviour takes an include of its header, since the template argument must be a declared class,
 * and a line in the function.
 */
#include "minigames/MinigameClasses.h"

#include "minigames/Bras.h"
#include "minigames/MinigameBras.h"
#include "minigames/MinigameFan.h"
#include "minigames/MinigameHint.h"
#include "minigames/MinigameMaster.h"
#include "minigames/MinigamePhone.h"
#include "minigames/MinigamePlaymusic.h"
#include "minigames/MinigamePostcards.h"
#include "minigames/MinigameTapball.h"
#include "platform/ClassRegistry.h"

void RegisterMinigameClasses() {
  tr::RegisterClass<MinigameMaster>();
  tr::RegisterClass<MinigameFan>();
  tr::RegisterClass<MinigamePhone>();
  tr::RegisterClass<MinigamePlaymusic>();
  tr::RegisterClass<MinigameBras>();
  tr::RegisterClass<Bras>();
  tr::RegisterClass<MinigamePostcards>();
  tr::RegisterClass<MinigameTapball>();
  tr::RegisterClass<MinigameHint>();
}
