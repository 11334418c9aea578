// Builds an interviewee's bust: head and shoulders with the four faces and a talking mouth, as a
// CharacterView. When the art for the character exists (assets/images/characters/<name>/neutral.svg,
// happy, unsure, concerned and talk, each a whole bust), the bust shows those pictures; otherwise it
// is drawn from flat shapes in the same layers (body, head, faces, talk), so every screen works
// before the art lands.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace Vantor {

class CharacterView;

namespace Bust {

inline constexpr Engine::Vec2 kSize{640, 860};  // the bust's own reference size

// The character's short name from a view resource or picture path ("Characters/Whitcomb" -> "whitcomb").
std::string ShortName(const std::string& resourceOrPath);
// Builds the bust of that character under parent, filling the parent's rectangle.
CharacterView* Build(Engine::Object* parent, const std::string& characterName);
// Registers a character view prefab under the resource name (e.g. "Characters/Whitcomb").
void RegisterPrefab(const std::string& resourceName);

}  // namespace Bust
}  // namespace Vantor
