#pragma once
// The pieces of the world art set, each drawn in its own file; AddWorldArt calls them all.
#include <string_view>
#include <vector>

#include "art/Art.h"
#include "art/Canvas.h"
#include "art/Pictures.h"

namespace tr::art {

// Widths of the horizontally tiling pieces, in art pixels. The skyline layers are drawn as wide as
// they are shown (two pieces make the 9.6-unit row of the run, 4.8 units = 345.6 pixels each), so
// their lettering and windows keep whole pixels; the street's plain paving may stretch a little.
inline constexpr int kWorldTileWidth = 346;
inline constexpr int kStreetTileWidth = 320;
inline constexpr int kSkyWidth = 320;  // the sky stays put, as wide as the view

void AddBackdropArt(std::vector<ArtPiece>& art);  // sky, skyline layers, street
void AddDecorArt(std::vector<ArtPiece>& art);     // street decorations
void AddDigitArt(std::vector<ArtPiece>& art);     // score pop-up digits
void AddHudArt(std::vector<ArtPiece>& art);       // HUD, panels, cover

// The dark glass the HUD's screens and the title's pages sit on, at any size, centred.
[[nodiscard]] ArtPiece GlassPanel(const char* name, int w, int h);

// Tiny painted capitals (A-F, I, N, O, R-U, W and space); the shadow falls down-right unless it
// is '.'. Both return the text's width in pixels.
[[nodiscard]] int SmallCapsWidth(std::string_view text);
int DrawSmallCaps(Canvas& canvas, int x, int y, std::string_view text, char colour, char shadow = '.');

// A small stable hash for scattering details (lit windows, specks) the same way every build.
[[nodiscard]] constexpr unsigned WorldArtHash(int a, int b, int salt = 0) {
  unsigned h =
      static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u ^ static_cast<unsigned>(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

}  // namespace tr::art
