#include "minigames/MinigameClasses.h"

#include "minigames/MinigameMaster.h"
#include "minigames/MinigamePlaceholder.h"
#include "platform/ClassRegistry.h"

void RegisterMinigameClasses() {
  tr::RegisterClass<MinigameMaster>();
  tr::RegisterClass<MinigamePlaceholder>();
}
