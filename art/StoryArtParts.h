#pragma once
// The pieces of the story set, each group in its own file; AddStoryArt calls them all.
// Comic panels are composed from these and the game's other pictures when the cutscene is built.
#include <vector>

#include "art/Art.h"

namespace tr::art {

// `art` already holds the hero's and the foes' frames, which some story pictures are made from.
void AddStoryFigureArt(std::vector<ArtPiece>& art);  // the manager, Dot, Baron Bland, his robot
void AddStoryPropArt(std::vector<ArtPiece>& art);    // clock, card, screen, bench, marks and lines
void AddStoryPlaceArt(std::vector<ArtPiece>& art);   // the page, rooms, night sky, the hall, the tower

}  // namespace tr::art
