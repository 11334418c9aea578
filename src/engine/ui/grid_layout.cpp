/*
 * Lays out the active children of its object row by row from the top left, by writing their
 * anchors, pivots, sizes and positions. Arrange gathers the children that take part, settles one
 * column width, then lets each row start where the last one ended.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>

#include "engine/render/layout.h"
#include "engine/ui/layout_element.h"

namespace Engine {

void GridLayout::Arrange() {
  Object* self = GetObject();
  if (!self) return;
  std::vector<Object*> children;
  for (Object* child : self->Children()) {
    if (!child->ActiveSelf()) continue;
    if (auto* e = child->GetComponent<LayoutElement>(); e && e->Enabled() && e->ignoreLayout) continue;
    children.push_back(child);
  }
  int cols = std::max(columns, 1);
  LayoutFrame frame = FrameOf(*self);
  // Dividing by the scale gives the object's own units, the ones padding and cells use: 400 wide,
  // two columns, spacing 16 and no padding make cells of (400 - 16) / 2 = 192.
  float ownWidth = frame.scale.x != 0 ? frame.rect.width / frame.scale.x : 0;
  float width = cellWidth > 0 ? cellWidth
                              : std::max(0.0f, (ownWidth - paddingLeft - paddingRight - spacingX * (cols - 1)) / cols);
  float y = paddingTop;
  rows_ = 0;
  for (size_t start = 0; start < children.size(); start += cols) {
    size_t end = std::min(children.size(), start + cols);
    float rowHeight = cellHeight;
    if (rowHeight <= 0)
      for (size_t i = start; i < end; ++i) {
        const RectTransform& t = children[i]->Transform();
        float h = std::max(t.sizeDelta.y, t.minSize.y);
        if (t.maxSize.y > 0) h = std::min(h, t.maxSize.y);
        rowHeight = std::max(rowHeight, h);
      }
    for (size_t i = start; i < end; ++i) {
      RectTransform& t = children[i]->Transform();
      t.anchorMin = t.anchorMax = {0, 0};
      t.pivot = {0, 0};
      t.sizeDelta = {width, cellHeight > 0 ? cellHeight : std::max(t.sizeDelta.y, t.minSize.y)};
      t.anchoredPosition = {paddingLeft + static_cast<float>(i - start) * (width + spacingX), y};
    }
    y += rowHeight + spacingY;
    ++rows_;
  }
  // Takes back the gap added after the last row.
  if (rows_ > 0) y -= spacingY;
  extent_ = y + paddingBottom;
  if (fitContent) self->Transform().sizeDelta.y = extent_;
}

}  // namespace Engine
