#pragma once
// The comics of the story: their scripts are text under content/comics/ (one file per comic, in
// the order they are told), their panels painted here from the game's art.
//
// A script, one line each ('#' lines and blank lines between them):
//   comic NAME PANELS_IN_ROW_1 PANELS_IN_ROW_2
//   panel BACKDROP SCROLL GROUND day|dusk|night    then the panel's lines:
//   put PIECE X Y [flip] [shadowed]                 an art piece, its pivot on (X, Y)
//   caption X Y TEXT                                a yellow box, top-left at (X, Y)
//   bubble X Y TAIL_X TAIL_Y TEXT                   a speech bubble, its tail pointing at the tail
//   sfx X Y TEXT                                    a sound word, centred on X
//   sign X Y COLOUR TEXT                            words painted into the picture, a palette letter
// BACKDROP "street" is the run's street with its feet line at GROUND, scrolled by SCROLL; any other
// is an art piece drawn with its top-left at (-SCROLL, 0). Positions are art pixels from the
// panel's top-left; '|' in a TEXT breaks the line.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"
#include "platform/draw/Image.h"

namespace tr::art {

enum class Sky { Day, Dusk, Night };

struct ComicPut {
  std::string piece;
  int x = 0, y = 0;
  bool flip = false;
  bool shadowed = false;  // drawn as a dark, looming silhouette
};

enum class Say { Caption, Bubble, Sfx, Sign };

struct ComicWords {
  Say kind = Say::Caption;
  int x = 0, y = 0;
  std::string text;  // '\n' between lines
  int tailX = 0, tailY = 0;
  char colour = 'k';
};

struct ComicPanel {
  std::string backdrop;
  int scroll = 0;
  int ground = 0;
  Sky sky = Sky::Day;
  std::vector<ComicPut> puts;
  std::vector<ComicWords> words;
};

struct Comic {
  std::string name;
  std::vector<int> perRow;  // panels in each of the two rows
  std::vector<ComicPanel> panels;
};

struct ComicScript {
  std::vector<Comic> comics;
  std::vector<std::string> faults;  // "line N: what is wrong"; empty when well formed
};

// Reads a script; a faulty line is reported and left out, never thrown.
[[nodiscard]] ComicScript ParseComics(std::string_view text);
// The comics of content/comics/, in file order, and the faults of their scripts by file.
[[nodiscard]] const std::vector<Comic>& Comics();
[[nodiscard]] std::vector<std::string> ComicFaults();

// The page is drawn like the run: one art pixel is four screen pixels.
inline constexpr int kComicArtScale = 4;
// Words: the game's pixel font at these screen pixels per font pixel.
inline constexpr float kCaptionFont = 4;
inline constexpr float kBubbleFont = 3;
inline constexpr float kSfxFont = 6;
inline constexpr float kHintFont = 4;
inline constexpr int kBoxPad = 3;  // art pixels from a box's edge to its words, outline included
inline constexpr const char* kTapText = "TAP!";

// A box fitted to its words at `font` screen pixels per font pixel, in art pixels.
[[nodiscard]] IntRect BoxFor(const ComicWords& w, float font);
// The last panel's "TAP!" box, in its bottom-right corner: the tap that ends the comic has no
// empty slot left to ask for it.
[[nodiscard]] IntRect LastTapBox(int w, int h);
// The panel's picture, w x h art pixels: backdrop, figures and props, boxes and bubbles (their
// words are the scene's texts), the frame, and on the last panel the box for its "TAP!".
[[nodiscard]] draw::Image PaintPanel(const ComicPanel& p, int w, int h, bool last);

}  // namespace tr::art
