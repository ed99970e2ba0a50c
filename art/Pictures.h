#pragma once
// The hand-drawn grids of content/, looked up by sheet (the file's path under content/ without
// ".txt") and grid name. A sheet is text: a header line "grid NAME WxH" then H rows of W palette
// letters ('.' is transparent), repeated; blank lines and lines starting with '#' between grids.
// A sheet also holds the animations of its figure, one line each:
//   anim NAME FRAMES_PER_SECOND loop|once FRAME... @N:Operation...
// NAME is the state the code plays ("Anim_tamu_run"), each FRAME an art piece, and each event
// calls that operation on the object's behaviours when frame N (from 0) is first shown.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/Art.h"
#include "art/Canvas.h"

namespace tr::art {

struct Sheet {
  std::vector<std::pair<std::string, Grid>> grids;  // in file order
  std::vector<AnimDef> anims;                       // in file order
  std::vector<std::string> faults;                  // "line N: what is wrong"; empty when well formed
};

// Reads a sheet; a faulty grid is reported and left out, never thrown.
[[nodiscard]] Sheet ParseSheet(std::string_view text);

// The grid of that name. A sheet or name not embedded gives a one-pixel transparent grid and is
// remembered in MissingPictures(), which the content test checks after building all the art.
[[nodiscard]] const Grid& Picture(std::string_view sheet, std::string_view name);
// Every grid of a sheet in file order, for a sheet of animation frames.
[[nodiscard]] const std::vector<Grid>& Frames(std::string_view sheet);
// Every sheet's animations, sheet by sheet in file order.
[[nodiscard]] std::vector<AnimDef> ContentAnims();
// The embedded sheets by name, parsed.
[[nodiscard]] const std::vector<std::pair<std::string, Sheet>>& AllSheets();

[[nodiscard]] std::vector<std::string> MissingPictures();

}  // namespace tr::art
