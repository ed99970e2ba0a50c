#pragma once
// The names the game's rules rely on and the scenes must carry: scene names, the objects the game
// finds by name, the run scene's collider tags and its hold buttons. Written here only.
namespace names {

inline constexpr const char* kSceneTitle = "Scene_title";
inline constexpr const char* kSceneCutscene = "Scene_cutscene";
inline constexpr const char* kSceneRun = "Scene_run";
inline constexpr const char* kSceneMinigame = "Scene_minigame";

// Objects found by name on every scene load (Master) or by the minigame frame's scene.
inline constexpr const char* kStatdrawer = "Statdrawer";
inline constexpr const char* kCanvas = "Canvas";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kMinigameMaster = "MinigameMaster";

// Collider tags of the run scene.
inline constexpr const char* kTagCollectible = "Collectible";  // items
inline constexpr const char* kTagOverscore = "Overscore";      // the space above an obstacle
inline constexpr const char* kTagBounce = "Bounce";            // the top of an obstacle
inline constexpr const char* kTagHurt = "Hurt";                // what hurts the hero
inline constexpr const char* kTagBoss = "Boss";                // the boss, which only the beam hits
inline constexpr const char* kTagPlayer = "Player";            // the hero himself

// The run's hold buttons, also bound to keys.
inline constexpr const char* kButtonJump = "ButtonJump";
inline constexpr const char* kButtonBeam = "ButtonBeam";

}  // namespace names
