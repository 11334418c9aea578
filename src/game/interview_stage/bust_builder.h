// Builds an interviewee's bust as a CharacterView: head and shoulders with the four faces and a
// talking variant. With the character's pictures (a whole bust per face, and one talking per face)
// the bust shows them; without, it is drawn from flat shapes in the same layers (body, head, faces,
// talk), so a contact without art still has a face.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace Vantor {

class CharacterView;

namespace Bust {

inline constexpr Engine::Vec2 kSize{640, 860};  // the bust's own reference size

// The character's short name from a view resource or picture path ("Characters/Whitcomb" -> "whitcomb").
std::string ShortName(const std::string& resourceOrPath);
// The pictures of a character (paths inside assets/images/), by expression in enumeration order.
struct Pictures {
  std::array<std::string, 4> faces;
  std::array<std::string, 4> talking;
};

// Builds the bust of that character under parent, filling the parent's rectangle: from its pictures
// when given, else drawn.
CharacterView* Build(Engine::Object* parent, const std::string& characterName, const Pictures* pictures = nullptr);
// Registers a character view prefab under the resource name (e.g. "Characters/Whitcomb").
void RegisterPrefab(const std::string& resourceName, std::optional<Pictures> pictures = std::nullopt);

}  // namespace Bust
}  // namespace Vantor
