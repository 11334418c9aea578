#include "engine/ui/stack_layout.h"

namespace Engine {

void StackLayout::Arrange() {
  Object* self = GetObject();
  if (!self) return;
  float pos = vertical ? paddingTop : paddingLeft;
  bool first = true;
  for (Object* child : self->Children()) {
    if (!child->ActiveSelf()) continue;
    if (!first) pos += spacing;
    first = false;
    RectTransform& t = child->Transform();
    Vec2 size = t.sizeDelta;
    if (vertical) {
      float h = size.y;
      if (stretchAcross) {
        t.anchorMin = {0, 0};
        t.anchorMax = {1, 0};
        t.pivot.x = 0.5f;
        t.sizeDelta.x = -(paddingLeft + paddingRight);
        t.anchoredPosition.x = (paddingLeft - paddingRight) * 0.5f;
      } else {
        t.anchorMin.y = t.anchorMax.y = 0;
      }
      t.pivot.y = 0;
      t.anchoredPosition.y = pos;
      pos += h * t.localScale.y;
    } else {
      float w = size.x;
      if (stretchAcross) {
        t.anchorMin = {0, 0};
        t.anchorMax = {0, 1};
        t.pivot.y = 0.5f;
        t.sizeDelta.y = -(paddingTop + paddingBottom);
        t.anchoredPosition.y = (paddingTop - paddingBottom) * 0.5f;
      } else {
        t.anchorMin.x = t.anchorMax.x = 0;
      }
      t.pivot.x = 0;
      t.anchoredPosition.x = pos;
      pos += w * t.localScale.x;
    }
  }
  extent_ = pos + (vertical ? paddingBottom : paddingRight);
  if (!fitContent) return;
  RectTransform& t = self->Transform();
  if (vertical) t.sizeDelta.y = extent_;
  else t.sizeDelta.x = extent_;
}

}  // namespace Engine
