// The run's HUD on "Canvas" / "Statdrawer": score, level, health, bonus, the hold buttons, the
// beam gauge, the (hidden) boss warning and the (hidden) game-over screens.
#include "art/Palette.h"
#include "game/KeyFocus.h"
#include "game/Master.h"
#include "hud/ButtonShade.h"
#include "hud/HeartFlash.h"
#include "hud/LevelBanner.h"
#include "hud/OfferButtonLook.h"
#include "hud/PaletteTint.h"
#include "hud/Statdrawer.h"
#include "hud/TextBacking.h"
#include "hud/TimeBar.h"
#include "hud/UiImageAnimator.h"
#include "run/Player.h"
#include "scenes/Content.h"
#include "scenes/RunParts.h"
#include "scenes/Scenes.h"

namespace scenes::run {

namespace {
constexpr float kButtonArt = 28;
constexpr float kButtonScale = 6;
constexpr float kMargin = 28;
constexpr float kBeamGaugeStretch = 4;  // the gauge is 33 units at full charge, drawn 4x taller
constexpr float kGaugeFull = 33;
constexpr float kGaugeX = 16;  // right of the beam button
constexpr float kGaugeY = 8;
constexpr float kGaugeW = 24;
constexpr float kGaugeRim = 4;
// The heart row: six hearts 11 art pixels apart, the first one's middle 28 left of the row's.
constexpr float kHeartCell = 12;
constexpr float kHeartStep = 11;
constexpr float kFirstHeartX = -28;
// The time bar (art pixels but for its top), centred at the top where the boss bar would be.
constexpr float kTimeBarTop = 32;
constexpr float kTimeBarArtW = 100;
constexpr float kTimeBarArtH = 8;
constexpr float kTimeTroughX = 10;
constexpr float kTimeTroughW = 88;
constexpr float kTimeTroughH = 2;
// The level banner, in the sky above the street and clear of a boss level's warning plate.
constexpr float kBannerWordsY = 598;
constexpr float kBannerFont = 9;
constexpr float kBonusArtW = 38;
constexpr float kBonusArtH = 14;

// Game-over screens, laid out on the 1280x720 canvas (y up).
constexpr float kPanelArtW = 80;
constexpr float kPanelArtH = 50;
constexpr float kPanelScale = 8;
constexpr float kOfferY = 410;             // centre of the continue offer's panel
constexpr float kOkY = 96;                 // OK sits low, below both the offer and the statistics
constexpr float kOkScale = 5;              // the OK art is 40x18
constexpr tr::Vec2 kDeclineSize{280, 56};  // the quiet "no thanks" plate, smaller than OK
constexpr float kHeadlineY = 630;          // high enough to leave a gap above the glass
constexpr float kFirstLineY = 505;
constexpr float kLineGap = 52;
constexpr float kFinalScoreY = 272;
constexpr float kBannerY = 196;
constexpr float kAssistedMarkY = 694;  // above the headline, clear of the statistics
constexpr float kStatsTop = 548;       // top of the glass behind the statistics
constexpr float kStatsScaleX = 11;     // wide enough for a ten-digit final score
constexpr float kStatsColumn = 600;    // the statistics lines start half of this left of the centre
constexpr float kPlateEdge = 5;        // plate buttons draw their outline and bevels this thick
constexpr float kPlateLip = 10;
constexpr int kNameLimit = 12;
constexpr float kFieldWidth = (kNameLimit + 1) * 6 * 4;  // the name and the cursor at 4 units a font pixel
constexpr float kFieldHeight = 64;
constexpr float kFieldPad = 16;
constexpr float kFieldTop = -70;  // below the glass's top edge
// The name entry's row on the glass: the field, then the submit button, then the status icon.
constexpr float kSubmitW = 180;
constexpr float kSubmitH = 74;
constexpr float kEntryGap = 24;
constexpr float kIconSize = 16 * kCanvasPerArtPixel;
constexpr float kEntryRowW = kFieldWidth + 2 * kFieldPad + kEntryGap + kSubmitW + kEntryGap + kIconSize;
constexpr float kFieldX = -kEntryRowW / 2 + (kFieldWidth + 2 * kFieldPad) / 2;      // the field's centre
constexpr float kSubmitX = kFieldWidth / 2 + kFieldPad + kEntryGap + kSubmitW / 2;  // from the field's centre
constexpr float kIconX = kSubmitX + kSubmitW / 2 + kEntryGap + kIconSize / 2;
// What a leaderboard name may hold; typed lower case shows and counts as upper case.
constexpr const char* kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-!?";
const tr::Color kHeadlineRed{1, 0.36f, 0.32f, 1};
const tr::Color kCaptionGrey{0.78f, 0.78f, 0.84f, 1};
const tr::Color kDeclinePlate{0.08f, 0.06f, 0.12f, 0.55f};
constexpr char kBannerInks[] = {'r', 'o', 'y', 'l', 'c', 'u', 'b', 'P', 'm'};
const tr::Color kOutline{20 / 255.0f, 16 / 255.0f, 28 / 255.0f, 1};
const tr::Color kBacking = kOutline;    // the plate behind the HUD lines; its strength sets the alpha
constexpr float kBannerBacking = 0.6f;  // lighter behind the big level words, which need less

tr::Color PaletteColor(char key) {
  const tr::Rgba c = tr::art::Palette()[static_cast<unsigned char>(key)];
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
}

tr::UiImage& Image(tr::SceneObject& o, const char* piece) {
  auto& img = o.AddComponent<tr::UiImage>();
  img.sprite = SpriteFor(piece);
  return img;
}

// A plain coloured push button in the style of the OK art: a dark outline, a light bevel along the
// top and left, a dark one along the bottom and right, a lip below, and a label. The face is the
// button object's own image, so a held button darkens.
tr::UiButton& PlateButton(tr::World& w, tr::SceneObject& parent, const char* name, tr::Vec2 anchor, tr::Vec2 pos, tr::Vec2 size,
                          const char* label, tr::Color face, tr::Color light, tr::Color dark) {
  tr::SceneObject& o = AddUi(w, parent, name, anchor, pos, size);
  auto& img = Image(o, "white");
  img.color = face;
  auto& b = o.AddComponent<tr::UiButton>();
  auto strip = [&](const char* part, tr::Vec2 a, tr::Vec2 p, tr::Vec2 s, tr::Vec2 pivot, tr::Color c) {
    tr::SceneObject& e = AddUi(w, o, part, a, p, s, pivot);
    Image(e, "white").color = c;
  };
  const float W = size.x, H = size.y, k = kPlateEdge;
  strip("Lip", {0.5f, 0}, {0, 0}, {W - 2 * k, kPlateLip + k}, {0.5f, 0}, dark);
  strip("Light", {0, 1}, {k, -k}, {W - 3 * k, k}, {0, 1}, light);
  strip("LightSide", {0, 1}, {k, -k}, {k, H - 3 * k - kPlateLip}, {0, 1}, light);
  strip("DarkSide", {1, 0}, {-k, k + kPlateLip}, {k, H - 3 * k - kPlateLip}, {1, 0}, dark);
  strip("Top", {0.5f, 1}, {0, 0}, {W - 2 * k, k}, {0.5f, 1}, kOutline);
  strip("Bottom", {0.5f, 0}, {0, 0}, {W - 2 * k, k}, {0.5f, 0}, kOutline);
  strip("Left", {0, 0.5f}, {0, 0}, {k, H - 2 * k}, {0, 0.5f}, kOutline);
  strip("Right", {1, 0.5f}, {0, 0}, {k, H - 2 * k}, {1, 0.5f}, kOutline);
  strip("Seam", {0.5f, 0}, {0, kPlateLip + k}, {W - 2 * k, k}, {0.5f, 0}, kOutline);
  tr::SceneObject& l = AddUi(w, o, "Label", {0.5f, 0.5f}, {0, (kPlateLip + k) / 2}, {W, H - kPlateLip});
  AddText(l, 5).text = label;
  return b;
}

// The glass behind a screen's lines, hanging below its headline as the headline's child: it comes
// and goes with the headline and is drawn before the lines made after it.
tr::SceneObject& HangGlass(tr::World& w, tr::UiText& headline, float headlineY) {
  const float headlineBottom = headlineY - headline.fontPixel * 12 / 2.0f;
  tr::SceneObject& glass = AddUi(w, headline.Obj(), "Glass", {0.5f, 0}, {0, kStatsTop - headlineBottom},
                                 {kPanelArtW * kStatsScaleX, kPanelArtH * kPanelScale}, {0.5f, 1});
  Image(glass, "hud_panel");
  return glass;
}

tr::UiText& Line(tr::World& w, tr::SceneObject& parent, const char* name, float y, float fontPixel, tr::Color c = {1, 1, 1, 1}) {
  tr::SceneObject& o = AddUi(w, parent, name, {0.5f, 0}, {0, y}, {1200, fontPixel * 12});
  o.SetActive(false);
  return AddText(o, fontPixel, c);
}

Player* Hero() { return Master::instance ? dynamic_cast<Player*>(Master::instance->currentPlayer.get()) : nullptr; }
}  // namespace

namespace {
// The continue offer, the final statistics and the start of the name entry, all hidden.
void BuildGameOverScreens(tr::World& w, tr::SceneObject& root, Statdrawer& sd) {
  const tr::Ref<Statdrawer> hud = sd.RefTo(&sd);

  // The continue offer.
  tr::SceneObject& offer =
      AddUi(w, root, "GameoverAdScreen", {0.5f, 0}, {0, kOfferY}, {kPanelArtW * kPanelScale, kPanelArtH * kPanelScale});
  Image(offer, "hud_panel");
  offer.SetActive(false);
  sd.gameoverAdScreen = offer.RefTo();
  tr::SceneObject& ask = AddUi(w, offer, "OfferTitle", {0.5f, 1}, {0, -70}, {600, 80});
  AddText(ask, 8, {1, 0.86f, 0.27f, 1}).text = "CONTINUE?";
  tr::SceneObject& pitch = AddUi(w, offer, "OfferText", {0.5f, 1}, {0, -160}, {600, 80});
  AddText(pitch, 4).text = "WATCH A VIDEO\nTO RUN ON WITH ONE HEART";
  auto& ad = PlateButton(w, offer, "ButtonAdButton", {0.5f, 0}, {0, 100}, {400, 100}, "WATCH VIDEO", {0.35f, 0.75f, 0.3f, 1},
                         {0.6f, 0.87f, 0.28f, 1}, {0.12f, 0.35f, 0.24f, 1});
  ad.onClick = [hud] {
    if (hud) hud->ButtonAdButton();
  };
  tr::SceneObject& veil = AddUi(w, ad.Obj(), "Veil", {0.5f, 0.5f}, {0, 0}, {400, 100});
  Image(veil, "white").color = {0.08f, 0.06f, 0.12f, 0.6f};
  ad.Obj().AddComponent<ButtonShade>().veil = veil.RefTo();
  sd.gameoverAdButton = ad.RefTo(&ad);

  // The final statistics.
  auto& headline = Line(w, root, "GameoverPrompt", kHeadlineY, 12, kHeadlineRed);
  headline.text = "GAME OVER";
  sd.gameoverPrompt = headline.RefTo(&headline);
  HangGlass(w, headline, kHeadlineY);
  // The name entry, as far as it goes before the submission itself exists. Its glass must come
  // before the final score line, which stays up over it...
  auto& enter = Line(w, root, "SubmitscreenPrompt", kHeadlineY, 8, {1, 0.86f, 0.27f, 1});
  enter.text = "ENTER YOUR NAME";
  sd.submitscreenPrompt = enter.RefTo(&enter);
  tr::SceneObject& entryGlass = HangGlass(w, enter, kHeadlineY);
  // The field's backing belongs to the glass; the field itself only draws its text.
  tr::SceneObject& backing =
      AddUi(w, entryGlass, "NameField", {0.5f, 1}, {kFieldX, kFieldTop}, {kFieldWidth + 2 * kFieldPad, kFieldHeight}, {0.5f, 1});
  Image(backing, "white").color = {0.02f, 0.02f, 0.06f, 0.9f};
  tr::Ref<tr::UiText>* lines[] = {&sd.gameoverItems, &sd.gameoverEnemies, &sd.gameoverCombo, &sd.gameoverLevel};
  const char* names[] = {"GameoverItems", "GameoverEnemies", "GameoverCombo", "GameoverLevel"};
  for (int i = 0; i < 4; ++i) {
    auto& t = Line(w, root, names[i], kFirstLineY - kLineGap * static_cast<float>(i), 5);
    // One left edge for the four lines reads as a table.
    t.Obj().GetComponent<tr::UiRect>()->sizeDelta.x = kStatsColumn;
    t.align = tr::draw::Align::Left;
    *lines[i] = t.RefTo(&t);
  }
  auto& final = Line(w, root, "GameoverFinalScore", kFinalScoreY, 6);
  sd.gameoverFinalScore = final.RefTo(&final);
  // The banner's element takes the rules' cycle of pure hues; its words, a child, show each hue
  // as the nearest colour of the game's palette.
  auto& best = Line(w, root, "GameoverNewHighscore", kBannerY, 6);
  sd.gameoverNewHighscore = best.RefTo(&best);
  tr::SceneObject& bestWords = AddUi(w, best.Obj(), "Words", {0.5f, 0.5f}, {0, 0}, {1200, 6 * 12});
  AddText(bestWords, 6).text = "NEW PERSONAL BEST!";
  auto& tint = bestWords.AddComponent<PaletteTint>();
  tint.source = best.RefTo(&best);
  for (char key : kBannerInks) tint.palette.push_back(PaletteColor(key));

  auto& assisted = Line(w, root, "GameoverAssisted", kAssistedMarkY, 4);
  assisted.text = "ASSISTED GAME: NOT LISTED";
  sd.gameoverAssisted = assisted.RefTo(&assisted);

  tr::SceneObject& ok = AddUi(w, root, "ButtonOk", {0.5f, 0}, {0, kOkY}, {40 * kOkScale, 18 * kOkScale});
  Image(ok, "hud_button_ok");
  auto& okb = ok.AddComponent<tr::UiButton>();
  okb.onClick = [hud] {
    if (hud) hud->ButtonOk();
  };
  // On the offer the same button declines, quietly, below the bright video button.
  tr::SceneObject& decline = AddUi(w, ok, "Label", {0.5f, 0.5f}, {0, 0}, kDeclineSize);
  AddText(decline, 4, kCaptionGrey).text = "NO THANKS";
  auto& look = ok.AddComponent<OfferButtonLook>();
  look.offer = offer.RefTo();
  look.quietLabel = decline.RefTo();
  look.boldSprite = SpriteFor("hud_button_ok");
  look.quietSprite = SpriteFor("white");
  look.quietTint = kDeclinePlate;
  look.boldSize = {40 * kOkScale, 18 * kOkScale};
  look.quietSize = kDeclineSize;
  ok.SetActive(false);
  sd.gameoverButtonOk = okb.RefTo(&okb);
  // Keys on the offer: the big video button is the chosen default, with the menus' frame on it.
  tr::SceneObject& keysHolder = w.CreateObject("OfferKeys", &offer);
  auto& keys = keysHolder.AddComponent<KeyFocus>();
  keys.buttons = {sd.gameoverAdButton, sd.gameoverButtonOk};
  keys.showAtOnce = true;
  AddFocusKeys(w, keysHolder, offer, keys);

  // ...then the field over its backing.
  tr::SceneObject& field = AddUi(w, root, "SubmitscreenInput", {0.5f, 0}, {kFieldX, kStatsTop + kFieldTop - kFieldHeight / 2},
                                 {kFieldWidth, kFieldHeight});
  auto& in = field.AddComponent<tr::UiInput>();
  in.placeholder = "YOUR NAME";
  in.maxLength = kNameLimit;
  in.allowedCharacters = kNameCharacters;
  in.upperCase = true;
  field.SetActive(false);
  sd.submitscreenInput = in.RefTo(&in);
  // The submit button and the status icon come and go with the field.
  auto& send = PlateButton(w, field, "ButtonFinalSubmit", {0.5f, 0.5f}, {kSubmitX, 0}, {kSubmitW, kSubmitH}, "SEND",
                           {0.35f, 0.75f, 0.3f, 1}, {0.6f, 0.87f, 0.28f, 1}, {0.12f, 0.35f, 0.24f, 1});
  send.onClick = [hud] {
    if (hud) hud->ButtonFinalSubmit();
  };
  tr::SceneObject& sendVeil = AddUi(w, send.Obj(), "Veil", {0.5f, 0.5f}, {0, 0}, {kSubmitW, kSubmitH});
  Image(sendVeil, "white").color = {0.08f, 0.06f, 0.12f, 0.6f};
  send.Obj().AddComponent<ButtonShade>().veil = sendVeil.RefTo();
  sd.submitscreenButton = send.RefTo(&send);
  tr::SceneObject& icon = AddUi(w, field, "SubmitIcon", {0.5f, 0.5f}, {kIconX, 0}, {kIconSize, kIconSize});
  Image(icon, "hud_dbicon_wait_0");
  auto& iconAnim = icon.AddComponent<UiImageAnimator>();
  for (const char* state : {Statdrawer::kAnimWait, Statdrawer::kAnimOk, Statdrawer::kAnimBad})
    if (auto st = AnimFor(state)) iconAnim.states.push_back(st);
  icon.SetActive(false);
  sd.submitIcon = iconAnim.RefTo(&iconAnim);
  auto& nah = PlateButton(w, root, "ButtonNah", {0.5f, 0}, {0, kOkY}, {40 * kOkScale, 18 * kOkScale}, "LEAVE",
                          {0.87f, 0.2f, 0.2f, 1}, {0.98f, 0.5f, 0.35f, 1}, {0.55f, 0.11f, 0.17f, 1});
  nah.onClick = [hud] {
    if (hud) hud->ButtonNah();
  };
  nah.Obj().SetActive(false);
  sd.gameoverButtonNah = nah.RefTo(&nah);
}
}  // namespace

void BuildHud(tr::World& w) {
  tr::SceneObject& canvas = AddCanvas(w);
  tr::SceneObject& root = AddUi(w, canvas, names::kStatdrawer, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  root.GetComponent<tr::UiRect>()->anchorMin = {0, 0};
  root.GetComponent<tr::UiRect>()->anchorMax = {1, 1};
  root.GetComponent<tr::UiRect>()->sizeDelta = {0, 0};
  auto& sd = root.AddComponent<Statdrawer>();

  // First child, so it darkens the street but not the lines still shown during the offer.
  tr::SceneObject& fade = AddUi(w, root, "GameoverFade", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  auto& fi = Image(fade, "white");
  fi.color = {0, 0, 0, 0};
  fade.SetActive(false);
  sd.gameoverFade = fi.RefTo(&fi);

  // Each line over a dark plate of its own, made first so it is drawn under the letters.
  tr::SceneObject& scorePlate = AddUi(w, root, "TextScoreBacking", {0, 1}, {0, 0}, {0, 0});
  tr::SceneObject& levelPlate = AddUi(w, root, "TextLevelBacking", {0, 1}, {0, 0}, {0, 0});
  tr::SceneObject& score = AddUi(w, root, "TextScore", {0, 1}, {kMargin, -kMargin}, {700, 40}, {0, 1});
  auto& ts = AddText(score, 5);
  ts.align = tr::draw::Align::Left;
  sd.textScore = ts.RefTo(&ts);
  tr::SceneObject& level = AddUi(w, root, "TextLevel", {0, 1}, {kMargin, -kMargin - 52}, {700, 32}, {0, 1});
  auto& tl = AddText(level, 4);
  tl.align = tr::draw::Align::Left;
  sd.textLevel = tl.RefTo(&tl);
  for (auto [plate, line] : {std::pair{&scorePlate, &ts}, std::pair{&levelPlate, &tl}}) {
    Image(*plate, "white").color = kBacking;
    plate->AddComponent<TextBacking>().text = line->RefTo(line);
  }

  // The time left, where a boss level shows the boss bar.
  tr::SceneObject& timer = AddUi(w, root, "TimeBar", {0.5f, 1}, {0, -kTimeBarTop},
                                 {kTimeBarArtW * kCanvasPerArtPixel, kTimeBarArtH * kCanvasPerArtPixel}, {0.5f, 1});
  tr::SceneObject& timeFrame = AddUi(w, timer, "TimeBarFrame", {0.5f, 0.5f}, {0, 0},
                                     {kTimeBarArtW * kCanvasPerArtPixel, kTimeBarArtH * kCanvasPerArtPixel});
  Image(timeFrame, "hud_timebar_frame");
  tr::SceneObject& timeFill = AddUi(w, timeFrame, "TimeBarFill", {0, 0.5f}, {kTimeTroughX * kCanvasPerArtPixel, 0},
                                    {kTimeTroughW * kCanvasPerArtPixel, kTimeTroughH * kCanvasPerArtPixel}, {0, 0.5f});
  auto& tf = Image(timeFill, "hud_timebar_fill");
  auto& tb = timer.AddComponent<TimeBar>();
  tb.bar = timeFrame.RefTo();
  tb.fill = tf.RefTo(&tf);

  // "LEVEL N" as the level starts, "CLEAR!" as the hero runs off, over a plate of their own.
  tr::SceneObject& bannerPlate = AddUi(w, root, "LevelBannerBacking", {0.5f, 0}, {0, 0}, {0, 0});
  Image(bannerPlate, "white").color = kBacking;
  tr::SceneObject& banner = AddUi(w, root, "LevelBanner", {0.5f, 0}, {0, kBannerWordsY}, {1000, 12 * kBannerFont});
  auto& bt = AddText(banner, kBannerFont);
  auto& lb = banner.AddComponent<LevelBanner>();
  lb.levelColor = PaletteColor('y');
  lb.clearColor = PaletteColor('l');
  auto& bannerBacking = bannerPlate.AddComponent<TextBacking>();
  bannerBacking.text = bt.RefTo(&bt);
  bannerBacking.padX = 24;
  bannerBacking.padY = 14;
  bannerBacking.strength = kBannerBacking;

  tr::SceneObject& hp =
      AddUi(w, root, "ImageHealth", {1, 1}, {-kMargin, -kMargin}, {68 * kCanvasPerArtPixel, 11 * kCanvasPerArtPixel}, {1, 1});
  auto& hpi = Image(hp, "hud_hp_6");
  sd.imageHealth = hpi.RefTo(&hpi);
  // Left of the hearts, on the canvas itself: the game-over screens leave it alone (it greys out).
  AddPauseButton(w, canvas, {1, 1}, {-kMargin - 68 * kCanvasPerArtPixel - 60, -kMargin - 22});
  for (int i = 0; i <= 6; ++i) sd.hpSprites.push_back(SpriteFor("hud_hp_" + std::to_string(i)));
  // The flash covers one heart's cell and moves to the heart that changes.
  tr::SceneObject& flash =
      AddUi(w, hp, "HealthFlash", {0.5f, 0.5f}, {0, 0}, {kHeartCell * kCanvasPerArtPixel, 11 * kCanvasPerArtPixel});
  flash.AddComponent<tr::UiImage>();
  auto& fa = flash.AddComponent<UiImageAnimator>();
  for (const char* s : {Statdrawer::kAnimHurt, Statdrawer::kAnimHealed})
    if (auto st = AnimFor(s)) fa.states.push_back(st);
  sd.hpAnimator = fa.RefTo(&fa);
  auto& place = flash.AddComponent<HeartFlash>();
  place.firstHeartX = kFirstHeartX * kCanvasPerArtPixel;
  place.heartStep = kHeartStep * kCanvasPerArtPixel;

  // The badge's code eases it to anchored (0, 64): from below the bottom edge it slides up to sit
  // between the two buttons, over the road where nothing needs watching.
  tr::SceneObject& bonus = AddUi(w, root, "Bonus", {0.5f, 0}, {0, -kBonusArtH * kCanvasPerArtPixel},
                                 {kBonusArtW * kCanvasPerArtPixel, kBonusArtH * kCanvasPerArtPixel}, {0.5f, 0});
  Image(bonus, "hud_bonus");
  bonus.SetActive(false);
  sd.bonus = bonus.GetComponent<tr::UiRect>()->RefTo(bonus.GetComponent<tr::UiRect>());

  // The player's options place the two hold buttons: jump under the thumb of the hand chosen,
  // at the size chosen.
  const Options* opts = Options::Live();
  const bool leftHanded = opts && opts->optionsLeftHanded == 1;
  const float side = kButtonArt * kButtonScale * (opts ? opts->ButtonScale() : 1.0f);
  const tr::Vec2 right{1, 0}, left{0, 0};
  const tr::Vec2 jumpCorner = leftHanded ? left : right, beamCorner = leftHanded ? right : left;
  auto inset = [](tr::Vec2 corner) { return tr::Vec2{corner.x > 0 ? -kMargin * 2 : kMargin * 2, kMargin * 2}; };
  tr::SceneObject& jump = AddUi(w, root, names::kButtonJump, jumpCorner, inset(jumpCorner), {side, side}, jumpCorner);
  auto& ji = Image(jump, "hud_button_jump");
  auto& jb = jump.AddComponent<tr::UiButton>();
  jb.pressedSprite = SpriteFor("hud_button_jump_down");
  jb.onPress = [] {
    if (Player* p = Hero()) p->JumpPressed();
  };
  jb.onRelease = [] {
    if (Player* p = Hero()) p->JumpReleased();
  };
  sd.buttonForJump = ji.RefTo(&ji);

  tr::SceneObject& beam = AddUi(w, root, names::kButtonBeam, beamCorner, inset(beamCorner), {side, side}, beamCorner);
  auto& bi = Image(beam, "hud_button_beam");
  auto& bb = beam.AddComponent<tr::UiButton>();
  bb.pressedSprite = SpriteFor("hud_button_beam_down");
  bb.onPress = [] {
    if (Player* p = Hero()) p->Beam();
  };
  sd.buttonForBeam = bi.RefTo(&bi);

  // The gauge rides on the beam button, so it shows and hides with it. Its empty well is drawn
  // first, so a draining bar still shows how far it has to refill.
  // It stands on the side of the button towards the middle of the screen.
  const tr::Vec2 gaugeAnchor = leftHanded ? tr::Vec2{0, 0} : tr::Vec2{1, 0};
  const float gaugeX = leftHanded ? -kGaugeX - kGaugeW : kGaugeX;
  tr::SceneObject& well = AddUi(w, beam, "BeamBarWell", gaugeAnchor, {gaugeX - kGaugeRim, kGaugeY - kGaugeRim},
                                {kGaugeW + 2 * kGaugeRim, kGaugeFull * kBeamGaugeStretch + 2 * kGaugeRim}, {0, 0});
  Image(well, "white").color = {kOutline.r, kOutline.g, kOutline.b, 0.7f};
  tr::SceneObject& gauge = AddUi(w, beam, "BeamBar", gaugeAnchor, {gaugeX, kGaugeY}, {kGaugeW, kGaugeFull}, {0, 0});
  gauge.localScale = {1, kBeamGaugeStretch, 1};
  auto& gi = Image(gauge, "white");
  gi.color = {0.45f, 0.95f, 1.0f, 1};
  sd.beamBar = gi.RefTo(&gi);

  // The boss warning and bar come with the boss (RunBoss.cpp).
  BuildGameOverScreens(w, root, sd);
  sd.sndHighscore = SoundFor("highscore");
  sd.sndGameOverSmall = SoundFor("gameover_small");
}

}  // namespace scenes::run
