// Scaling of the 1920x1080 reference canvas to a window of any size, landscape or portrait.
//
// Layout is authored in reference units. A landscape window shows a canvas 1920 units wide or 1080
// units high, whichever fits (the other side grows); a portrait window turns the reference to
// 1080x1920 the same way, so controls keep their size on a tall phone screen.
#pragma once

#include "engine/math.h"

namespace Engine {

struct CanvasScaler {
  Vec2 reference{1920, 1080};  // the authored canvas, landscape

  // Output pixels per reference unit for a window of that size.
  float ScaleFor(Vec2 windowPixels) const;
  // The canvas size in reference units that fills the window.
  Vec2 CanvasSizeFor(Vec2 windowPixels) const;
};

}  // namespace Engine
