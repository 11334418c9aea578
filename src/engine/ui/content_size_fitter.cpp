/*
 * Measures content and writes the object's sizeDelta: a Text decides if there is one, else a
 * StackLayout, else a GridLayout. Width is settled before height, because the height of a wrapped
 * text depends on it.
 */
#include "engine/ui/content_size_fitter.h"

#include <algorithm>

#include "engine/render/layout.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/text.h"

namespace Engine {

void ContentSizeFitter::Fit() {
  Object* self = GetObject();
  if (!self) return;
  RectTransform& t = self->Transform();
  // A hi of 0 or less means no maximum, and lo wins over hi: v = 70, lo = 80, hi = 60 gives 80.
  auto clampTo = [](float v, float lo, float hi) { return std::max(lo, hi > 0 ? std::min(v, hi) : v); };
  if (auto* text = self->GetComponent<Text>()) {
    float width = 0;
    if (horizontal == Fit::Preferred) {
      width = text->PreferredSize(0).x + 2 * paddingX;
      if (t.maxSize.x > 0 && width > t.maxSize.x) width = t.maxSize.x;  // too long for one line: wrap at the limit
      t.sizeDelta.x = clampTo(width, t.minSize.x, t.maxSize.x);
    }
    if (vertical == Fit::Preferred) {
      if (horizontal != Fit::Preferred) width = CanvasRectOf(*self).width / std::max(FrameOf(*self).scale.x, 1e-6f);
      float h = text->PreferredSize(text->wrap ? std::max(width - 2 * paddingX, 1.0f) : 0).y + 2 * paddingY;
      t.sizeDelta.y = clampTo(h, t.minSize.y, t.maxSize.y);
    }
    return;
  }
  float extent = -1;
  if (auto* stack = self->GetComponent<StackLayout>()) {
    stack->Arrange();
    extent = stack->Extent();
    // The extent of a horizontal stack is a width, so the height stays as it is.
    if (!stack->vertical) {
      if (horizontal == Fit::Preferred) t.sizeDelta.x = clampTo(extent + 2 * paddingX, t.minSize.x, t.maxSize.x);
      return;
    }
  } else if (auto* grid = self->GetComponent<GridLayout>()) {
    grid->Arrange();
    extent = grid->Extent();
  }
  // A grid or stack of extent 0 still counts and leaves just the padding; -1 means neither was
  // found.
  if (extent >= 0 && vertical == Fit::Preferred) t.sizeDelta.y = clampTo(extent + 2 * paddingY, t.minSize.y, t.maxSize.y);
}

}  // namespace Engine
