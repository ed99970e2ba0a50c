#pragma once
// The game's four scenes and every behaviour class, as the app boots them.
#include "game/KeyFocus.h"
#include "game/SceneNames.h"
#include "platform/World.h"
#include "scenes/Layers.h"

namespace scenes {

// Canvas units per art pixel: every picture on a canvas is drawn at the world's pixel size
// (the 720-unit-high canvas over 2.5 world units of 72 art pixels each).
inline constexpr float kCanvasPerArtPixel = 4;

// Registers the four scenes and the keyboard bindings of the on-screen buttons.
void RegisterScenes(tr::World& world);
// The keys that press the on-screen buttons (part of RegisterScenes).
void BindGameKeys(tr::World& world);
// Registers every behaviour class by name for the simulator (idempotent).
void RegisterAllClasses();

// Scene builders, one per file.
void BuildTitleScene(tr::World& w);
void BuildRunScene(tr::World& w);
void BuildCutsceneScene(tr::World& w);
void BuildMinigameScene(tr::World& w);

// Shared pieces.
tr::SceneObject& AddCamera(tr::World& w);
// A full-screen canvas object, by default the one the master finds.
tr::SceneObject& AddCanvas(tr::World& w, const char* name = names::kCanvas, int sortingOrder = layer::kCanvas);
// A text element in the game's pixel font on `o`, `fontPixel` screen pixels per font pixel.
tr::UiText& AddText(tr::SceneObject& o, float fontPixel, tr::Color c = {1, 1, 1, 1});
// A UI child with a layout rectangle.
tr::SceneObject& AddUi(tr::World& w, tr::SceneObject& parent, const std::string& name, tr::Vec2 anchor, tr::Vec2 pos,
                       tr::Vec2 size, tr::Vec2 pivot = {0.5f, 0.5f});
// The pause overlay and its behaviour (persistent, built with the title's persistent objects).
void AddPauseMenu(tr::World& w);
// The HUD's pause button, "ButtonPause", at `pos` from `anchor` on `canvas`.
void AddPauseButton(tr::World& w, tr::SceneObject& canvas, tr::Vec2 anchor, tr::Vec2 pos);
// The band over a stored run played back (persistent): its label and two buttons, which the
// playback reads itself ("ButtonReplayBack", "ButtonReplayFast").
struct ReplayOverlay {
  tr::SceneObject* root = nullptr;
  tr::UiText* label = nullptr;
  tr::UiRect* back = nullptr;
  tr::UiRect* fast = nullptr;
  tr::UiText* fastLabel = nullptr;
};
ReplayOverlay AddReplayOverlay(tr::World& w);
// Keys for `focus` on `holder`: the zero-sized buttons "ButtonFocusUp" ... "ButtonFocusOk" that
// the key bindings press, and the focus frame (four bars one art pixel thick, `px` canvas units),
// made a child of `frameParent` and hidden until the focus shows.
void AddFocusKeys(tr::World& w, tr::SceneObject& holder, tr::SceneObject& frameParent, KeyFocus& focus, float px = 4);
// The floating score number template.
tr::TemplateRef ScorePopupTemplate();

}  // namespace scenes
