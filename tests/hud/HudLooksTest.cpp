// The HUD's display helpers: plates fitted behind text, palette colours for a recoloured text,
// and the two looks of the game-over OK button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hud/OfferButtonLook.h"
#include "hud/PaletteTint.h"
#include "hud/TextBacking.h"
#include "platform/draw/PixelFont.h"
#include "support/TestWorld.h"

namespace {

// A sprite with nothing but a name: the tests tell one picture from another by comparing names.
tr::SpriteRef Pic(const std::string& name) {
  auto s = std::make_shared<tr::Sprite>();
  s->name = name;
  return s;
}

// The rect goes on before anything else, so a builder can fetch it straight away with
// GetComponent, as the Line below does to set its anchors.
tr::SceneObject& Ui(tr::World& w, const char* name, tr::SceneObject* parent) {
  tr::SceneObject& o = w.CreateObject(name, parent);
  o.AddComponent<tr::UiRect>();
  return o;
}

// The line hangs from the top left corner with its pivot at its own left edge, so 28 is where the
// letters begin whatever their length. That gives the plate a fixed left edge to be checked
// against while its width changes.
TEST(TextBacking, FitsTheTextAndShowsOnlyWithIt) {
  trtest::TestWorld tw("Scene_test", [](tr::World& w) {
    tr::SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<tr::Canvas>();
    tr::SceneObject& plate = Ui(w, "Plate", &canvas);
    plate.AddComponent<tr::UiImage>();
    tr::SceneObject& line = Ui(w, "Line", &canvas);
    auto* r = line.GetComponent<tr::UiRect>();
    r->SetAnchors({0, 1});
    r->pivot = {0, 1};
    r->anchoredPosition = {28, -28};
    r->sizeDelta = {700, 40};
    auto& t = line.AddComponent<tr::UiText>();
    t.fontPixel = 5;
    t.align = tr::draw::Align::Left;
    auto& b = plate.AddComponent<TextBacking>();
    b.text = t.RefTo(&t);
    b.padX = 10;
    b.padY = 6;
  });
  tr::World& w = tw.world;
  auto& text = *w.Find("Line")->GetComponent<tr::UiText>();
  tr::SceneObject& plate = *w.Find("Plate");
  const auto& rect = *plate.GetComponent<tr::UiRect>();
  const auto& image = *plate.GetComponent<tr::UiImage>();

  tw.Step(1);
  EXPECT_FALSE(image.Enabled()) << "no words, no plate";

  // The pixel size must equal the line's fontPixel of 5, or the width measured here would not be
  // the width the plate is fitted to.
  tr::draw::TextStyle st;
  st.pixel = 5;
  float width = 0;
  for (const char* s : {"SCORE: <color=#FFD845>10</color>", "SCORE: <color=#FFD845>123456</color>"}) {
    SCOPED_TRACE(s);
    text.text = s;
    tw.Step(1);
    EXPECT_TRUE(image.Enabled());
    // The letters and their shadow, with the padding round them, from the line's left edge.
    const float letters = tr::draw::MeasureText(s, st).x + 5;
    // The 5 added above is one font pixel of shadow; 20 is padX on both sides.
    EXPECT_FLOAT_EQ(rect.sizeDelta.x, letters + 20);
    // The rect's position less half its width is its left edge, which is right for a plate with
    // its pivot in the middle. The edge stays at 18 for both scores, so a longer text widens the
    // plate to the right only.
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x - rect.sizeDelta.x / 2, 28 - 10);
    EXPECT_GT(rect.sizeDelta.x, width) << "a longer score gets a longer plate";
    width = rect.sizeDelta.x;
  }
  // The text keeps its words here, so the plate has to look at whether the line is active and not
  // just at whether it is empty.
  text.Obj().SetActive(false);
  tw.Step(1);
  EXPECT_FALSE(image.Enabled()) << "the plate goes with its line";
}

