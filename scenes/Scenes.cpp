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
  world.BindKey("space", {names::kButtonJump, "ButtonResume", "ButtonFocusOk", "ButtonGo", "ButtonAdButton", "ButtonNext"});
  world.BindKey("up", {names::kButtonJump, "ButtonScrollUp", "ButtonFocusPrev"});
  world.BindKey("down", {"ButtonScrollDown", "ButtonFocusNext"});
  world.BindKey("left", {"ButtonFocusPrev"});
  world.BindKey("right", {"ButtonFocusNext"});
  world.BindKey("f", {names::kButtonBeam});
  world.BindKey("x", {names::kButtonBeam});
  world.BindKey("return", {"ButtonCloseAd", "ButtonResume", "ButtonOk", "ButtonFinalSubmit", "ButtonFocusOk", "ButtonGo",
                           "ButtonContinue", "ButtonNext"});
  world.BindKey("start", {"ButtonCloseAd", "ButtonResume", "ButtonPause", "ButtonOk", "ButtonFocusOk", "ButtonGo",
                          "ButtonContinue", "ButtonNext"});
  world.BindKeyTap("space");
  world.BindKeyTap("return");
  world.BindKeyTap("start");
  world.BindKey("escape", {"ButtonCloseAd", "ButtonResume", "ButtonBack", "ButtonNah", "ButtonMenu0", "ButtonPause"});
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
