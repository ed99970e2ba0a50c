/*
 * Passes one art list through four builders, hero pieces first, effects last.
 */
#include "art/ArtSets.h"
#include "art/CharacterArtParts.h"

namespace tr::art {

void AddCharacterArt(std::vector<ArtPiece>& art) {
  AddHeroArt(art);
  AddFoeArt(art);
  AddItemArt(art);
  AddEffectArt(art);
}

}  // namespace tr::art
