// Lays a built screen out again for a new canvas (a resized or turned window): the screen's builder
// runs once more into a hidden copy for the new canvas, and the copy's placement (rectangles, text
// sizes and alignment, stack directions) is carried over, object by object and by name, onto the
// live screen, which keeps its state, pictures and listeners. The copy is destroyed at once.
#pragma once

#include <functional>

#include "engine/object.h"
#include "game/contracts/screen_registry.h"

namespace Vantor::Relayout {

using Builder = std::function<Engine::Object*(const ScreenContext& context)>;  // returns the screen's root

// Copies placement from `from` onto `to` and their children matched by name and order.
void CopyPlacement(const Engine::Object& from, Engine::Object& to);
// Adds to the live screen root a canvas layout that rebuilds and copies whenever the canvas changes.
void OnCanvasChange(Engine::Object* liveRoot, const ScreenContext& context, Builder build);

}  // namespace Vantor::Relayout
