#pragma once
// The game's own bitmap font (upper and lower case, digits, punctuation), drawn in software.
// Text may carry rich-text colour markup: <color=#RRGGBB>...</color> (nesting allowed,
// an unknown or broken tag is drawn as plain text). '\n' breaks lines.
// #RRGGBBAA is accepted too; a markup colour's alpha is multiplied by the base colour's alpha so
// fading a text fades its markup. An unclosed tag colours to the end; a </color> with nothing
// open is plain text. Bytes outside ASCII 32..126 draw as a hollow box (one per UTF-8 character).
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"
#include "platform/draw/Image.h"

namespace tr::draw {

enum class Align { Left, Center, Right };

struct TextRun {
  std::string text;
  Color color;
};

// Splits marked-up text into runs of one colour each.
[[nodiscard]] std::vector<TextRun> ParseRichText(std::string_view text, Color base);

// Text without its markup.
[[nodiscard]] std::string StripRichText(std::string_view text);

struct TextStyle {
  float pixel = 4;  // target pixels per font pixel (the glyph cell is 5x7 font pixels plus spacing)
  Color color{};    // base colour; markup overrides it
  Align align = Align::Left;
  bool shadow = true;  // a dark drop shadow one font pixel down-right for readability
  float lineSpacing = 1.0f;
};

// Size of the text's bounding box in target pixels: glyphs advance 6 font pixels (the last one's
// blank column not counted), a line is 7 font pixels from cap line to baseline and lines are
// 10 * lineSpacing font pixels apart. Descenders and the shadow hang below the box.
[[nodiscard]] Vec2 MeasureText(std::string_view text, const TextStyle& style);

// The text with its spaces turned into line breaks where a line would grow wider than `width`
// target pixels; a word wider than the width keeps a line of its own. Markup is measured as the
// letters it shows.
[[nodiscard]] std::string WrapText(std::string_view text, const TextStyle& style, float width);

// Draws the text inside `box` (target pixels, top-left origin): lines aligned horizontally by
// style.align, the block centred vertically in the box. Lines wider than the box are not wrapped.
void DrawText(Image& dst, IntRect box, std::string_view text, const TextStyle& style);

}  // namespace tr::draw
