// The pause overlay, one of the title's persistent objects: a canvas over the game (under the
// transition and the advertisement) with the dimmed backdrop, "PAUSED", the menu and the 3-2-1;
// and the pause button both HUDs carry.
#include "game/PauseMenu.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {
// Builds the pause overlay as one canvas carrying a PauseMenu component, and a separate small
// button that calls into it. The canvas holds a single content object with the backdrop, the menu,
// the end-of-game question and the countdown below it, so one switch hides or shows the lot. The
// builders create these objects, hand references to them to PauseMenu and bind the plates' clicks
// to its methods. Which part is visible after that is left to the component, as the content starts
// out inactive.
constexpr float kPanelW = 560;
constexpr float kPanelH = 560;
constexpr float kRowW = 440;
constexpr float kRowH = 72;
constexpr float kLip = 10;
constexpr float kConfirmW = 720;
constexpr float kConfirmH = 360;
constexpr float kConfirmRowW = 280;
constexpr float kPauseButtonSize = 18 * 4;  // the icon's 18 art pixels at the HUD's pixel size
const tr::Color kDim{0.04f, 0.03f, 0.08f, 0.6f};
const tr::Color kTitle{1, 0.86f, 0.27f, 1};
const tr::Color kResume{0.36f, 0.78f, 0.3f, 1};
const tr::Color kResumeLip{0.16f, 0.45f, 0.2f, 1};
const tr::Color kSwitch{0.3f, 0.42f, 0.78f, 1};
const tr::Color kSwitchLip{0.16f, 0.2f, 0.45f, 1};
const tr::Color kQuiet{0.3f, 0.29f, 0.36f, 1};  // giving up is the quieter choice
const tr::Color kQuietLip{0.16f, 0.15f, 0.2f, 1};
const tr::Color kQuietInk{0.8f, 0.8f, 0.86f, 1};

// Centred on its parent. The text is returned so that a caller can keep a reference and change the
// wording later, as the countdown and the two switches need.
tr::UiText& Label(tr::World& w, tr::SceneObject& parent, const char* name, tr::Vec2 size, float fontPixel, tr::Color c,
                  const char* text) {
  auto& t = AddUi(w, parent, name, {0.5f, 0.5f}, {0, 0}, size).AddComponent<tr::UiText>();
  t.fontPixel = fontPixel;
  t.color = c;
  t.text = text;
  return t;
}

// A flat plate with a darker lip below it and a label; the button darkens while held.
tr::UiText& Plate(tr::World& w, tr::SceneObject& parent, const char* name, float y, tr::Color face, tr::Color lip, tr::Color ink,
                  const char* text, void (PauseMenu::*op)(), PauseMenu& pm, KeyFocus* keys = nullptr, float x = 0,
                  float width = kRowW) {
  tr::SceneObject& o = AddUi(w, parent, name, {0.5f, 0.5f}, {x, y}, {width, kRowH});
  auto& img = o.AddComponent<tr::UiImage>();
  img.sprite = SpriteFor("white");
  img.color = face;
  // Anchor and pivot are both the bottom centre, so the lip covers the lowest 10 of the plate's 72
  // units and adds nothing to its height.
  tr::SceneObject& rim = AddUi(w, o, "Lip", {0.5f, 0}, {0, 0}, {width, kLip}, {0.5f, 0});
  auto& ri = rim.AddComponent<tr::UiImage>();
  ri.sprite = SpriteFor("white");
  ri.color = lip;
  auto& b = o.AddComponent<tr::UiButton>();
  // The click holds a checked reference to the menu, not its bare address, so a press after the
  // menu is gone does nothing.
  b.onClick = [r = pm.RefTo(&pm), op] {
    if (r) (r.get()->*op)();
  };
  // Buttons join the key list in the order their plates are built, so moving a Plate call also
  // moves that button's place in the list.
  if (keys) keys->buttons.push_back(b.RefTo(&b));
  return Label(w, o, "Label", {width, kRowH}, 5, ink, text);
}
}  // namespace