// The banner's own text is the source whose colour is driven, and the child Words shows the tinted
// copy. Keeping them apart lets the driven colour stay exact while the player sees a palette
// colour.
TEST(PaletteTint, ShowsEachPureHueInTheNearestPaletteColour) {
  const tr::Color red{222 / 255.0f, 52 / 255.0f, 52 / 255.0f, 1}, yellow{1, 222 / 255.0f, 70 / 255.0f, 1},
      lime{150 / 255.0f, 220 / 255.0f, 70 / 255.0f, 1}, blue{50 / 255.0f, 110 / 255.0f, 220 / 255.0f, 1},
      magenta{220 / 255.0f, 60 / 255.0f, 160 / 255.0f, 1};
  const std::vector<tr::Color> palette = {red, yellow, lime, blue, magenta};
  struct Case {
    tr::Color driven, shown;
  };
  // No driven colour equals its palette entry, so each has to be matched by nearness: pure green
  // has to land on lime, not yellow. The last case halves the alpha, which must come through from
  // the source while red, green and blue come from the palette.
  const Case cases[] = {{{1, 0, 0, 1}, red},     {{1, 235 / 255.0f, 4 / 255.0f, 1}, yellow},
                        {{0, 1, 0, 1}, lime},    {{0, 0, 1, 1}, blue},
                        {{1, 0, 1, 1}, magenta}, {{1, 0, 0, 0.5f}, {red.r, red.g, red.b, 0.5f}}};
  trtest::TestWorld tw("Scene_test", [&](tr::World& w) {
    tr::SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<tr::Canvas>();
    tr::SceneObject& banner = Ui(w, "Banner", &canvas);
    auto& src = banner.AddComponent<tr::UiText>();
    tr::SceneObject& words = Ui(w, "Words", &banner);
    words.AddComponent<tr::UiText>().text = "NEW PERSONAL BEST!";
    auto& tint = words.AddComponent<PaletteTint>();
    tint.source = src.RefTo(&src);
    tint.palette = palette;
  });
  auto& source = *tw.world.Find("Banner")->GetComponent<tr::UiText>();
  const auto& words = *tw.world.Find("Words")->GetComponent<tr::UiText>();
  for (const Case& c : cases) {
    source.color = c.driven;
    tw.Step(1);
    EXPECT_EQ(words.color, c.shown) << c.driven.r << "," << c.driven.g << "," << c.driven.b;
    EXPECT_EQ(source.color, c.driven) << "the driven colour is left as the rules set it";
  }
  // With an empty palette there is nothing to choose from, and the colour comes back unchanged.
  EXPECT_EQ(PaletteTint::Nearest({}, {0.1f, 0.2f, 0.3f, 1}), (tr::Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST(OfferButtonLook, QuietOnTheOfferBoldOnTheStatistics) {
  trtest::TestWorld tw("Scene_test", [](tr::World& w) {
    tr::SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<tr::Canvas>();
    tr::SceneObject& offer = Ui(w, "Offer", &canvas);
    offer.SetActive(false);
    tr::SceneObject& ok = Ui(w, "ButtonOk", &canvas);
    ok.AddComponent<tr::UiImage>();
    tr::SceneObject& label = Ui(w, "Label", &ok);
    auto& look = ok.AddComponent<OfferButtonLook>();
    look.offer = offer.RefTo();
    look.quietLabel = label.RefTo();
    look.boldSprite = Pic("bold");
    look.quietSprite = Pic("quiet");
    look.quietTint = {0, 0, 0, 0.5f};
    look.boldSize = {200, 90};
    look.quietSize = {280, 56};
  });
  tr::SceneObject& ok = *tw.world.Find("ButtonOk");
  // The offer is built inactive, so it is reached through the look's own reference; a search by
  // name serves elsewhere as the test for being shown.
  tr::SceneObject& offer = *ok.GetComponent<OfferButtonLook>()->offer;
  tr::SceneObject& label = *ok.FindChild("Label");
  // The second true matters: the look has to return to quiet after it has been bold, so it must
  // follow the offer from frame to frame and not settle once.
  for (bool offered : {true, false, true}) {
    SCOPED_TRACE(offered);
    offer.SetActive(offered);
    tw.Step(1);
    EXPECT_EQ(ok.GetComponent<tr::UiImage>()->sprite->name, offered ? "quiet" : "bold");
    EXPECT_EQ(ok.GetComponent<tr::UiRect>()->sizeDelta.x, offered ? 280 : 200);
    EXPECT_EQ(label.ActiveSelf(), offered);
  }
}

}  // namespace
