/*
 * Takes the ratio from the field or else from the Image's picture, then writes the object's size
 * into its RectTransform. Measured frames are divided by their scale, floored at 1e-6, to get back
 * to unscaled units.
 */
#include "engine/ui/aspect_fitter.h"

#include <algorithm>

#include "engine/render/layout.h"
#include "engine/ui/image.h"

namespace Engine {

void AspectFitter::Fit() {
  Object* self = GetObject();
  if (!self) return;
  float r = ratio;
  if (r <= 0)
    if (auto* image = self->GetComponent<Image>(); image && image->picture && image->picture->Height() > 0)
      r = static_cast<float>(image->picture->Width()) / static_cast<float>(image->picture->Height());
  // Without a picture of positive height r is still not positive, and the rectangle keeps its
  // size.
  if (r <= 0) return;
  RectTransform& t = self->Transform();
  switch (mode) {
    case Mode::WidthControlsHeight: {
      float w = CanvasRectOf(*self).width / std::max(FrameOf(*self).scale.x, 1e-6f);
      t.anchorMin.y = t.anchorMax.y;
      t.sizeDelta.y = w / r;
      break;
    }
    case Mode::HeightControlsWidth: {
      float h = CanvasRectOf(*self).height / std::max(FrameOf(*self).scale.y, 1e-6f);
      t.anchorMin.x = t.anchorMax.x;
      t.sizeDelta.x = h * r;
      break;
    }
    case Mode::FitInParent:
    case Mode::EnvelopeParent: {
      Object* parent = self->Parent();
      if (!parent) return;
      LayoutFrame pf = FrameOf(*parent);
      Vec2 ps{pf.rect.width / std::max(pf.scale.x, 1e-6f), pf.rect.height / std::max(pf.scale.y, 1e-6f)};
      if (ps.x <= 0 || ps.y <= 0) return;
      // With a 200 by 100 parent and r = 1, 2 < 1 is false: fitting takes 100 by 100, enveloping
      // 200 by 200.
      bool widthBound = (ps.x / ps.y < r) == (mode == Mode::FitInParent);
      Vec2 size = widthBound ? Vec2{ps.x, ps.x / r} : Vec2{ps.y * r, ps.y};
      t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
      t.anchoredPosition = {0, 0};
      t.sizeDelta = size;
      break;
    }
  }
}

}  // namespace Engine