// Works from the outside in: PauseMenu has to exist before the plates, whose clicks bind to it,
// and the panels are switched off once their contents are built.
void AddPauseMenu(tr::World& w) {
  tr::SceneObject& root = AddCanvas(w, "PauseScreen", layer::kPause);
  auto& pm = root.AddComponent<PauseMenu>();
  // PauseMenu sits on the canvas root and not in here, so switching this object off hides the
  // picture without switching off the component that holds the reference to it.
  tr::SceneObject& screen = AddUi(w, root, "PauseContent", {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight});
  pm.screen = screen.RefTo();
  auto& dim =
      AddUi(w, screen, "PauseDim", {0.5f, 0.5f}, {0, 0}, {tr::kCanvasWidth, tr::kCanvasHeight}).AddComponent<tr::UiImage>();
  dim.sprite = SpriteFor("white");
  dim.color = kDim;
  pm.dim = dim.RefTo(&dim);

  tr::SceneObject& menu = AddUi(w, screen, "PauseMenuPanel", {0.5f, 0.5f}, {0, 0}, {kPanelW, kPanelH});
  menu.AddComponent<tr::UiImage>().sprite = SpriteFor("hud_panel");
  pm.menu = menu.RefTo();
  tr::SceneObject& title = AddUi(w, menu, "PauseTitle", {0.5f, 1}, {0, -70}, {kPanelW, 80});
  auto& tt = title.AddComponent<tr::UiText>();
  tt.text = "PAUSED";
  tt.fontPixel = 10;
  tt.color = kTitle;
  const tr::Color white{1, 1, 1, 1};
  tr::SceneObject& menuKeys = w.CreateObject("PauseKeys", &menu);
  auto& mk = menuKeys.AddComponent<KeyFocus>();
  // Rows a thumb's touch area apart.
  Plate(w, menu, "ButtonResume", 110, kResume, kResumeLip, white, "RESUME", &PauseMenu::ButtonResume, pm, &mk);
  // Row centres are 104 apart (110, 6, -98, -202), leaving 32 between plates 72 high. The last
  // plate ends at -238 and the panel at -280, so a fifth row would need a taller panel.
  auto& sound = Plate(w, menu, "ButtonSound", 6, kSwitch, kSwitchLip, white, "SOUND: ON", &PauseMenu::ButtonSound, pm, &mk);
  pm.textSound = sound.RefTo(&sound);
  auto& music = Plate(w, menu, "ButtonMusic", -98, kSwitch, kSwitchLip, white, "MUSIC: ON", &PauseMenu::ButtonMusic, pm, &mk);
  pm.textMusic = music.RefTo(&music);
  Plate(w, menu, "ButtonGiveUp", -202, kQuiet, kQuietLip, kQuietInk, "GIVE UP", &PauseMenu::ButtonGiveUp, pm, &mk);
  AddFocusKeys(w, menuKeys, menu, mk);

  // The question before the game ends; playing on is the default.
  tr::SceneObject& ask = AddUi(w, screen, "PauseConfirm", {0.5f, 0.5f}, {0, 0}, {kConfirmW, kConfirmH});
  ask.AddComponent<tr::UiImage>().sprite = SpriteFor("hud_panel");
  pm.confirm = ask.RefTo();
  tr::SceneObject& q = AddUi(w, ask, "ConfirmTitle", {0.5f, 1}, {0, -80}, {kConfirmW, 70});
  auto& qt = q.AddComponent<tr::UiText>();
  qt.text = "END THIS GAME?";
  qt.fontPixel = 8;
  qt.color = kTitle;
  tr::SceneObject& note = AddUi(w, ask, "ConfirmNote", {0.5f, 0.5f}, {0, 20}, {kConfirmW - 60, 70});
  auto& nt = note.AddComponent<tr::UiText>();
  nt.text = "YOUR SCORE SO FAR GOES TO\nTHE FINAL STATISTICS.";
  nt.fontPixel = 4;
  nt.color = kQuietInk;
  tr::SceneObject& askKeys = w.CreateObject("ConfirmKeys", &ask);
  auto& ak = askKeys.AddComponent<KeyFocus>();
  ak.showAtOnce = true;
  // Half a button plus half the gap: 280 / 2 + 16 = 156. Centres at -156 and 156 leave 32 between
  // the two, and their outer edges at 296 stay inside the panel's 360.
  const float half = kConfirmRowW / 2 + 16;
  Plate(w, ask, "ButtonCancel", -90, kResume, kResumeLip, white, "PLAY ON", &PauseMenu::ButtonCancel, pm, &ak, -half,
        kConfirmRowW);
  Plate(w, ask, "ButtonEndGame", -90, kQuiet, kQuietLip, kQuietInk, "END GAME", &PauseMenu::ButtonEndGame, pm, &ak, half,
        kConfirmRowW);
  AddFocusKeys(w, askKeys, ask, ak);
  // The question and the count are switched off on their own as well as through the content
  // object, so turning that on brings up just the backdrop and the menu.
  ask.SetActive(false);

  // The count sits on dark glass, so it reads over any shop front.
  tr::SceneObject& countPanel = AddUi(w, screen, "PauseCount", {0.5f, 0.5f}, {0, 20}, {240, 260});
  countPanel.AddComponent<tr::UiImage>().sprite = SpriteFor("hud_panel");
  pm.countPanel = countPanel.RefTo();
  auto& count = Label(w, countPanel, "PauseCountdown", {240, 260}, 28, kTitle, "3");
  pm.textCountdown = count.RefTo(&count);
  countPanel.SetActive(false);
  screen.SetActive(false);
}

void AddPauseButton(tr::World& w, tr::SceneObject& canvas, tr::Vec2 anchor, tr::Vec2 pos) {
  // 72 wide and 72 * 16 / 18 = 64 high, which keeps the icon's 18 by 16 shape.
  tr::SceneObject& o = AddUi(w, canvas, PauseMenu::kButtonPause, anchor, pos, {kPauseButtonSize, kPauseButtonSize * 16 / 18});
  o.AddComponent<tr::UiImage>().sprite = SpriteFor("hud_button_pause");
  auto& b = o.AddComponent<tr::UiButton>();
  b.pressedSprite = SpriteFor("hud_button_pause_down");
  // The menu is looked up at each press, not captured, so this button can be built before the menu
  // exists; without one the press does nothing.
  b.onClick = [] {
    if (PauseMenu::instance) PauseMenu::instance->ButtonPause();
  };
}

}  // namespace scenes
