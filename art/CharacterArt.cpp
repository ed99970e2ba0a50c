#include "art/ArtSets.h"
#include "art/CharacterArtParts.h"

namespace tr::art {

void AddCharacterArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims) {
  AddHeroArt(art, anims);
  AddFoeArt(art, anims);
  AddItemArt(art, anims);
  AddEffectArt(art, anims);
}

}  // namespace tr::art
