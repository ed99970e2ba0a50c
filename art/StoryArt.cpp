/*
 * Appends the story pictures; without an earlier tamu_run_0 the monitor shows no face.
 */
#include "art/ArtSets.h"
#include "art/StoryArtParts.h"

namespace tr::art {

void AddStoryArt(std::vector<ArtPiece>& art) {
  AddStoryFigureArt(art);
  AddStoryPropArt(art);
  AddStoryPlaceArt(art);
}

}  // namespace tr::art
