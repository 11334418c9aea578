// Placing objects on the canvas: each object's rectangle from its RectTransform and its parents'.
#pragma once

#include "engine/math.h"
#include "engine/rect_transform.h"

namespace Engine {

class Object;

// Where an object landed: its rectangle in canvas units and the scale its content is drawn at.
struct LayoutFrame {
  Rect rect;           // canvas units, after every localScale on the way down
  Vec2 scale{1, 1};    // product of the localScale of the object and its ancestors
};

// The frame of a child with transform t inside its parent's frame.
LayoutFrame ChildFrame(const LayoutFrame& parent, const RectTransform& t);
// The frame of an object on the current display's canvas (see display.h), walking up its parents.
LayoutFrame FrameOf(const Object& object);
// FrameOf(object).rect: the object's rectangle in canvas units.
Rect CanvasRectOf(const Object& object);

}  // namespace Engine
