#pragma once
// The character set's pieces, one file per group of figures; AddCharacterArt calls them all.
#include <vector>

#include "art/Canvas.h"
#include "art/Pictures.h"

namespace tr::art {

void AddHeroArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);
void AddFoeArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);
void AddItemArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);
void AddEffectArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);

}  // namespace tr::art
