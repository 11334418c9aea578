/*
 * Stores a layout function and runs it with the canvas size, remembering that size so that a
 * resize which leaves the canvas unchanged does not run it again.
 */
#include "engine/ui/canvas_layout.h"

#include "engine/render/display.h"

namespace Engine {

void CanvasLayout::SetLayout(LayoutFunction layout) {
  layout_ = std::move(layout);
  if (IsActiveAndEnabled()) Relayout();
}

void CanvasLayout::Relayout() {
  if (!layout_) return;
  // Recorded before the call, so LaidOutFor is already current inside the layout function.
  laidOutFor_ = Display::CanvasSize();
  layout_(laidOutFor_);
}

void CanvasLayout::OnEnable() {
  Weak<CanvasLayout> self = this;
  resized_ = Display::OnResized().Scoped([self](Vec2, Vec2) {
    CanvasLayout* me = self.Get();
    if (me && me->IsActiveAndEnabled() && Display::CanvasSize() != me->laidOutFor_) me->Relayout();
  });
  if (Display::CanvasSize() != laidOutFor_) Relayout();
}

void CanvasLayout::OnDisable() { resized_.Reset(); }

}  // namespace Engine
