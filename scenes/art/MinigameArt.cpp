#include "scenes/art/ArtSets.h"

namespace tr::art {

void AddMinigameArt(std::vector<ArtPiece>& /*art*/, std::vector<AnimDef>& /*anims*/) {}

}  // namespace tr::art
