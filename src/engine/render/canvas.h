// Canvas and Camera: which objects the screen shows, in which order, and views that can be captured.
#pragma once

#include "engine/math.h"
#include "engine/object.h"

namespace Engine {

// On a root object: the object covers the whole screen whatever its RectTransform says, and roots
// are drawn (and hit) by ascending sortOrder; equal orders keep scene order.
class Canvas : public Component {
 public:
  int sortOrder = 0;
};

// A view of the screen that can be captured at any size: the objects under target (or every loaded
// scene when target is unset) over a background colour.
class Camera : public Component {
 public:
  Color background = Color::Hex(0x101826);
  Weak<Object> target;
};

}  // namespace Engine
