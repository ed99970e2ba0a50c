#pragma once
// The character set's pieces, one file per group of figures; AddCharacterArt calls them all.
#include <vector>

#include "art/Canvas.h"
#include "art/Pictures.h"

namespace tr::art {

void AddHeroArt(std::vector<ArtPiece>& art);
void AddFoeArt(std::vector<ArtPiece>& art);
void AddItemArt(std::vector<ArtPiece>& art);
void AddEffectArt(std::vector<ArtPiece>& art);

}  // namespace tr::art
