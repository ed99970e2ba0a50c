#pragma once
// The game's art and sound turned into engine resources, made on first use and shared.
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Sprite.h"

namespace scenes {

// The picture of that art piece; a visible magenta square for an unknown name (and a log line).
[[nodiscard]] tr::SpriteRef SpriteFor(std::string_view piece);
// The same picture with another pivot (art pixels from the top-left), for pieces a scene lays out.
[[nodiscard]] tr::SpriteRef SpriteWithPivot(std::string_view piece, float pivotX, float pivotY);
// The animation state of that name, its frames resolved to sprites; nullptr when unknown.
[[nodiscard]] std::shared_ptr<const tr::AnimState> AnimFor(std::string_view state);
// The clip of that name, its samples made when it is first played; nullptr (silence) when unknown.
[[nodiscard]] tr::SoundClip SoundFor(std::string_view clip);

// Adds an animator with the given states to `obj` (which must have a SpriteRenderer), starting in the first.
tr::SpriteAnimator& AddAnimator(tr::SceneObject& obj, const std::vector<std::string_view>& states);

}  // namespace scenes
