// The title's loading screen and menu pages, laid out on the 1280x720 canvas at four canvas units
// per art pixel (the logo at eight): page 0 the main menu, 1 the leaderboard, 2 the options, 3 the
// info pages, 4 the secret code. The leaderboard's lists and the info pages sit on canvases of
// their own inside their page, so a pinch zooms them and not the buttons around them.
#include <functional>
#include <string>
#include <vector>

#include "game/CanvasZoom.h"
#include "hud/UiImageAnimator.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"
#include "scenes/Tapball.h"
#include "scenes/TitleParts.h"
#include "title/HighscoreText.h"
#include "title/MenuBlock.h"
#include "title/MenuKeys.h"
#include "title/OptionsPanel.h"
#include "title/ScoreList.h"
#include "title/Title.h"

namespace scenes {

namespace {

constexpr float kLogoPx = 8;
// Tamu stands on the title's street as he does in the run: at the run's pixel size, his feet 7 art
// pixels below the street's top edge (the bottom row of his picture one further), with his shadow.
constexpr float kStreetTop = 140;  // art pixels from the top of the 180-pixel view
constexpr float kFeetBelowStreetTop = 7;
constexpr float kHeroX = -470;
constexpr float kHeroArtW = 26, kHeroArtH = 39, kHeroPivotX = 12;
constexpr float kShadowArtW = 22, kShadowAboveFeet = 4;
constexpr float kShadowBehind = 1.5f;
// The leaderboard's plate (in the panel) and its rows, in the rows' canvas units (kScoresScale
// screen units each).
constexpr tr::Vec2 kScoresAreaAt{-40, -42};
constexpr tr::Vec2 kScoresArea{840, 396};
constexpr float kScoresScale = 2;
constexpr float kRowPitch = 22;
constexpr float kRowFont = 2;
constexpr float kRowsTop = 6;  // from the plate's top to rank 1's row
constexpr float kRowsX = -35;  // the rows' middle, left of the plate's: room at their right end
constexpr float kRowW = 340;
constexpr float kWatchW = 60;                 // a row's watch button, beyond its right end
constexpr float kViewTop = 1.25f;             // world units from the camera to the top of the view
constexpr float kCreditsStart = -1000;        // below the screen
constexpr tr::Vec2 kTapballAt{1.4f, -0.62f};  // world units: over the street, right of the hero
constexpr float kTapballScale = 0.5f;

const tr::Color kWhite{1, 1, 1, 1};
const tr::Color kGold{1.0f, 0.86f, 0.27f, 1};
const tr::Color kSoft{0.8f, 0.82f, 0.95f, 1};
const tr::Color kRed{1.0f, 0.42f, 0.4f, 1};
const tr::Color kGlass{16 / 255.0f, 12 / 255.0f, 36 / 255.0f, 200 / 255.0f};  // the palette's panel glass
const tr::Color kScoresPlate{10 / 255.0f, 8 / 255.0f, 24 / 255.0f, 235 / 255.0f};

using TitleRef = tr::Ref<Title>;

tr::UiImage& Img(tr::SceneObject& o, const std::string& sprite) {
  auto& i = o.AddComponent<tr::UiImage>();
  i.sprite = SpriteFor(sprite);
  return i;
}

tr::UiText& Txt(tr::World& w, tr::SceneObject& parent, const std::string& name, tr::Vec2 pos, float fontPixel,
                const std::string& text, tr::Color colour = kWhite, float width = 1200) {
  tr::SceneObject& o = AddUi(w, parent, name, {0.5f, 0.5f}, pos, {width, fontPixel * 12});
  auto& t = o.AddComponent<tr::UiText>();
  t.fontPixel = fontPixel;
  t.color = colour;
  t.text = text;
  return t;
}

// A picture at its own size, in art pixels times `px`.
tr::SceneObject& Pic(tr::World& w, tr::SceneObject& parent, const std::string& name, const std::string& sprite, tr::Vec2 pos,
                     float px = kCanvasPerArtPixel) {
  const tr::SpriteRef s = SpriteFor(sprite);
  tr::SceneObject& o =
      AddUi(w, parent, name, {0.5f, 0.5f}, pos, {static_cast<float>(s->image.w) * px, static_cast<float>(s->image.h) * px});
  o.AddComponent<tr::UiImage>().sprite = s;
  return o;
}

struct Size {
  const char* art;
  float w, h, font;
};
constexpr Size kWide{"wide", 80, 16, 5};
constexpr Size kSmall{"small", 56, 14, 4};
constexpr Size kBig{"big", 90, 24, 8};
constexpr Size kTab{"tab", 70, 14, 4};
constexpr Size kSquare{"square", 22, 16, 5};

// A push button named after its operation, with its label over the face (above the lip).
tr::UiButton& Button(tr::World& w, tr::SceneObject& parent, const char* name, const char* look, const Size& size, tr::Vec2 pos,
                     const std::string& label, std::function<void()> onClick) {
  tr::SceneObject& o = AddUi(w, parent, name, {0.5f, 0.5f}, pos, {size.w * kCanvasPerArtPixel, size.h * kCanvasPerArtPixel});
  Img(o, std::string("title_button_") + look + "_" + size.art);
  auto& b = o.AddComponent<tr::UiButton>();
  b.onClick = std::move(onClick);
  if (!label.empty()) {
    tr::SceneObject& l = AddUi(w, o, "Label", {0.5f, 0.5f}, {0, kCanvasPerArtPixel},
                               {size.w * kCanvasPerArtPixel, (size.h - 2) * kCanvasPerArtPixel});
    auto& t = l.AddComponent<tr::UiText>();
    t.fontPixel = size.font;
    t.color = kWhite;
    t.text = label;
  }
  return b;
}

std::function<void()> Call(const TitleRef& t, void (Title::*op)()) {
  return [t, op] {
    if (t) (t.get()->*op)();
  };
}
template <class Arg>
std::function<void()> Call(const TitleRef& t, void (Title::*op)(Arg), Arg arg) {
  return [t, op, arg] {
    if (t) (t.get()->*op)(arg);
  };
}

// A page: a full-screen holder with a glass panel that slides in, its headline and a way back.
tr::SceneObject& Page(tr::World& w, tr::SceneObject& parent, const char* name, const TitleRef& t, const char* headline,
                      tr::SceneObject*& panel) {
  tr::SceneObject& page = AddUi(w, parent, name, {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
  tr::SceneObject& p = AddUi(w, page, "Panel", {0.5f, 0.5f}, {0, 0}, {270 * kCanvasPerArtPixel, 160 * kCanvasPerArtPixel});
  Img(p, "title_glass_page");
  p.AddComponent<MenuBlock>();
  Txt(w, p, "Headline", {0, 272}, 8, headline, kGold);
  Button(w, p, "ButtonMenu0", "grey", kSmall, {-410, -272}, "BACK", Call(t, &Title::ShowPage, Title::Page::kMain));
  panel = &p;
  return page;
}

// A canvas of its own inside a page, zoomed about the page's middle by a pinch or Ctrl + wheel.
tr::SceneObject& ZoomCanvas(tr::World& w, tr::SceneObject& parent, const char* name) {
  tr::SceneObject& o = w.CreateObject(name, &parent);
  // Spread over its parent, so that what is on it slides in with the page's panel.
  auto& r = o.AddComponent<tr::UiRect>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  auto& cv = o.AddComponent<tr::Canvas>();
  auto& z = o.AddComponent<CanvasZoom>();
  z.canvas = cv.RefTo(&cv);
  return o;
}

// The street at dusk in the world, under every canvas (so a world toy such as the tap ball can
// play on it), at the run's pixel size.
void AddStreet(tr::World& w) {
  struct Piece {
    const char* name;
    float top;  // art pixels from the top of the 180-pixel view
    float w;
    int layer;
  };
  for (Piece p : {Piece{"title_sky", 0, 320, layer::kSky}, Piece{"title_far", 46, 320, layer::kFarSkyline},
                  Piece{"title_mid", 50, 320, layer::kMidSkyline}, Piece{"bg_near", 83, 320, layer::kNearSkyline},
                  Piece{"street", 140, 320, layer::kStreet}}) {
    tr::SceneObject& o = w.CreateObject(p.name);
    o.localPosition = {-p.w / 2 / tr::kPixelsPerUnit, kViewTop - p.top / tr::kPixelsPerUnit, 0};
    auto& r = o.AddComponent<tr::SpriteRenderer>();
    r.sprite = SpriteWithPivot(p.name, 0, 0);
    r.sortingOrder = p.layer;
  }
}

tr::SceneObject& AddHero(tr::World& w, tr::SceneObject& parent, const char* name, float x, bool running) {
  const float feetY = (180 - kStreetTop - kFeetBelowStreetTop) * kCanvasPerArtPixel;
  const float pivotX = x + (kHeroPivotX - kHeroArtW / 2) * kCanvasPerArtPixel;
  tr::SceneObject& hero = AddUi(w, parent, name, {0.5f, 0}, {x, feetY - kCanvasPerArtPixel},
                                {kHeroArtW * kCanvasPerArtPixel, kHeroArtH * kCanvasPerArtPixel}, {0.5f, 0});
  Img(hero, "tamu_run_0");
  // His shadow lies on the street in the world, under every canvas, and comes and goes with him.
  tr::SceneObject& shadow = w.CreateObject(std::string(name) + "Shadow", &hero);
  const float toWorld = kCanvasPerArtPixel * tr::kPixelsPerUnit;
  shadow.localPosition = {(pivotX - kShadowBehind * kCanvasPerArtPixel) / toWorld,
                          (feetY + kShadowAboveFeet * kCanvasPerArtPixel - tr::kCanvasHeight / 2) / toWorld, 0};
  auto& sr = shadow.AddComponent<tr::SpriteRenderer>();
  sr.sprite = SpriteWithPivot("shadow", kShadowArtW / 2, 0);
  sr.sortingOrder = layer::kShadow;
  if (running) {
    auto& anim = hero.AddComponent<UiImageAnimator>();
    anim.states = {AnimFor("Anim_tamu_run")};
    anim.Play("Anim_tamu_run");
  }
  return hero;
}

void AddLoading(tr::World& w, tr::SceneObject& canvas, Title& t) {
  tr::SceneObject& loading = AddUi(w, canvas, "CanvasLoading", {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
  t.canvasLoading = loading.RefTo();
  tr::SceneObject& hero = AddHero(w, loading, "RunningTamu", 0, true);
  auto* heroImg = hero.GetComponent<tr::UiImage>();
  t.runningTamu = heroImg->RefTo(heroImg);
  auto& text = Txt(w, loading, "LoadingString", {0, 120}, 8, "LOADING");
  text.align = tr::draw::Align::Left;
  text.Obj().GetComponent<tr::UiRect>()->sizeDelta.x = 7 * 6 * 8 + 3 * 6 * 8;  // room for three dots
  t.loadingString = text.RefTo(&text);
  // The update request on its glass: one object, the glass drawn first.
  tr::SceneObject& request =
      AddUi(w, loading, "OldversionString", {0.5f, 0.5f}, {0, 110}, {260 * kCanvasPerArtPixel, 86 * kCanvasPerArtPixel});
  Img(request, "title_glass_request");
  auto& old = request.AddComponent<tr::UiText>();
  old.fontPixel = 5;
  old.color = kWhite;
  old.text = "A NEW TAMU RUN IS OUT!\n\nPLEASE UPDATE THE APP TO PLAY ON\nAND TO SEE THE LEADERBOARD.\n\nTAP TO GET IT";
  request.SetActive(false);
  t.oldversionString = old.RefTo(&old);
  // The toy for waiting plays over the street right of the running hero and goes with him: the
  // update request shows nothing else.
  tr::SceneObject& corner = w.CreateObject("TapballCorner", &hero);
  corner.localPosition = {kTapballAt.x, kTapballAt.y, 0};
  corner.localScale = {kTapballScale, kTapballScale, 1};
  AddTapball(w, corner);
}

void AddMainPage(tr::World& w, tr::SceneObject& normal, Title& t, const TitleRef& tr_) {
  tr::SceneObject& page = AddUi(w, normal, "PageMain", {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
  t.Menu(Title::Page::kMain) = page.RefTo();
  AddHero(w, page, "Tamu", kHeroX, false);
  tr::SceneObject& logo = Pic(w, page, "Logo", "title_logo", {0, 250}, kLogoPx);
  auto* logoImg = logo.GetComponent<tr::UiImage>();
  t.logo = logoImg->RefTo(logoImg);
  auto& best = Txt(w, page, "TextPersonalBest", {0, 150}, 5, "");
  t.textPersonalBest = best.RefTo(&best);

  // The panel slides to its holder's place. Its buttons stand a thumb's touch area apart.
  tr::SceneObject& holder =
      AddUi(w, page, "PanelPlace", {0.5f, 0.5f}, {0, -84}, {124 * kCanvasPerArtPixel, 80 * kCanvasPerArtPixel});
  tr::SceneObject& panel = AddUi(w, holder, "Panel", {0.5f, 0.5f}, {0, 0}, {124 * kCanvasPerArtPixel, 80 * kCanvasPerArtPixel});
  Img(panel, "title_glass_main");
  panel.AddComponent<MenuBlock>();
  Button(w, panel, "ButtonGo", "green", kBig, {0, 90}, "GO!", Call(tr_, &Title::ButtonGo));
  Button(w, panel, "ButtonMinigames", "orange", kSmall, {-124, -20}, "MINIGAME", Call(tr_, &Title::ButtonMinigames));
  Button(w, panel, "ButtonMenu1", "blue", kSmall, {124, -20}, "SCORES", Call(tr_, &Title::ShowPage, Title::Page::kLeaderboard));
  Button(w, panel, "ButtonMenu2", "blue", kSmall, {-124, -124}, "OPTIONS", Call(tr_, &Title::ShowPage, Title::Page::kOptions));
  Button(w, panel, "ButtonMenu3", "blue", kSmall, {124, -124}, "HOW TO", Call(tr_, &Title::ShowPage, Title::Page::kHowTo));
  auto& secret =
      Button(w, page, "ButtonMenu4", "gold", kWide, {0, -314}, "SECRET CODE", Call(tr_, &Title::ShowPage, Title::Page::kSecret));
  auto* secretLabel = secret.Obj().GetComponentInChildren<tr::UiText>();
  secretLabel->color = {0.5f, 0.3f, 0.1f, 1};
  secretLabel->fontPixel = 4;  // eleven letters: the wide button's own size would not fit them
  t.buttonSecret = secret.Obj().RefTo();

  // The credits roll up from below the screen while the menus stand idle.
  // They sit on a band of the panels' dark glass, so they read over the menus they pass.
  tr::SceneObject& credits = AddUi(w, page, "Credits", {0.5f, 0.5f}, {0, kCreditsStart}, {tr::kCanvasWidth, 1040});
  credits.AddComponent<tr::UiImage>().color = kGlass;
  const char* const kLines[] = {
      "TAMU RUN",
      "",
      "A STREET, A HERO, A SHOW TO MAKE",
      "",
      "GAME, CODE AND RULES",
      "THE TAMU RUN TEAM",
      "",
      "PIXELS, COMICS AND LETTERS",
      "DRAWN BY HAND, ONE GRID AT A TIME",
      "",
      "SOUNDS AND TUNES",
      "OUR OWN LITTLE SYNTHESIZER",
      "",
      "GRANNIES, CARS AND NINJAS",
      "NO GRANNY WAS HURT",
      "",
      "THANK YOU FOR PLAYING!",
  };
  float y = 460;
  for (const char* line : kLines) {
    const bool head = line == kLines[0];
    Txt(w, credits, "CreditLine", {0, y}, head ? 8 : 5, line, head ? kGold : kSoft);
    y -= head ? 80 : 52;
  }
  auto* creditsRect = credits.GetComponent<tr::UiRect>();
  t.credits = creditsRect->RefTo(creditsRect);
}

void AddLeaderboard(tr::World& w, tr::SceneObject& normal, Title& t, const TitleRef& tr_) {
  tr::SceneObject* panel = nullptr;
  tr::SceneObject& page = Page(w, normal, "PageLeaderboard", tr_, "LEADERBOARD", panel);
  t.Menu(Title::Page::kLeaderboard) = page.RefTo();
  auto& all =
      Button(w, *panel, "ButtonSwitchScores1", "blue", kTab, {-150, 196}, "ALL TIME", Call(tr_, &Title::ButtonSwitchScores, 1));
  auto& week =
      Button(w, *panel, "ButtonSwitchScores0", "red", kTab, {150, 196}, "THIS WEEK", Call(tr_, &Title::ButtonSwitchScores, 0));
  t.buttonAlltime = all.RefTo(&all);
  t.buttonWeekly = week.RefTo(&week);
  // The chosen tab also carries a bar under it, so the choice reads without telling its colours apart.
  for (tr::UiButton* tab : {&all, &week}) {
    tr::SceneObject& bar = AddUi(w, tab->Obj(), Title::kTabChosenMark, {0.5f, 0}, {0, -3 * kCanvasPerArtPixel},
                                 {(kTab.w - 12) * kCanvasPerArtPixel, 2 * kCanvasPerArtPixel});
    Img(bar, "white").color = kGold;
    bar.SetActive(tab == &all);  // the all-time list is the one shown first
  }
  t.buttonBlue = SpriteFor("title_button_blue_tab");
  t.buttonRed = SpriteFor("title_button_red_tab");
  auto& up = Button(w, *panel, "ButtonScrollUp", "grey", kSquare, {470, 60}, "", {});
  Pic(w, up.Obj(), "Arrow", "title_arrow_up", {0, kCanvasPerArtPixel});
  auto& down = Button(w, *panel, "ButtonScrollDown", "grey", kSquare, {470, -140}, "", {});
  Pic(w, down.Obj(), "Arrow", "title_arrow_down", {0, kCanvasPerArtPixel});
  // Nothing to switch or scroll until the lists are in.
  for (tr::SceneObject* c : {&all.Obj(), &week.Obj(), &up.Obj(), &down.Obj()}) {
    c->SetActive(false);
    t.scoresControls.push_back(c->RefTo());
  }

  // The lists sit on a dark plate between the tabs and the bottom row, so the ranks read over any
  // shop sign; zoomed, they stay on it.
  tr::SceneObject& area = AddUi(w, *panel, "ScoresArea", {0.5f, 0.5f}, kScoresAreaAt, kScoresArea);
  Img(area, "white").color = kScoresPlate;
  tr::SceneObject& zoom = ZoomCanvas(w, area, "ScoresCanvas");
  // The rows' own units are twice the screen's, so the rows' shrinking with distance spreads over
  // the whole plate: rank 1 at the top at full size, four more rows below still at half or more.
  zoom.GetComponent<tr::Canvas>()->scaleFactor = kScoresScale;
  tr::SceneObject& ref = AddUi(w, zoom, "ScoreRefPos", {0.5f, 1}, {kRowsX, -kRowsTop - kRowPitch / 2}, {10, 10});
  t.scoreRefPos = ref.RefTo();
  auto list = [&](const char* parentName, const char* name, tr::Ref<tr::SceneObject>& parentSlot,
                  tr::Ref<tr::SceneObject>& slot) {
    tr::SceneObject& p = AddUi(w, zoom, parentName, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& pr = *p.GetComponent<tr::UiRect>();
    pr.anchorMin = {0, 0};
    pr.anchorMax = {1, 1};
    tr::SceneObject& rows = AddUi(w, p, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& rr = *rows.GetComponent<tr::UiRect>();
    rr.anchorMin = {0, 0};
    rr.anchorMax = {1, 1};
    auto& sl = rows.AddComponent<ScoreList>();
    sl.rowPitch = kRowPitch;
    sl.top = kRowsTop;
    sl.rowsX = kRowsX;
    sl.buttonUp = up.RefTo(&up);
    sl.buttonDown = down.RefTo(&down);
    parentSlot = p.RefTo();
    slot = rows.RefTo();
  };
  list("ScoresAlltimeParent", "ScoresAlltime", t.scoresAlltimeParent, t.scoresAlltime);
  list("ScoresWeeklyParent", "ScoresWeekly", t.scoresWeeklyParent, t.scoresWeekly);
  t.scoresWeeklyParent->SetActive(false);

  // What stands in for the lists, on the plate at the screen's own scale.
  tr::SceneObject& spinner = Pic(w, area, "LoadingIcon", "title_spinner_0", {0, 0});
  auto& spin = spinner.AddComponent<UiImageAnimator>();
  spin.states = {AnimFor("Anim_title_spinner")};
  spin.Play("Anim_title_spinner");
  t.loadingIcon = spinner.RefTo();
  auto& prompt = Txt(w, area, "TextUpdatePrompt", {0, 0}, 5, "UPDATE THE APP TO SEE THE LEADERBOARD", kGold, kScoresArea.x - 60);
  prompt.wrap = true;
  prompt.Obj().GetComponent<tr::UiRect>()->sizeDelta.y = 140;
  prompt.Obj().SetActive(false);
  t.textUpdatePrompt = prompt.Obj().RefTo();
  auto& status = Txt(w, area, "TextScoresStatus", {0, 0}, 4, "", kRed, kScoresArea.x - 40);
  status.Obj().GetComponent<tr::UiRect>()->sizeDelta.y = 120;
  status.Obj().SetActive(false);
  t.textScoresStatus = status.RefTo(&status);
  auto& watching = Txt(w, *panel, "TextWatchStatus", {0, -214}, 3, "", kGold);
  watching.Obj().GetComponent<tr::UiRect>()->sizeDelta.y = 80;
  watching.Obj().SetActive(false);
  t.textWatchStatus = watching.RefTo(&watching);

  // The row template: created shrunk to nothing, its own behaviour sizes it from the next frame.
  // Its text is centred left of the plate's middle, leaving the right end of the row free.
  auto tmpl = std::make_shared<tr::Template>();
  tmpl->name = "Highscore";
  tmpl->build = [](tr::SceneObject& root) {
    auto& r = root.AddComponent<tr::UiRect>();
    r.sizeDelta = {kRowW, kRowPitch};
    auto& txt = root.AddComponent<tr::UiText>();
    txt.fontPixel = kRowFont;
    txt.color = kWhite;
    root.AddComponent<HighscoreText>();
    root.localScale = {0, 0, 1};
    // The best rows' runs can be watched: the title shows this for them and binds its click.
    // It takes the free right end of the row, past the plate's middle.
    tr::SceneObject& watch =
        AddUi(root.GetWorld(), root, "ButtonWatch", {1, 0.5f}, {kWatchW + 4, 0}, {kWatchW, kRowPitch}, {1, 0.5f});
    auto& label = watch.AddComponent<tr::UiText>();
    label.fontPixel = kRowFont;
    label.color = kGold;
    label.text = "WATCH";
    watch.AddComponent<tr::UiButton>();
    watch.SetActive(false);
  };
  t.prefabHighscore = tmpl;
  t.highscoreColours = {{0.45f, 0.85f, 0.95f, 1}, {0.98f, 0.6f, 0.72f, 1}, {0.62f, 0.88f, 0.4f, 1}};
}

// Two columns: the sounds and music with their volumes on the left, the comfort settings on the
// right, the reset of the personal best below both.
void AddOptions(tr::World& w, tr::SceneObject& normal, Title& t, const TitleRef& tr_) {
  tr::SceneObject* panel = nullptr;
  tr::SceneObject& page = Page(w, normal, "PageOptions", tr_, "OPTIONS", panel);
  t.Menu(Title::Page::kOptions) = page.RefTo();
  auto& op = page.AddComponent<OptionsPanel>();
  const tr::Ref<OptionsPanel> opRef = op.RefTo(&op);
  auto call = [opRef](void (OptionsPanel::*f)()) {
    return std::function<void()>([opRef, f] {
      if (opRef) (opRef.get()->*f)();
    });
  };
  auto label = [&](const char* text, tr::Vec2 at) {
    auto& l = Txt(w, *panel, std::string(text) + "Label", at, 5, text, kWhite, 360);
    l.align = tr::draw::Align::Left;
    l.Obj().GetComponent<tr::UiRect>()->pivot = {0, 0.5f};
  };
  // A switch's whole row, from its label's left to the tick, toggles it: the tick alone is too
  // small a target for a thumb.
  constexpr float kTick = 12 * kCanvasPerArtPixel;
  auto tick = [&](const char* name, float left, tr::Vec2 at, std::function<void()> onClick) -> tr::UiImage& {
    const float right = at.x + kTick / 2;
    tr::SceneObject& row = AddUi(w, *panel, name, {0.5f, 0.5f}, {(left + right) / 2, at.y}, {right - left, kTick});
    row.AddComponent<tr::UiButton>().onClick = std::move(onClick);
    tr::SceneObject& o = AddUi(w, row, "Tick", {0.5f, 0.5f}, {(right - left - kTick) / 2, 0}, {kTick, kTick});
    return Img(o, "title_tick_on");
  };
  auto volume = [&](const char* what, float y, void (OptionsPanel::*f)(int), tr::Ref<tr::UiText>& text) {
    const std::string n(what);
    Button(w, *panel, ("Button" + n + "Quieter").c_str(), "grey", kSquare, {-300, y}, "-", [opRef, f] {
      if (opRef) (opRef.get()->*f)(-1);
    });
    auto& v = Txt(w, *panel, "Text" + n + "Volume", {-180, y}, 5, "", kGold, 160);
    text = v.RefTo(&v);
    Button(w, *panel, ("Button" + n + "Louder").c_str(), "grey", kSquare, {-60, y}, "+", [opRef, f] {
      if (opRef) (opRef.get()->*f)(1);
    });
  };

  // Rows a thumb's touch area apart.
  constexpr float kLeftX = -500, kTickLeft = -60, kRightX = 30, kTickRight = 484;
  constexpr float kRow1 = 196, kRow2 = 92, kRow3 = -12, kRow4 = -116;
  Pic(w, *panel, "soundIcon", "title_sound", {kLeftX + 24, kRow1});
  label("SOUNDS", {kLeftX + 70, kRow1});
  auto& ts = tick("ButtonOptionsSounds", kLeftX, {kTickLeft, kRow1}, Call(tr_, &Title::ButtonOptionsSounds));
  t.optionsTickSounds = ts.RefTo(&ts);
  volume("Sound", kRow2, &OptionsPanel::ButtonSoundVolume, op.textSoundVolume);
  Pic(w, *panel, "musicIcon", "title_music", {kLeftX + 24, kRow3});
  label("MUSIC", {kLeftX + 70, kRow3});
  auto& tm = tick("ButtonOptionsMusic", kLeftX, {kTickLeft, kRow3}, Call(tr_, &Title::ButtonOptionsMusic));
  t.optionsTickMusic = tm.RefTo(&tm);
  volume("Music", kRow4, &OptionsPanel::ButtonMusicVolume, op.textMusicVolume);
  t.optionsIcons = {SpriteFor("title_tick_off"), SpriteFor("title_tick_on")};

  label("FEWER FLASHES", {kRightX, kRow1});
  auto& tc = tick("ButtonOptionsFewerFlashes", kRightX, {kTickRight, kRow1}, call(&OptionsPanel::ButtonOptionsFewerFlashes));
  op.tickFewerFlashes = tc.RefTo(&tc);
  label("LEFT-HANDED", {kRightX, kRow2});
  auto& tl = tick("ButtonOptionsLeftHanded", kRightX, {kTickRight, kRow2}, call(&OptionsPanel::ButtonOptionsLeftHanded));
  op.tickLeftHanded = tl.RefTo(&tl);
  label("BUTTONS", {kRightX, kRow3});
  auto& size = Button(w, *panel, "ButtonOptionsButtonSize", "blue", kSmall, {kTickRight - 84, kRow3}, "NORMAL",
                      call(&OptionsPanel::ButtonOptionsButtonSize));
  if (auto* l = size.Obj().FindChild("Label"))
    if (auto* lt = l->GetComponent<tr::UiText>()) op.textButtonSize = lt->RefTo(lt);
  label("ASSIST", {kRightX, kRow4});
  auto& assist = Button(w, *panel, "ButtonOptionsAssist", "blue", kSmall, {kTickRight - 84, kRow4}, "OFF",
                        call(&OptionsPanel::ButtonOptionsAssist));
  if (auto* l = assist.Obj().FindChild("Label"))
    if (auto* lt = l->GetComponent<tr::UiText>()) op.textAssist = lt->RefTo(lt);
  Txt(w, *panel, "AssistNote", {kRightX + 216, kRow4 - 50}, 4, "MORE TIME; NOT LISTED", kSoft, 440);
  op.icons = t.optionsIcons;
  op.sndButton = SoundFor("button");

  // The reset beside the way back, its note beside it: the rows above fill the panel.
  auto& reset = Button(w, *panel, "ButtonAskReset", "red", kWide, {-40, -272}, "RESET DATA", Call(tr_, &Title::ButtonAskReset));
  t.optionsButtonReset = reset.RefTo(&reset);
  auto& note = Txt(w, *panel, "ResetNote", {340, -254}, 4, "FORGETS YOUR PERSONAL BEST ON THIS DEVICE", kSoft, 400);
  note.wrap = true;
  note.Obj().GetComponent<tr::UiRect>()->sizeDelta.y = 120;
  auto& version = Txt(w, *panel, "TextVersion", {380, 272}, 4, "", kSoft, 300);
  version.align = tr::draw::Align::Right;
  t.textVersion = version.RefTo(&version);

  // The question before the best goes: over the whole panel, so nothing beneath takes a press;
  // the safe answer first, where the focus starts.
  tr::SceneObject& ask = AddUi(w, *panel, "ResetConfirm", {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
  Img(ask, "white").color = {0.02f, 0.02f, 0.06f, 0.75f};
  ask.AddComponent<tr::UiButton>();  // a blocker: it clicks nothing
  tr::SceneObject& box = AddUi(w, ask, "ResetConfirmPanel", {0.5f, 0.5f}, {0, 0}, {880, 360});
  Img(box, "hud_panel");
  Txt(w, box, "ResetQuestion", {0, 90}, 5, "FORGET YOUR PERSONAL BEST?", kGold, 840);
  Txt(w, box, "ResetWarning", {0, 30}, 4, "IT CANNOT BE UNDONE.", kSoft, 840);
  Button(w, box, "ButtonCancel", "blue", kWide, {-170, -80}, "KEEP IT", Call(tr_, &Title::ButtonCancelReset));
  Button(w, box, "ButtonResetData", "red", kWide, {170, -80}, "FORGET IT", Call(tr_, &Title::ButtonResetData));
  ask.SetActive(false);
  t.resetConfirm = ask.RefTo();
}

struct InfoPage {
  const char* headline;
  const char* text;
  std::vector<const char*> pictures;  // animation states, first frame shown
};

void AddInfo(tr::World& w, tr::SceneObject& normal, Title& t, const TitleRef& tr_) {
  tr::SceneObject* panel = nullptr;
  tr::SceneObject& page = Page(w, normal, "PageInfo", tr_, "HOW TO PLAY", panel);
  t.Menu(Title::Page::kHowTo) = page.RefTo();
  Button(w, *panel, "ButtonInfoNext", "blue", kSmall, {410, -272}, "NEXT >", Call(tr_, &Title::ButtonInfoNext));
  tr::SceneObject& zoom = ZoomCanvas(w, *panel, "InfoCanvas");
  const std::vector<InfoPage> pages = {
      {"JUMP",
       "TAP THE JUMP BUTTON (SPACE OR UP) TO JUMP.\nHOLD IT TO FLOAT A LITTLE LONGER,\nTAP AGAIN IN THE AIR FOR A DOUBLE "
       "JUMP.\nA QUICK TAP IS A SHORT HOP.",
       {"Anim_tamu_jump", "Anim_tamu_fall"}},
      {"STOMP AND COMBO",
       "LAND ON GRANNIES, CARS AND NINJAS TO STOMP\nTHEM. EVERY STOMP BEFORE YOU TOUCH THE\nGROUND DOUBLES THE COMBO: 1, 2, 4, 8 "
       "...\nJUMPING OVER THEM SCORES TOO.",
       {"Anim_granny_walk", "Anim_ninja_idle"}},
      {"ITEMS",
       "DISCS SCORE, GOLD DISCS SCORE MORE.\nA HEART GIVES BACK ONE POINT OF HEALTH.\nHEADPHONES MAKE TAMU GOLDEN "
       "AND\nINVINCIBLE FOR TEN SECONDS.",
       {"Anim_item_disc", "Anim_item_disc2", "Anim_item_hp", "Anim_item_headphones"}},
      {"THE BEAM",
       "FROM LEVEL 3 THE BEAM BUTTON (F OR X)\nFIRES A BEAM THAT BREAKS WHATEVER IT HITS.\nIT CHARGES UP AGAIN BY ITSELF.",
       {"Anim_beam"}},
      {"BOSS AND MINIGAMES",
       "EVERY TENTH LEVEL A BOSS BLOCKS THE STREET:\nONLY THE BEAM CAN BEAT IT. JUMP ITS RED AND\nGOLD BALLS, STAY DOWN UNDER "
       "THE BLUE ONES.\nAFTER EVERY LEVEL A MINIGAME: TAP OR SWIPE!",
       {"Anim_boss_ball_low", "Anim_boss_ball_mid", "Anim_boss_ball_high"}},
  };
  for (size_t i = 0; i < pages.size(); ++i) {
    const InfoPage& p = pages[i];
    tr::SceneObject& o =
        AddUi(w, zoom, "Info" + std::to_string(i + 1), {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
    Txt(w, o, "InfoHeadline", {0, 190}, 5, p.headline, kGold);
    Txt(w, o, "InfoText", {0, -130}, 4, p.text, kWhite).Obj().GetComponent<tr::UiRect>()->sizeDelta.y = 200;
    const float step = 140;
    float x = -step * (static_cast<float>(p.pictures.size()) - 1) / 2;
    for (const char* state : p.pictures) {
      auto anim = AnimFor(state);
      if (anim && !anim->frames.empty()) {
        // Frames of one size play; a figure whose frames differ (a disc turning) shows its
        // largest one still, rather than squeezed into the first one's box.
        tr::SpriteRef s = anim->frames.front();
        bool sameSize = true;
        for (const tr::SpriteRef& f : anim->frames) {
          sameSize = sameSize && f->image.w == s->image.w && f->image.h == s->image.h;
          if (f->image.w * f->image.h > s->image.w * s->image.h) s = f;
        }
        tr::SceneObject& pic =
            AddUi(w, o, state, {0.5f, 0.5f}, {x, 60},
                  {static_cast<float>(s->image.w) * kCanvasPerArtPixel, static_cast<float>(s->image.h) * kCanvasPerArtPixel});
        pic.AddComponent<tr::UiImage>().sprite = s;
        if (sameSize) {
          auto& a = pic.AddComponent<UiImageAnimator>();
          a.states = {anim};
          a.Play(state);
        }
      }
      x += step;
    }
    Txt(w, o, "InfoPageNumber", {0, -235}, 4, std::to_string(i + 1) + " / " + std::to_string(pages.size()), kSoft);
    o.SetActive(i == 0);
    t.allInfos.push_back(o.RefTo());
  }
}

void AddSecret(tr::World& w, tr::SceneObject& normal, Title& t, const TitleRef& tr_) {
  tr::SceneObject* panel = nullptr;
  tr::SceneObject& page = Page(w, normal, "PageSecret", tr_, "YOU WON!", panel);
  t.Menu(Title::Page::kSecret) = page.RefTo();
  Pic(w, *panel, "Trophy", "title_trophy", {0, 170}, kLogoPx);
  Txt(w, *panel, "SecretIntro", {0, 90}, 4, "YOU TOPPED THE LEADERBOARD!\nHERE IS YOUR SECRET CODE:", kWhite)
      .Obj()
      .GetComponent<tr::UiRect>()
      ->sizeDelta.y = 100;
  auto& code = Txt(w, *panel, "SecretText", {0, 10}, 8, "", kGold);
  t.secretText = code.RefTo(&code);
  Button(w, *panel, "ButtonSendCode", "green", kWide, {0, -90}, "SEND CODE", Call(tr_, &Title::ButtonSendCode));
  auto& note = Txt(w, *panel, "ShareNote", {0, -170}, 4,
                   "ON A COMPUTER THE CODE GOES TO THE CLIPBOARD\nAND A NEW MAIL OPENS WITH IT.", kSoft);
  note.Obj().GetComponent<tr::UiRect>()->sizeDelta.y = 100;
  t.shareNote = note.Obj().RefTo();
  auto& shareStatus = Txt(w, *panel, "TextShareStatus", {0, -170}, 4, "", kGold);
  shareStatus.Obj().GetComponent<tr::UiRect>()->sizeDelta.y = 100;
  t.textShareStatus = shareStatus.RefTo(&shareStatus);
}

// The buttons the keys press on the menus: never touched, so they have no size.
void AddKeys(tr::World& w, tr::SceneObject& normal, Title& t, const TitleRef& tr_) {
  tr::SceneObject& o = w.CreateObject("MenuKeys", &normal);
  auto& keys = o.AddComponent<MenuKeys>();
  keys.title = tr_;
  if (t.resetConfirm) keys.dialogs.push_back(t.resetConfirm);
  AddFocusKeys(w, o, normal, keys, kCanvasPerArtPixel);
}

}  // namespace

void AddTitle(tr::World& w) {
  AddStreet(w);
  tr::SceneObject& canvas = AddCanvas(w);
  tr::SceneObject& holder = w.CreateObject("Title");
  auto& t = holder.AddComponent<Title>();
  const TitleRef tr_ = t.RefTo(&t);
  t.sndButton = SoundFor("button");
  t.sndReset = SoundFor("reset");
  t.sndInfopage = SoundFor("infopage");

  AddLoading(w, canvas, t);
  tr::SceneObject& normal = AddUi(w, canvas, "CanvasNormal", {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
  t.canvasNormal = normal.RefTo();
  AddMainPage(w, normal, t, tr_);
  AddLeaderboard(w, normal, t, tr_);
  AddOptions(w, normal, t, tr_);
  AddInfo(w, normal, t, tr_);
  AddSecret(w, normal, t, tr_);
  for (const Title::Page p : {Title::Page::kLeaderboard, Title::Page::kOptions, Title::Page::kHowTo, Title::Page::kSecret})
    t.Menu(p)->SetActive(false);
  auto& dev = Txt(w, normal, "TextDevBuild", {-400, 342}, 4, "DEVELOPMENT BUILD", kRed, 400);
  dev.align = tr::draw::Align::Left;
  t.textDevBuild = dev.Obj().RefTo();
  AddKeys(w, normal, t, tr_);
}

}  // namespace scenes
