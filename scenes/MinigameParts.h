#pragma once
// Pieces of "Scene_minigame", one file per minigame: each builds its game's object tree (inactive
// until the frame picks it) with its own canvas for its texts and its what-to-do hint.
#include <array>
#include <string>

#include "game/RunState.h"
#include "platform/KeyTouch.h"
#include "platform/Physics.h"
#include "platform/World.h"

class MinigameMaster;

namespace scenes::minigame {

inline constexpr float kHintY = 372;  // canvas height of a hint's line: just under the prompt

struct Frame {
  tr::World& w;
  MinigameMaster& mm;
};

// The game's root: inactive, named as the game's behaviour, with its canvas (returned in `canvas`).
tr::SceneObject& GameRoot(const Frame& f, const char* name, tr::SceneObject*& canvas);
// A sprite of that art piece at a local position.
tr::SpriteRenderer& AddSprite(tr::World& w, tr::SceneObject& parent, const std::string& name, const std::string& piece,
                              tr::Vec2 at, int order);
// A text of the game's canvas at a canvas position (from the bottom-left).
tr::UiText& AddLabel(tr::World& w, tr::SceneObject& canvas, const std::string& name, const std::string& text, tr::Vec2 at,
                     tr::Vec2 size, float fontPixel, tr::Color color);
// A key that plays the finger's gesture at this object's place.
void AddKey(tr::SceneObject& o, const char* key, tr::KeyTouch::Gesture gesture, tr::Vec2 swipe = {});
// The what-to-do hint: a line of text and a finger that makes the gesture, shown until the
// "GO!" burst goes. `finger` is where the fingertip starts (canvas units), `stroke` its movement.
// With `hop`, the finger rests at each end of the stroke in turn (a press here, then there).
void AddHint(const Frame& f, tr::SceneObject& canvas, const std::string& text, tr::Vec2 textAt, tr::Vec2 finger, tr::Vec2 stroke,
             bool hop = false);
// A canvas position from a world one, for the texts that sit on world pieces.
[[nodiscard]] tr::Vec2 CanvasAt(tr::Vec2 world);

// One row per minigame, in the order of the rotation's numbers: the behaviour that plays it (also
// the name of its root object), the title on the ribbon, the what-to-do hint and the builder of
// its object tree.
struct Game {
  const char* behaviour;
  const char* title;
  const char* hint;
  tr::SceneObject& (*build)(const Frame& f, const Game& game);
};
extern const std::array<Game, kMinigameCount> kGames;

tr::SceneObject& BuildFanGame(const Frame& f, const Game& game);
tr::SceneObject& BuildMusicGame(const Frame& f, const Game& game);
tr::SceneObject& BuildPhoneGame(const Frame& f, const Game& game);
tr::SceneObject& BuildBrasGame(const Frame& f, const Game& game);
tr::SceneObject& BuildMailGame(const Frame& f, const Game& game);

// The templates the games make while playing.
tr::TemplateRef BraTemplate();
tr::TemplateRef LetterTemplate();

}  // namespace scenes::minigame
