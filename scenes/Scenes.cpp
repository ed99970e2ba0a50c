#include "scenes/Scenes.h"

#include "boss/BossClasses.h"
#include "game/GameClasses.h"
#include "game/Master.h"
#include "game/SceneNames.h"
#include "hud/HudClasses.h"
#include "minigames/MinigameClasses.h"
#include "online/OnlineClasses.h"
#include "platform/ClassRegistry.h"
#include "run/RunClasses.h"
#include "title/TitleClasses.h"

namespace scenes {

void RegisterAllClasses() {
  tr::RegisterClass<Master>();
  RegisterGameClasses();
  RegisterRunClasses();
  RegisterBossClasses();
  RegisterHudClasses();
  RegisterOnlineClasses();
  RegisterMinigameClasses();
  RegisterTitleClasses();
}

void RegisterScenes(tr::World& world) {
  RegisterAllClasses();
  world.RegisterScene(names::kSceneTitle, BuildTitleScene);
  world.RegisterScene(names::kSceneRun, BuildRunScene);
  world.RegisterScene(names::kSceneCutscene, BuildCutsceneScene);
  world.RegisterScene(names::kSceneMinigame, BuildMinigameScene);
  BindGameKeys(world);
}

void BindGameKeys(tr::World& world) {
  // Keyboard and gamepad reach the on-screen buttons; the first active one listed is pressed.
  // Esc and a gamepad's Start or Back pause a run or a minigame in play, and resume from the pause;
  // on the other screens Esc keeps its back meaning (a back action listed first wins). On the
  // title's menus the arrows move the focus and Enter, Space or Start press the focused button.
  // Where a focus frame shows (menus, the continue offer, a dialog), Enter, Space and Start press
  // the button under it, so a key never acts on a button other than the one that looks chosen.
  world.BindKey("space", {names::kButtonJump, "ButtonFocusOk", "ButtonResume", "ButtonGo", "ButtonNext"});
  world.BindKey("up", {names::kButtonJump, "ButtonScrollUp", "ButtonFocusUp"});
  world.BindKey("down", {"ButtonScrollDown", "ButtonFocusDown"});
  world.BindKey("left", {"ButtonFocusLeft"});
  world.BindKey("right", {"ButtonFocusRight"});
  world.BindKey("f", {names::kButtonBeam});
  world.BindKey("x", {names::kButtonBeam});
  world.BindKey("return", {"ButtonCloseAd", "ButtonFocusOk", "ButtonResume", "ButtonOk", "ButtonFinalSubmit", "ButtonGo",
                           "ButtonContinue", "ButtonNext"});
  world.BindKey("start", {"ButtonCloseAd", "ButtonFocusOk", "ButtonResume", "ButtonPause", "ButtonOk", "ButtonGo",
                          "ButtonContinue", "ButtonNext"});
  world.BindKeyTap("space");
  world.BindKeyTap("return");
  world.BindKeyTap("start");
  // A dialog's "ButtonCancel" is its no.
  world.BindKey("escape",
                {"ButtonCloseAd", "ButtonCancel", "ButtonResume", "ButtonBack", "ButtonNah", "ButtonMenu0", "ButtonPause"});
}

void AddFocusKeys(tr::World& w, tr::SceneObject& holder, tr::SceneObject& frameParent, KeyFocus& focus, float px) {
  const tr::Ref<KeyFocus> ref = focus.RefTo(&focus);
  auto key = [&](const char* name, void (KeyFocus::*op)()) {
    tr::SceneObject& b = AddUi(w, holder, name, {0, 0}, {0, 0}, {0, 0});
    b.AddComponent<tr::UiButton>().onPress = [ref, op] {
      if (ref) (ref.get()->*op)();
    };
  };
  key("ButtonFocusUp", &KeyFocus::FocusUp);
  key("ButtonFocusDown", &KeyFocus::FocusDown);
  key("ButtonFocusLeft", &KeyFocus::FocusLeft);
  key("ButtonFocusRight", &KeyFocus::FocusRight);
  key("ButtonFocusOk", &KeyFocus::FocusOk);
  const tr::Color ink{1.0f, 0.95f, 0.6f, 1};
  tr::SceneObject& marker = w.CreateObject("FocusFrame", &frameParent);
  auto& mr = marker.AddComponent<tr::UiRect>();
  mr.anchorMin = {0, 0};
  mr.anchorMax = {1, 1};
  mr.sizeDelta = {4 * px, 4 * px};
  auto bar = [&](tr::Vec2 a0, tr::Vec2 a1, tr::Vec2 pivot, tr::Vec2 size) {
    tr::SceneObject& b = w.CreateObject("FocusBar", &marker);
    auto& r = b.AddComponent<tr::UiRect>();
    r.anchorMin = a0;
    r.anchorMax = a1;
    r.pivot = pivot;
    r.sizeDelta = size;
    b.AddComponent<tr::UiImage>().color = ink;
  };
  bar({0, 1}, {1, 1}, {0.5f, 1}, {0, px});
  bar({0, 0}, {1, 0}, {0.5f, 0}, {0, px});
  bar({0, 0}, {0, 1}, {0, 0.5f}, {px, 0});
  bar({1, 0}, {1, 1}, {1, 0.5f}, {px, 0});
  marker.SetActive(false);
  focus.marker = marker.RefTo();
}

tr::SceneObject& AddCamera(tr::World& w) {
  tr::SceneObject& cam = w.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.localPosition = {0, 0, -10};
  auto& c = cam.AddComponent<tr::Camera>();
  c.background = {0.33f, 0.52f, 0.82f, 1};
  return cam;
}

tr::SceneObject& AddCanvas(tr::World& w, const char* name, int sortingOrder) {
  tr::SceneObject& o = w.CreateObject(name);
  auto& cv = o.AddComponent<tr::Canvas>();
  cv.sortingOrder = sortingOrder;
  return o;
}

tr::UiText& AddText(tr::SceneObject& o, float fontPixel, tr::Color c) {
  auto& t = o.AddComponent<tr::UiText>();
  t.fontPixel = fontPixel;
  t.color = c;
  return t;
}

tr::SceneObject& AddUi(tr::World& w, tr::SceneObject& parent, const std::string& name, tr::Vec2 anchor, tr::Vec2 pos,
                       tr::Vec2 size, tr::Vec2 pivot) {
  tr::SceneObject& o = w.CreateObject(name, &parent);
  auto& r = o.AddComponent<tr::UiRect>();
  r.SetAnchors(anchor);
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  r.pivot = pivot;
  return o;
}

}  // namespace scenes
