// Draws the page's pictures from the game's own art, at build time: the home-screen icons (Tamu
// running on the street at dusk), the "turn your phone" picture (web/turn-phone.txt) and the
// loading line, their words in the game's font.
//   tamurun_webart SOURCE_DIR OUT_DIR
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/Palette.h"
#include "platform/draw/ArtDecoder.h"
#include "platform/draw/PixelFont.h"
#include "platform/draw/Png.h"

namespace {

using tr::Rgba;
using tr::draw::Image;

Rgba Colour(char key) { return tr::art::Palette()[static_cast<unsigned char>(key)]; }

// An art piece the page's pictures are made of; the names are ours, so a missing one is a build fault.
Image Piece(const char* name) {
  const tr::art::ArtPiece* a = tr::art::FindArt(name);
  if (!a) {
    std::cerr << "tamurun_webart: no art piece " << name << "\n";
    std::exit(1);
  }
  return tr::draw::DecodeArt(a->rows, tr::art::Palette());
}

// Copies `src` scaled by a whole number onto `dst` at (x, y), blending what is see-through.
void Blit(Image& dst, const Image& src, int scale, int x, int y) {
  for (int sy = 0; sy < src.h; ++sy)
    for (int sx = 0; sx < src.w; ++sx) {
      const Rgba c = src.At(sx, sy);
      if (c.a == 0) continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          const int px = x + sx * scale + dx, py = y + sy * scale + dy;
          if (px < 0 || py < 0 || px >= dst.w || py >= dst.h) continue;
          Rgba& d = dst.At(px, py);
          const int a = c.a;
          d = {static_cast<std::uint8_t>((c.r * a + d.r * (255 - a)) / 255),
               static_cast<std::uint8_t>((c.g * a + d.g * (255 - a)) / 255),
               static_cast<std::uint8_t>((c.b * a + d.b * (255 - a)) / 255), 255};
        }
    }
}

// Drawn on a 48-pixel grid and scaled up whole, so the icon has the game's pixel size. A maskable
// icon (cut to any shape by the launcher) keeps the picture inside the middle circle, four fifths
// of its width across, and carries the sky and the street on to its edges.
Image Icon(int size, bool maskable = false) {
  constexpr int kGrid = 48;
  // The sky above the street's edge, the pavement, the road.
  auto backdrop = [](int y) { return Colour(y < 36 ? 'U' : (y == 36 ? 'g' : (y < 40 ? 'a' : 'A'))); };
  Image art(kGrid, kGrid, Colour('v'));
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) art.At(x, y) = backdrop(y);
  const Image hero = Piece("tamu_run_1");
  const Image disc = Piece("item_disc_0");
  Blit(art, disc, 1, kGrid - disc.w - 2, 4);
  Blit(art, hero, 1, (kGrid - hero.w) / 2 - 4, 37 - hero.h);
  Image out(size, size, Colour('v'));
  const int scale = maskable ? std::max(1, size * 56 / 100 / kGrid) : size / kGrid;
  const int off = (size - kGrid * scale) / 2;
  if (maskable)
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) out.At(x, y) = backdrop(std::clamp((y - off) / scale, 0, kGrid - 1));
  Blit(out, art, scale, off, off);
  return out;
}

bool Write(const std::string& path, const Image& img) {
  if (tr::draw::WritePng(path, img)) return true;
  std::cerr << "tamurun_webart: cannot write " << path << " (check that the folder exists)\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tamurun_webart SOURCE_DIR OUT_DIR\n";
    return 2;
  }
  const std::string src = argv[1], out = argv[2];
  std::ifstream in(src + "/web/turn-phone.txt");
  if (!in) {
    std::cerr << "tamurun_webart: cannot read " << src << "/web/turn-phone.txt\n";
    return 1;
  }
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#' && line.rfind("grid ", 0) != 0) rows.push_back(line);
  // The pictures and their words at four page pixels per art pixel, the words in the game's font.
  constexpr int kScale = 4;
  const Image turn = tr::draw::DecodeArt(rows, tr::art::Palette());
  tr::draw::TextStyle words;
  words.pixel = kScale;
  words.color = tr::Color{1.0f, 0.88f, 0.54f, 1.0f};
  words.align = tr::draw::Align::Center;
  const char* kTurn = "Turn your phone";
  const int width = std::max(turn.w, static_cast<int>(tr::draw::MeasureText(kTurn, words).x) / kScale + 8) * kScale;
  Image big(width, (turn.h + 16) * kScale);
  Blit(big, turn, kScale, (width - turn.w * kScale) / 2, 0);
  tr::draw::DrawText(big, {0, turn.h * kScale, big.w, 14 * kScale}, kTurn, words);
  Image loading(60 * kScale, 12 * kScale);
  tr::draw::DrawText(loading, {0, 0, loading.w, loading.h}, "Loading...", words);
  const bool ok = Write(out + "/icon-192.png", Icon(192)) && Write(out + "/icon-512.png", Icon(512)) &&
                  Write(out + "/icon-maskable-512.png", Icon(512, true)) && Write(out + "/turn-phone.png", big) &&
                  Write(out + "/loading.png", loading);
  return ok ? 0 : 1;
}
