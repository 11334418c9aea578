/*
 * Fits the reference canvas to a window by the smaller of the two axis ratios.
 */
#include "engine/render/canvas_scaler.h"

#include <algorithm>

namespace Engine {

float CanvasScaler::ScaleFor(Vec2 window) const {
  if (window.x <= 0 || window.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  Vec2 ref = reference;
  bool portrait = window.y > window.x;
  if (portrait != (ref.y > ref.x)) ref = {ref.y, ref.x};
  // A 2400x1080 window gives min(1.25, 1) = 1, hence a 2400x1080 canvas.
  return std::min(window.x / ref.x, window.y / ref.y);
}

Vec2 CanvasScaler::CanvasSizeFor(Vec2 window) const {
  float s = ScaleFor(window);
  return {window.x / s, window.y / s};
}

}  // namespace Engine
