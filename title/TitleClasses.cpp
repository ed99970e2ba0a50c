/*
 * Hands six title types to the platform's class registry, one template call apiece; a further type
 * would need its own call here.
 */
#include "title/TitleClasses.h"

#include "platform/ClassRegistry.h"
#include "title/HighscoreText.h"
#include "title/MenuBlock.h"
#include "title/MenuKeys.h"
#include "title/OptionsPanel.h"
#include "title/ScoreList.h"
#include "title/Title.h"

void RegisterTitleClasses() {
  tr::RegisterClass<Title>();
  tr::RegisterClass<MenuBlock>();
  tr::RegisterClass<HighscoreText>();
  tr::RegisterClass<ScoreList>();
  tr::RegisterClass<MenuKeys>();
  tr::RegisterClass<OptionsPanel>();
}
