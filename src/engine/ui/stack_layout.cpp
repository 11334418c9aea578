/*
 * Lays out an object's children in a row or column by writing their anchors, pivots, positions and
 * sizes. Arrange first collects the children that take part, then divides the leftover length
 * among the flexible ones, then walks them in order with a running position. The sizes written by
 * the second step are what the walk reads, so that order matters. The end position becomes the
 * extent, which can also be written back as the object's own size.
 */
#include "engine/ui/stack_layout.h"

#include <algorithm>

#include "engine/render/layout.h"
#include "engine/ui/layout_element.h"

namespace Engine {

namespace {

const LayoutElement* ElementOf(const Object& child) {
  auto* e = child.GetComponent<LayoutElement>();
  return e && e->Enabled() ? e : nullptr;
}

// The object's own size in reference units, as its parent lays it out.
Vec2 OwnSize(const Object& self) {
  // The frame's rectangle includes the accumulated scale; dividing it out gives units that match
  // the children's sizeDelta. A zero scale gives size 0 instead of a division by zero.
  LayoutFrame frame = FrameOf(self);
  return {frame.scale.x != 0 ? frame.rect.width / frame.scale.x : 0, frame.scale.y != 0 ? frame.rect.height / frame.scale.y : 0};
}

}  // namespace

void StackLayout::Arrange() {
  Object* self = GetObject();
  if (!self) return;
  std::vector<Object*> children;
  for (Object* child : self->Children()) {
    // Skipped children keep their transforms and take neither length nor spacing.
    if (!child->ActiveSelf()) continue;
    if (auto* e = ElementOf(*child); e && e->ignoreLayout) continue;
    children.push_back(child);
  }
  // Flexible children share what the fixed ones and the spacing leave of the stack's length.
  float fixed = 0, weights = 0;
  for (Object* child : children) {
    auto* e = ElementOf(*child);
    if (e && e->flexible > 0) weights += e->flexible;
    else fixed += (vertical ? child->Transform().sizeDelta.y * child->Transform().localScale.y
                            : child->Transform().sizeDelta.x * child->Transform().localScale.x);
  }
  // With fitContent the object's length comes from the children, so there is no leftover to share
  // and flexible children keep their current size.
  if (weights > 0 && !fitContent) {
    Vec2 own = OwnSize(*self);
    float length = vertical ? own.y - paddingTop - paddingBottom : own.x - paddingLeft - paddingRight;
    // For a length of 400, a fixed child of 100 and two flexible ones with spacing 10, 280 is
    // left; weights 1 and 3 get 70 and 210. Overfull stacks leave 0.
    float left = std::max(0.0f, length - fixed - spacing * std::max<int>(0, static_cast<int>(children.size()) - 1));
    for (Object* child : children) {
      auto* e = ElementOf(*child);
      if (!e || e->flexible <= 0) continue;
      RectTransform& t = child->Transform();
      float share = left * e->flexible / weights;
      float scale = vertical ? t.localScale.y : t.localScale.x;
      // The share is a length in the parent, so a child at scale 0.5 needs twice that sizeDelta to
      // cover it.
      float size = scale != 0 ? share / scale : 0;
      // Limits apply to one child at a time: what a limited child gains or gives up is not shared
      // out again. The maximum comes last and wins over the minimum; 0 means no maximum.
      if (vertical) t.sizeDelta.y = std::max(size, t.minSize.y);
      else t.sizeDelta.x = std::max(size, t.minSize.x);
      if (vertical && t.maxSize.y > 0) t.sizeDelta.y = std::min(t.sizeDelta.y, t.maxSize.y);
      if (!vertical && t.maxSize.x > 0) t.sizeDelta.x = std::min(t.sizeDelta.x, t.maxSize.x);
    }
  }

  float pos = vertical ? paddingTop : paddingLeft;
  bool first = true;
  for (Object* child : children) {
    if (!first) pos += spacing;
    first = false;
    RectTransform& t = child->Transform();
    Vec2 size = t.sizeDelta;
    if (vertical) {
      // The limited height only advances the position here; sizeDelta.y keeps its value.
      float h = std::max(size.y, t.minSize.y);
      if (t.maxSize.y > 0) h = std::min(h, t.maxSize.y);
      if (stretchAcross) {
        t.anchorMin = {0, 0};
        t.anchorMax = {1, 0};
        t.pivot.x = 0.5f;
        // With anchors at both edges, sizeDelta is relative to the parent's width. Paddings of 10
        // and 30 in a width of 200 give -40 and an offset of -10, so the child covers 10 to 170.
        t.sizeDelta.x = -(paddingLeft + paddingRight);
        t.anchoredPosition.x = (paddingLeft - paddingRight) * 0.5f;
      } else {
        t.anchorMin.y = t.anchorMax.y = 0;
      }
      // A pivot at the leading edge makes the anchored position the child's start, whatever its
      // size.
      t.pivot.y = 0;
      t.anchoredPosition.y = pos;
      pos += h * t.localScale.y;
    } else {
      float w = std::max(size.x, t.minSize.x);
      if (t.maxSize.x > 0) w = std::min(w, t.maxSize.x);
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
  // Paddings of 8, children of 50 and 30 and spacing 16 give 8 + 50 + 16 + 30 + 8 = 112; without
  // children only the paddings remain.
  extent_ = pos + (vertical ? paddingBottom : paddingRight);
  if (!fitContent) return;
  RectTransform& t = self->Transform();
  if (vertical) t.sizeDelta.y = extent_;
  else t.sizeDelta.x = extent_;
}

}  // namespace Engine
