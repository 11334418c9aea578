#include "game/paper/fitted_rows.h"

#include <algorithm>

#include "engine/render/display.h"
#include "engine/render/layout.h"
#include "engine/ui/stack_layout.h"

namespace Vantor::Paper {

using namespace Engine;

namespace {

// The object's size in reference units, as its parent lays it out.
Vec2 ReferenceSize(const Object& o) {
  LayoutFrame frame = FrameOf(o);
  return {frame.scale.x != 0 ? frame.rect.width / frame.scale.x : 0, frame.scale.y != 0 ? frame.rect.height / frame.scale.y : 0};
}

}  // namespace

void FittedRows::Add(Object* row, Text* text, float horizontalInsets, float padY, float minHeight) {
  text->minFontSize = 0;  // the list chooses one size for all of its rows
  text->wrap = true;
  rows_.push_back({row, text, horizontalInsets, padY, minHeight});
  signature_.clear();
}

void FittedRows::Fit() {
  Object* self = GetObject();
  auto* stack = self ? self->GetComponent<StackLayout>() : nullptr;
  if (!stack) return;
  float width = ReferenceSize(*self).x - stack->paddingLeft - stack->paddingRight;
  Object* view = viewport.Get();
  float room = view ? ReferenceSize(*view).y : 0;

  std::vector<Row*> shown;
  float drawnScale = FrameOf(*self).scale.y;  // a scaled page lays its text out at its own pixel size
  std::string signature = std::to_string(width) + "|" + std::to_string(room) + "|" + std::to_string(drawnScale);
  for (Row& r : rows_) {
    Object* row = r.row.Get();
    Text* text = r.text.Get();
    if (!row || !text || !row->ActiveSelf()) continue;
    shown.push_back(&r);
    signature += "|" + text->GetText();
  }
  // Rows that are not fitted (headings) and the spacing between all the rows take their share first.
  float fixed = stack->paddingTop + stack->paddingBottom;
  int children = 0;
  for (Object* child : self->Children()) {
    if (!child->ActiveSelf()) continue;
    ++children;
    bool fitted = std::any_of(shown.begin(), shown.end(), [&](Row* r) { return r->row.Get() == child; });
    if (!fitted) fixed += child->Transform().sizeDelta.y;
    signature += fitted ? "+" : "-";
  }
  fixed += stack->spacing * std::max(0, children - 1);
  if (signature == signature_ && width > 0) {
    stack->Arrange();
    return;
  }
  signature_ = signature;
  if (width <= 0) return;

  std::vector<float> heights(shown.size());
  auto measure = [&](float size) {
    float total = fixed;
    for (size_t i = 0; i < shown.size(); ++i) {
      Text* text = shown[i]->text.Get();
      text->fontSize = size;
      // Wrapped at the size it is drawn, a text may take a line more than at the reference size.
      float drawn = drawnScale > 0 ? text->Layout().size.y / (Display::Scale() * drawnScale) : 0;
      float h = std::max(text->PreferredSize(std::max(1.0f, width - shown[i]->insets)).y, drawn) + 2 * shown[i]->padY;
      heights[i] = std::max(h, shown[i]->minHeight);
      total += heights[i];
    }
    return total;
  };
  size_ = maxSize;
  float total = measure(size_);
  while (room > 0 && total > room && size_ > minSize) {
    size_ = std::max(minSize, size_ - 1);
    total = measure(size_);
  }
  overflows_ = room > 0 && total > room + 0.5f;
  for (size_t i = 0; i < shown.size(); ++i) shown[i]->row.Get()->Transform().sizeDelta.y = heights[i];
  stack->Arrange();
}

}  // namespace Vantor::Paper
