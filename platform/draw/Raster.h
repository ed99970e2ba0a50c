#pragma once
// Software drawing into an Image. Every call clips to the target; nothing here allocates per pixel.
#include "platform/Types.h"
#include "platform/draw/Image.h"

namespace tr::draw {

// One textured quad: the source image placed so that its pivot lands on (x, y) of the target,
// scaled (negative scale mirrors), rotated by `rotationDeg` around the pivot (positive turns the
// picture counter-clockwise as seen), its colour multiplied by `tint` (alpha included) and
// alpha-blended over the target.
// Nearest-neighbour sampling keeps pixel art crisp. A target pixel is covered when its centre maps
// inside the (filled part of the) source; a centre exactly on an edge counts for left and top
// edges only, as seen on the target, so a mirrored or half-turned sprite keeps its footprint.
struct SpriteDraw {
  float x = 0, y = 0;            // target pixels, top-left origin
  float pivotX = 0, pivotY = 0;  // source pixels from its top-left
  float scaleX = 1, scaleY = 1;  // target pixels per source pixel
  float rotationDeg = 0;         // counter-clockwise on screen, like a y-up world
  Color tint{};
  // Horizontal fill 0..1 from the source's left edge (UI fill amount); 1 draws all.
  float fillX = 1;
  // Optional clip rectangle in target pixels; w <= 0 means the whole target.
  IntRect clip{};
};

void DrawSprite(Image& dst, const Image& src, const SpriteDraw& d);

// Fills a rectangle with a colour, alpha-blended.
void FillRect(Image& dst, IntRect r, Color c);
void FillRect(Image& dst, IntRect r, Rgba c);

// Copies src into dst scaled up by a whole factor with its top-left at (ox, oy); no blending.
void BlitInteger(Image& dst, const Image& src, int factor, int ox, int oy);

// Copies src over dst (same size or clipped), alpha-blended.
void BlendOver(Image& dst, const Image& src);

// Straight-alpha "over" of one pixel: src drawn on top of dst, 8-bit rounded.
[[nodiscard]] Rgba BlendPixel(Rgba dst, Rgba src);

}  // namespace tr::draw
