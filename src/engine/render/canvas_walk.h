// Visiting the objects on screen in drawing order, with each one's paint state.
//
// The order is the drawing order: roots of the loaded scenes (then the persistent scene) by Canvas
// sortOrder, each subtree depth first, a parent before its children. Hit-testing walks the same way
// and takes the last hit, so the topmost target is the one drawn last.
#pragma once

#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/render/drawable.h"

namespace Engine {

class Object;

// The root objects the screen shows, in drawing order.
std::vector<Object*> CanvasRoots();

// Visits the active objects under roots on a canvas of that size, each with the state it is drawn in
// (its own mask clips only its children). enter returns false to skip an object's children; leave
// (optional) runs after them.
void WalkCanvas(const std::vector<Object*>& roots, Vec2 canvasSize,
                const std::function<bool(Object&, const PaintState&)>& enter,
                const std::function<void(Object&, const PaintState&)>& leave = {});

// The paint state of one object on the current display's canvas, found by walking down from its root.
PaintState PaintStateOf(const Object& object);
// PaintStateOf(object).interactable without laying anything out (asked by every control every frame).
bool InteractableOf(const Object& object);

}  // namespace Engine
