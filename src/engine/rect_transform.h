// Where an object sits on the UI canvas: anchors, pivot and offsets relative to its parent.
#pragma once

#include "engine/math.h"

namespace Engine {

// Layout data of one object. Anchors and pivot are fractions of the parent's rectangle (0,0 top-left);
// offsets are in reference-canvas pixels (1920x1080).
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // pivot offset from the anchors' reference point
  Vec2 sizeDelta{100, 100};     // size beyond the anchors' span
  Vec2 localScale{1, 1};
};

}  // namespace Engine
