#pragma once
// The title's own objects: the dusk street, the loading screen, the menu pages and the credits.
#include "platform/World.h"

namespace scenes {

// Builds the title behaviour and everything it shows; the singletons come first.
void AddTitle(tr::World& w);

}  // namespace scenes
