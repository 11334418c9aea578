// The pictures the content records name (portraits, challenge icons, briefing rooms, the president's
// help button): a registered prefab of that name, else the picture assets/images/<name>.svg or .png,
// else a simple placeholder drawn in the desk's palette, so every screen shows something fitting.
#pragma once

#include <string>

#include "engine/object.h"

namespace Vantor::ContentPictures {

enum class Kind { Portrait, ChallengeIcon, Setting, HelpButton };

// Builds the picture named name under parent, stretched over it; null for an empty name.
Engine::Object* Instantiate(const std::string& name, Engine::Object* parent, Kind kind);

// A president's room: its layers back to front (assets/images/<name>/{wall,window,furniture,desk}.svg)
// with the president's bust (assets/images/characters/<presidentId>/neutral.svg) seated behind the
// desk, on a 1920 x 1080 mount; the room as one picture, or drawn, when it has no layers.
Engine::Object* InstantiateRoom(const std::string& name, const std::string& presidentId, Engine::Object* parent);

}  // namespace Vantor::ContentPictures
