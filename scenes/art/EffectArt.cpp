/*
 * Leaves both lists untouched, so calling it registers no effect pictures.
 */
#include "scenes/art/CharacterArtKit.h"
namespace tr::art {
void AddEffectArt(std::vector<ArtPiece>&, std::vector<AnimDef>&) {}
}
