#pragma once
// Holds the settings of the game's bitmap font (platform/draw/PixelFont.h) and does nothing with
// them: the font is drawn in code. The values describe it as it is: a sheet of the 95 printable
// ASCII characters in 16 columns and 6 rows of 5x7 cells, each advancing 6 font pixels.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"

class EditCustomFontScript : public tr::Behaviour {
 public:
  std::string fontAsset = "PixelFont";
  int rows = 6;
  int columns = 16;
  int charWidth = 5;
  int charHeight = 7;
  int advance = 6;

  TR_REFLECT(EditCustomFontScript, TR_FIELDS(fontAsset, rows, columns, charWidth, charHeight, advance));
};
