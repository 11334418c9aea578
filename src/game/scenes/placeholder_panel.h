// The look of the stand-in screens: a titled paper panel in the middle of the canvas with one or two
// buttons, each carrying its autoplay hint. Every text is a string-table key.
#pragma once

#include <string>

#include "engine/object.h"

namespace Engine {
class Button;
}

namespace Vantor::Placeholders {

// A full-screen object under parent holding a centred panel with a heading and a body line; hidden
// until shown. The returned object is the screen; its panel is the child "Panel".
Engine::Object* Screen(Engine::Object* parent, const std::string& name, const std::string& headingKey,
                       const std::string& bodyKey, bool portrait);
// A button at the bottom of the screen's panel (slot 0 on the right, 1 to its left).
Engine::Button* ActionButton(Engine::Object* screen, const std::string& name, const std::string& labelKey,
                             const std::string& stage, const std::string& action, int slot = 0);

}  // namespace Vantor::Placeholders
