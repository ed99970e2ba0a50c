// "Scene_cutscene": the four comics of the story, one page each, panel by panel.
//
// Every panel's picture is composed here, at build time, into one sprite: a backdrop, the game's
// figures and props, caption boxes and speech bubbles, and the frame. The panel is then one UiImage,
// which is what the cutscene master counts as a panel; the words are UiTexts on child objects.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/CutsceneMaster.h"
#include "platform/draw/PixelFont.h"
#include "platform/draw/Raster.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"
#include "scenes/art/Palette.h"

namespace scenes {

namespace {
// The page is drawn like the run: one art pixel is four screen pixels, 320 x 180 of them.
constexpr int kPageW = 320;
constexpr int kPageH = 180;
constexpr int kGutter = 4;
constexpr int kRows = 2;
// Words: the game's pixel font, four screen pixels (one art pixel) per font pixel for captions.
constexpr float kCaptionFont = 4;
constexpr float kBubbleFont = 3;
constexpr float kSfxFont = 6;
constexpr float kHintFont = 4;
constexpr int kGlyphAdvance = 6;  // font pixels per character
constexpr int kCapHeight = 7;     // font pixels of one line
constexpr int kLinePitch = 10;    // font pixels from line to line
constexpr int kBoxPad = 3;        // art pixels from a box's edge to its words, outline included
constexpr int kTapInset = 3;      // art pixels from the last panel's edge to its "TAP!" box
constexpr const char* kTapText = "TAP!";
// Where the street's layers sit above its top edge, as in the run (art pixels).
constexpr int kSkyAbove = 148;
constexpr int kFarAbove = 100;
constexpr int kMidAbove = 96;
constexpr int kNearAbove = 64;
constexpr int kStreetDepth = 40;
constexpr int kFeetBelowStreetTop = 7;
constexpr tr::Color kInk{0.08f, 0.06f, 0.11f, 1};
constexpr tr::Color kSfxInk{1.0f, 0.87f, 0.27f, 1};
constexpr tr::Color kHintInk{0.45f, 0.42f, 0.62f, 1};
constexpr tr::Color kDusk{0.88f, 0.66f, 0.8f, 1};
constexpr tr::Color kNight{0.42f, 0.42f, 0.72f, 1};
constexpr tr::Color kSilhouette{0.22f, 0.16f, 0.34f, 1};

// ---------------------------------------------------------------- the comics as data

enum class Sky { Day, Dusk, Night };

// A picture from the art set: its pivot lands on (x, y) of the panel, in art pixels.
struct Put {
  const char* piece;
  int x, y;
  bool flip = false;
  bool shadowed = false;  // drawn as a dark, looming silhouette
};

enum class Say { Caption, Bubble, Sfx, Sign };

// Words on the panel. A caption or bubble box is sized to its words; (x, y) is its top-left.
// A bubble's tail points at (tailX, tailY). A sign is painted into the picture in `colour`.
struct Words {
  Say kind;
  int x, y;
  const char* text;
  int tailX = 0, tailY = 0;
  char colour = 'k';
};

struct PanelDef {
  // "street" draws the run's street with its feet line at `ground`; anything else is an art piece
  // drawn with its top-left at (-scroll, 0).
  const char* backdrop;
  int scroll = 0;
  int ground = 0;
  Sky sky = Sky::Day;
  std::vector<Put> puts;
  std::vector<Words> words;
};

struct ComicDef {
  const char* name;
  std::vector<int> perRow;  // panels in each of the two rows
  std::vector<PanelDef> panels;
};

// Before level 1: Tamu is late for his big show and has to run through the whole city.
ComicDef LateForTheShow() {
  return {"Comic1",
          {2, 3},
          {
              {"street",
               30,
               78,
               Sky::Dusk,
               {{"story_hall", 64, 71}, {"granny_walk_1", 22, 78, true}, {"granny_walk_0", 46, 78, true}},
               {{Say::Sign, 108, 30, "TAMU LIVE!", 0, 0, 'y'}, {Say::Caption, 1, 1, "TONIGHT IS TAMU'S\nBIG SHOW!"}}},
              {"story_bg_backstage",
               0,
               0,
               Sky::Day,
               {{"story_clock", 134, 38}, {"story_manager", 56, 79}},
               {{Say::Caption, 1, 1, "HIS MANAGER WAITS\nWITH HOT PIZZA."}, {Say::Bubble, 68, 25, "WHERE IS\nHE?!", 64, 50}}},
              {"street",
               180,
               78,
               Sky::Day,
               {{"tamu_jump_0", 50, 78}, {"story_sweat", 36, 46}, {"story_sweat", 66, 44, true}},
               {{Say::Caption, 1, 1, "BUT TAMU IS\nACROSS TOWN..."}, {Say::Bubble, 60, 26, "LATE!", 58, 41}}},
              {"street",
               90,
               78,
               Sky::Day,
               {{"granny_angry_0", 18, 78, true}, {"car_2_0", 84, 80}, {"ninja_jump_1", 62, 46}},
               {{Say::Caption, 1, 1, "NINJAS, CRAZY\nCARS, GRANNIES!"}}},
              {"street",
               240,
               78,
               Sky::Day,
               {{"story_speedlines", 2, 50}, {"tamu_run_2", 36, 78}, {"item_disc_0", 66, 66}, {"item_disc2_0", 86, 58}},
               {{Say::Caption, 1, 1, "GRAB THE DISCS\nAND RUN!"}}},
          }};
}

// Before level 3: his friend Dot turns his headphones into a beam blaster.
ComicDef TheBeam() {
  return {"Comic2",
          {3, 2},
          {
              {"street",
               120,
               78,
               Sky::Day,
               {{"tamu_hurt_0", 28, 78}, {"fx_splat_2", 30, 50}, {"ninja_throw_2", 82, 78}, {"tomato_0", 60, 58}},
               {{Say::Caption, 1, 1, "THE NINJAS GOT\nTOUGHER..."}, {Say::Bubble, 4, 26, "OUCH!", 22, 43}}},
              {"story_bg_workshop",
               0,
               0,
               Sky::Day,
               {{"tamu_run_0", 24, 78}, {"story_dot", 74, 78}},
               {{Say::Caption, 1, 1, "HIS FRIEND DOT\nFIXES ANYTHING."}, {Say::Bubble, 38, 26, "GIMME THOSE!", 72, 42}}},
              {"story_bg_workshop",
               30,
               0,
               Sky::Day,
               {{"story_bench", 50, 80},
                {"story_headphones_big", 50, 54},
                {"fx_sparkle_1", 26, 40},
                {"fx_sparkle_2", 76, 36},
                {"story_zap", 20, 56},
                {"story_zap", 80, 52, true}},
               {{Say::Caption, 1, 1, "A LITTLE\nUPGRADE..."}, {Say::Sfx, 58, 28, "BZZT!"}}},
              {"street",
               60,
               78,
               Sky::Day,
               {{"tamu_shoot_1", 24, 78}, {"beam", 110, 62}, {"fx_beamhit_2", 112, 62}, {"ninja_jump_0", 122, 66}},
               {{Say::Caption, 1, 1, "NOW HIS HEADPHONES\nFIRE A SOUND BEAM!"}}},
              {"street",
               200,
               78,
               Sky::Day,
               {{"story_dot", 126, 78}, {"hud_button_beam", 34, 56}, {"story_arrow", 56, 56}, {"tamu_shoot_0", 86, 78}},
               {{Say::Caption, 1, 1, "TAP THE BEAM BUTTON\nTO BLAST THEM!"}, {Say::Bubble, 100, 27, "GO, TAMU!", 122, 42}}},
          }};
}

// Before level 6: the ninjas work for Baron Bland, a producer jealous of Tamu's fans.
ComicDef TheRival() {
  return {
      "Comic3",
      {2, 3},
      {
          {"street",
           150,
           78,
           Sky::Dusk,
           // Tamu lands on the ninja's head; the card flies out of the ninja's hands.
           {{"ninja_plain_0", 126, 78}, {"tamu_jump_0", 124, 45}, {"fx_hit_1", 126, 46}, {"story_card_small", 92, 60}},
           {{Say::Caption, 1, 1, "A NINJA DROPPED\nA CARD!"}, {Say::Sfx, 52, 38, "STOMP!"}}},
          {"story_bg_dark",
           0,
           0,
           Sky::Day,
           {{"story_card", 78, 48}},
           {{Say::Sign, 89, 40, "BLAND", 0, 0, 'p'},
            {Say::Sign, 89, 50, "RECORDS", 0, 0, 'p'},
            {Say::Bubble, 4, 70, "BLAND RECORDS?!", 14, 84}}},
          {"story_bg_night", 0, 0, Sky::Night, {{"story_tower", 70, 104}}, {{Say::Caption, 1, 1, "HIGH ABOVE\nTHE CITY..."}}},
          {"story_bg_office",
           0,
           0,
           Sky::Day,
           {{"story_screen", 20, 40}, {"story_baron", 70, 64}, {"story_desk", 70, 76}},
           {{Say::Caption, 1, 60, "...BARON BLAND,\nBIG PRODUCER."}, {Say::Bubble, 30, 3, "THAT KID STOLE\nMY FANS!", 74, 28}}},
          {"story_bg_office",
           40,
           0,
           Sky::Day,
           {{"story_baron_shout", 26, 80}, {"ninja_idle_0", 62, 80}, {"ninja_idle_alt_0", 86, 80}},
           {{Say::Bubble, 3, 3, "NINJAS! HE MUST\nMISS THAT SHOW!", 30, 40}}},
      }};
}

// Before level 10: the showdown with the baron's giant walking robot.
ComicDef Showdown() {
  return {"Comic4",
          {3, 3},
          {
              {"street",
               10,
               78,
               Sky::Dusk,
               {{"story_hall", 36, 71}, {"tamu_run_1", 18, 78}},
               {{Say::Sign, 72, 30, "TAMU", 0, 0, 'y'}, {Say::Caption, 1, 1, "THE HALL! JUST\nONE MORE BLOCK!"}}},
              {"street",
               60,
               78,
               Sky::Dusk,
               {{"story_bot", 74, 78, false, true}, {"tamu_jump_0", 30, 78}, {"fx_dust_2", 60, 76}},
               {{Say::Sfx, 54, 18, "STOMP!"}, {Say::Bubble, 4, 26, "?!", 24, 40}}},
              {"story_bg_night",
               60,
               0,
               Sky::Night,
               {{"story_bot_cockpit", 8, 10}},
               {{Say::Bubble, 2, 2, "MEET MY\nBLAND-BOT!", 44, 30}}},
              {"street",
               100,
               78,
               Sky::Dusk,
               {{"story_bot", 69, 84}, {"fx_explo_1", 32, 44}, {"story_cannonball", 12, 50}},
               {{Say::Caption, 1, 1, "IT FIRES\nCANNON-\nBALLS!"}}},
              {"street",
               140,
               78,
               Sky::Dusk,
               {{"tamu_shoot_1", 18, 78}, {"beam", 100, 62}, {"story_bot", 96, 84}, {"fx_beamhit_2", 68, 62}},
               {{Say::Caption, 1, 1, "ONLY THE BEAM\nCAN HURT IT!"}}},
              {"story_bg_backstage",
               20,
               0,
               Sky::Day,
               {{"story_manager", 60, 79}},
               {{Say::Caption, 1, 1, "MEANWHILE..."}, {Say::Bubble, 20, 17, "THE PIZZA IS\nGETTING COLD!", 62, 42}}},
          }};
}

// ---------------------------------------------------------------- drawing

tr::Rgba Ink(char key) { return tr::art::Palette()[static_cast<unsigned char>(key)]; }

struct Lines {
  int count = 0;
  int longest = 0;
};

Lines Measure(const std::string& text) {
  Lines l;
  int cur = 0;
  l.count = text.empty() ? 0 : 1;
  for (char c : text) {
    if (c == '\n') {
      ++l.count;
      cur = 0;
    } else {
      l.longest = std::max(l.longest, ++cur);
    }
  }
  return l;
}

// A box fitted to its words at `font` screen pixels per font pixel, in art pixels.
tr::IntRect BoxFor(const Words& w, float font) {
  const Lines l = Measure(w.text);
  const float px = font / kCanvasPerArtPixel;
  const int tw = static_cast<int>(std::ceil((l.longest * kGlyphAdvance - 1) * px));
  const int th = static_cast<int>(std::ceil((kCapHeight + (l.count - 1) * kLinePitch) * px));
  return {w.x, w.y, tw + 2 * kBoxPad, th + 2 * kBoxPad};
}

void Set(tr::draw::Image& img, int x, int y, char key) {
  if (x < 0 || y < 0 || x >= img.w || y >= img.h) return;
  img.At(x, y) = Ink(key);
}

void Fill(tr::draw::Image& img, int x, int y, int w, int h, char key) { tr::draw::FillRect(img, {x, y, w, h}, Ink(key)); }

void DrawPiece(tr::draw::Image& img, const char* piece, float x, float y, bool flip, tr::Color tint = {}) {
  const tr::SpriteRef s = SpriteFor(piece);
  tr::draw::SpriteDraw d;
  d.x = x;
  d.y = y;
  d.pivotX = s->pivotX;
  d.pivotY = s->pivotY;
  d.scaleX = flip ? -1.0f : 1.0f;
  d.tint = tint;
  tr::draw::DrawSprite(img, s->image, d);
}

// The run's street, wrapped every tile, with its feet line at `ground`.
void DrawStreet(tr::draw::Image& img, int scroll, int ground, Sky sky) {
  const tr::Color tint = sky == Sky::Night ? kNight : sky == Sky::Dusk ? kDusk : tr::Color{};
  const int top = ground - kFeetBelowStreetTop;
  Fill(img, 0, 0, img.w, img.h, 'A');
  // Far layers scroll slower, as in the run.
  const struct {
    const char* piece;
    int y;
    int slowdown;
  } layers[] = {{"bg_sky", top - kSkyAbove, 8},
                {"bg_far", top - kFarAbove, 4},
                {"bg_mid", top - kMidAbove, 2},
                {"bg_near", top - kNearAbove, 1},
                {"street", top, 1}};
  for (const auto& l : layers) {
    const int tile = SpriteFor(l.piece)->image.w;
    const int x = -((scroll / l.slowdown) % tile);
    DrawPiece(img, l.piece, static_cast<float>(x), static_cast<float>(l.y), false, tint);
    DrawPiece(img, l.piece, static_cast<float>(x + tile), static_cast<float>(l.y), false, tint);
  }
  Fill(img, 0, top + kStreetDepth, img.w, img.h, 'A');
}

void DrawBox(tr::draw::Image& img, tr::IntRect r, char fill, bool round) {
  Fill(img, r.x, r.y, r.w, r.h, 'k');
  Fill(img, r.x + 1, r.y + 1, r.w - 2, r.h - 2, fill);
  if (!round) return;
  for (int cx : {r.x, r.x + r.w - 1})
    for (int cy : {r.y, r.y + r.h - 1}) img.At(std::clamp(cx, 0, img.w - 1), std::clamp(cy, 0, img.h - 1)) = {};
  Set(img, r.x + 1, r.y + 1, 'k');
  Set(img, r.x + r.w - 2, r.y + 1, 'k');
  Set(img, r.x + 1, r.y + r.h - 2, 'k');
  Set(img, r.x + r.w - 2, r.y + r.h - 2, 'k');
}

// A speech bubble's tail: a wedge from the box's nearer long edge to the tip, outlined.
void DrawTail(tr::draw::Image& img, tr::IntRect r, int tipX, int tipY, bool outline) {
  const bool below = tipY >= r.y + r.h;
  const int baseY = below ? r.y + r.h - 1 : r.y;
  const int baseX = std::clamp(tipX, r.x + 4, r.x + r.w - 5);
  const int steps = std::max(1, std::abs(tipY - baseY));
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const int cy = baseY + (below ? i : -i);
    const float cx = baseX + (tipX - baseX) * t;
    const int half = static_cast<int>(std::lround(2.5f * (1 - t)));
    for (int dx = -half - (outline ? 1 : 0); dx <= half + (outline ? 1 : 0); ++dx)
      Set(img, static_cast<int>(std::lround(cx)) + dx, cy, outline ? 'k' : 'w');
    if (outline) Set(img, static_cast<int>(std::lround(cx)), cy + (below ? 1 : -1), 'k');
  }
}

void DrawFrame(tr::draw::Image& img) {
  for (int x = 0; x < img.w; ++x) {
    Set(img, x, 0, 'k');
    Set(img, x, img.h - 1, 'k');
  }
  for (int y = 0; y < img.h; ++y) {
    Set(img, 0, y, 'k');
    Set(img, img.w - 1, y, 'k');
  }
}

// Paints a sign's words into the picture at one art pixel per font pixel.
void PaintWords(tr::draw::Image& img, tr::IntRect r, const char* text, char colour) {
  tr::draw::TextStyle st;
  st.pixel = 1;
  st.shadow = false;
  st.align = tr::draw::Align::Center;
  const tr::Rgba c = Ink(colour);
  st.color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
  tr::draw::DrawText(img, r, text, st);
}

// The last panel's "TAP!" box, in its bottom-right corner: the tap that ends the comic has no
// empty slot left to ask for it.
tr::IntRect LastTapBox(int w, int h) {
  const Words tap{Say::Caption, 0, 0, kTapText};
  const tr::IntRect r = BoxFor(tap, kHintFont);
  return {w - r.w - kTapInset, h - r.h - kTapInset, r.w, r.h};
}

tr::SpriteRef ComposePanel(const PanelDef& p, int w, int h, const std::string& name, bool last) {
  tr::draw::Image img(w, h);
  if (std::string(p.backdrop) == "street")
    DrawStreet(img, p.scroll, p.ground, p.sky);
  else
    DrawPiece(img, p.backdrop, static_cast<float>(-p.scroll), 0, false);
  for (const Put& put : p.puts)
    DrawPiece(img, put.piece, static_cast<float>(put.x), static_cast<float>(put.y), put.flip,
              put.shadowed ? kSilhouette : tr::Color{});
  for (const Words& wd : p.words) {
    if (wd.kind == Say::Caption) DrawBox(img, BoxFor(wd, kCaptionFont), 'y', false);
    if (wd.kind == Say::Bubble) {
      const tr::IntRect r = BoxFor(wd, kBubbleFont);
      const bool tail = wd.tailY >= r.y + r.h || (wd.tailY < r.y && (wd.tailX || wd.tailY));
      if (tail) DrawTail(img, r, wd.tailX, wd.tailY, true);
      DrawBox(img, r, 'w', true);
      if (tail) DrawTail(img, r, wd.tailX, wd.tailY, false);
    }
    if (wd.kind == Say::Sign) PaintWords(img, {wd.x - w, wd.y, 2 * w, kCapHeight}, wd.text, wd.colour);
  }
  if (last) DrawBox(img, LastTapBox(w, h), 'v', true);
  DrawFrame(img);
  auto s = std::make_shared<tr::Sprite>();
  s->name = name;
  s->image = std::move(img);
  return s;
}

// ---------------------------------------------------------------- scene objects

// A UI child placed by its top-left corner, in art pixels from the parent's top-left.
tr::SceneObject& AddArtUi(tr::World& w, tr::SceneObject& parent, const std::string& name, tr::IntRect r) {
  return AddUi(w, parent, name, {0, 1},
               {static_cast<float>(r.x * kCanvasPerArtPixel), static_cast<float>(-r.y * kCanvasPerArtPixel)},
               {static_cast<float>(r.w * kCanvasPerArtPixel), static_cast<float>(r.h * kCanvasPerArtPixel)}, {0, 1});
}

tr::UiText& AddWords(tr::World& w, tr::SceneObject& panel, const std::string& name, tr::IntRect r, const char* text, float font,
                     tr::Color colour, bool shadow) {
  tr::SceneObject& o = AddArtUi(w, panel, name, r);
  auto& t = o.AddComponent<tr::UiText>();
  t.text = text;
  t.fontPixel = font;
  t.color = colour;
  t.shadow = shadow;
  return t;
}

// Panel slots of a page: rows of equal height, the panels of a row sharing its width.
std::vector<tr::IntRect> Slots(const std::vector<int>& perRow) {
  std::vector<tr::IntRect> out;
  const int rowH = (kPageH - (kRows + 1) * kGutter) / kRows;
  for (size_t row = 0; row < perRow.size(); ++row) {
    const int n = perRow[row];
    const int room = kPageW - (n + 1) * kGutter;
    int x = kGutter;
    for (int i = 0; i < n; ++i) {
      // The middle panel takes the odd pixels so the page stays symmetric.
      const int wdt = room / n + (i == n / 2 ? room % n : 0);
      out.push_back({x, kGutter + static_cast<int>(row) * (rowH + kGutter), wdt, rowH});
      x += wdt + kGutter;
    }
  }
  return out;
}

tr::SceneObject& BuildComic(tr::World& w, tr::SceneObject& canvas, const ComicDef& def) {
  tr::SceneObject& comic = AddUi(w, canvas, def.name, {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
  const std::vector<tr::IntRect> slots = Slots(def.perRow);
  for (size_t i = 0; i < def.panels.size() && i < slots.size(); ++i) {
    const PanelDef& p = def.panels[i];
    const tr::IntRect slot = slots[i];
    const std::string name = std::string(def.name) + "_Panel" + std::to_string(i + 1);
    tr::SceneObject& panel = AddArtUi(w, comic, name, slot);
    const bool last = i + 1 == def.panels.size() || i + 1 == slots.size();
    panel.AddComponent<tr::UiImage>().sprite = ComposePanel(p, slot.w, slot.h, name, last);
    // Once a panel shows, the empty slot after it says a tap fills it; that panel then covers it.
    // The last panel carries its own prompt for the tap that ends the comic.
    if (i >= 1 && !last) {
      const tr::IntRect next = slots[i + 1];
      AddWords(w, panel, name + "_Hint", {next.x - slot.x, next.y - slot.y, next.w, next.h}, kTapText, kHintFont, kHintInk,
               false);
    } else if (last) {
      const tr::IntRect r = LastTapBox(slot.w, slot.h);
      AddWords(w, panel, name + "_Hint", {r.x + kBoxPad, r.y + kBoxPad, r.w - 2 * kBoxPad, r.h - 2 * kBoxPad}, kTapText,
               kHintFont, kSfxInk, true);
    }
    int n = 0;
    for (const Words& wd : p.words) {
      const std::string wn = name + "_Words" + std::to_string(++n);
      switch (wd.kind) {
        case Say::Caption: {
          tr::IntRect r = BoxFor(wd, kCaptionFont);
          AddWords(w, panel, wn, {r.x + kBoxPad, r.y + kBoxPad, r.w - 2 * kBoxPad, r.h - 2 * kBoxPad}, wd.text, kCaptionFont,
                   kInk, false);
          break;
        }
        case Say::Bubble: {
          tr::IntRect r = BoxFor(wd, kBubbleFont);
          AddWords(w, panel, wn, {r.x + kBoxPad, r.y + kBoxPad, r.w - 2 * kBoxPad, r.h - 2 * kBoxPad}, wd.text, kBubbleFont, kInk,
                   false);
          break;
        }
        case Say::Sfx: {
          tr::IntRect r = BoxFor(wd, kSfxFont);
          AddWords(w, panel, wn, {r.x - r.w / 2, r.y, r.w, r.h}, wd.text, kSfxFont, kSfxInk, true);
          break;
        }
        case Say::Sign:
          break;
      }
    }
  }
  return comic;
}
}  // namespace

void BuildCutsceneScene(tr::World& w) {
  AddCamera(w);
  tr::SceneObject& canvas = AddCanvas(w);
  // The dark page behind the panels belongs to no comic, so it is never counted as a panel.
  tr::SceneObject& page = AddUi(w, canvas, "Page", {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
  page.AddComponent<tr::UiImage>().sprite = SpriteFor("story_page");

  tr::SceneObject& director = w.CreateObject("CutsceneMaster");
  auto& cm = director.AddComponent<CutsceneMaster>();
  cm.sndComic = SoundFor("comic");
  for (const ComicDef& def : {LateForTheShow(), TheBeam(), TheRival(), Showdown()}) {
    tr::SceneObject& comic = BuildComic(w, canvas, def);
    cm.allCutscenes.push_back(comic.RefTo());
  }
}

}  // namespace scenes
