// "Scene_cutscene": the four comics of the story, one page each, panel by panel.
//
// The scripts are content/comics/ and every panel's picture is painted by the art
// (art/Comics.h) into one sprite. The panel is then one UiImage, which is what the cutscene master
// counts as a panel; the words are UiTexts on child objects.
#include <memory>
#include <string>
#include <vector>

#include "art/Comics.h"
#include "game/CutsceneMaster.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {
using tr::art::Comic;
using tr::art::ComicWords;
using tr::art::kBoxPad;
using tr::art::Say;

// The art sizes the words' boxes by the same pixel the page is laid out in.
static_assert(tr::art::kComicArtScale == kCanvasPerArtPixel);
constexpr int kPageW = 320;  // art pixels
constexpr int kPageH = 180;
constexpr int kGutter = 4;
constexpr int kRows = 2;
constexpr tr::Color kInk{0.08f, 0.06f, 0.11f, 1};
constexpr tr::Color kSfxInk{1.0f, 0.87f, 0.27f, 1};
constexpr tr::Color kHintInk{0.45f, 0.42f, 0.62f, 1};

tr::SpriteRef PanelSprite(const tr::art::ComicPanel& p, int w, int h, const std::string& name, bool last) {
  auto s = std::make_shared<tr::Sprite>();
  s->name = name;
  s->image = tr::art::PaintPanel(p, w, h, last);
  return s;
}

// ---------------------------------------------------------------- scene objects

// A UI child placed by its top-left corner, in art pixels from the parent's top-left.
tr::SceneObject& AddArtUi(tr::World& w, tr::SceneObject& parent, const std::string& name, tr::IntRect r) {
  return AddUi(w, parent, name, {0, 1},
               {static_cast<float>(r.x * kCanvasPerArtPixel), static_cast<float>(-r.y * kCanvasPerArtPixel)},
               {static_cast<float>(r.w * kCanvasPerArtPixel), static_cast<float>(r.h * kCanvasPerArtPixel)}, {0, 1});
}

tr::UiText& AddWords(tr::World& w, tr::SceneObject& panel, const std::string& name, tr::IntRect r, const std::string& text,
                     float font, tr::Color colour, bool shadow) {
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

tr::SceneObject& BuildComic(tr::World& w, tr::SceneObject& canvas, const Comic& def) {
  tr::SceneObject& comic = AddUi(w, canvas, def.name, {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
  const std::vector<tr::IntRect> slots = Slots(def.perRow);
  for (size_t i = 0; i < def.panels.size() && i < slots.size(); ++i) {
    const tr::art::ComicPanel& p = def.panels[i];
    const tr::IntRect slot = slots[i];
    const std::string name = def.name + "_Panel" + std::to_string(i + 1);
    tr::SceneObject& panel = AddArtUi(w, comic, name, slot);
    const bool last = i + 1 == def.panels.size() || i + 1 == slots.size();
    panel.AddComponent<tr::UiImage>().sprite = PanelSprite(p, slot.w, slot.h, name, last);
    // Once a panel shows, the empty slot after it says a tap fills it; that panel then covers it.
    // The last panel carries its own prompt for the tap that ends the comic.
    if (i >= 1 && !last) {
      const tr::IntRect next = slots[i + 1];
      AddWords(w, panel, name + "_Hint", {next.x - slot.x, next.y - slot.y, next.w, next.h}, tr::art::kTapText,
               tr::art::kHintFont, kHintInk, false);
    } else if (last) {
      const tr::IntRect r = tr::art::LastTapBox(slot.w, slot.h);
      AddWords(w, panel, name + "_Hint", {r.x + kBoxPad, r.y + kBoxPad, r.w - 2 * kBoxPad, r.h - 2 * kBoxPad}, tr::art::kTapText,
               tr::art::kHintFont, kSfxInk, true);
    }
    int n = 0;
    for (const ComicWords& wd : p.words) {
      const std::string wn = name + "_Words" + std::to_string(++n);
      switch (wd.kind) {
        case Say::Caption: {
          tr::IntRect r = tr::art::BoxFor(wd, tr::art::kCaptionFont);
          AddWords(w, panel, wn, {r.x + kBoxPad, r.y + kBoxPad, r.w - 2 * kBoxPad, r.h - 2 * kBoxPad}, wd.text,
                   tr::art::kCaptionFont, kInk, false);
          break;
        }
        case Say::Bubble: {
          tr::IntRect r = tr::art::BoxFor(wd, tr::art::kBubbleFont);
          AddWords(w, panel, wn, {r.x + kBoxPad, r.y + kBoxPad, r.w - 2 * kBoxPad, r.h - 2 * kBoxPad}, wd.text,
                   tr::art::kBubbleFont, kInk, false);
          break;
        }
        case Say::Sfx: {
          tr::IntRect r = tr::art::BoxFor(wd, tr::art::kSfxFont);
          AddWords(w, panel, wn, {r.x - r.w / 2, r.y, r.w, r.h}, wd.text, tr::art::kSfxFont, kSfxInk, true);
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
  for (const Comic& def : tr::art::Comics()) {
    tr::SceneObject& comic = BuildComic(w, canvas, def);
    cm.allCutscenes.push_back(comic.RefTo());
  }
}

}  // namespace scenes
