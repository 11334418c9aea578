// ScrollRect: a viewport that shows part of a larger content object, scrolled by dragging, the
// wheel, or keyboard focus moving onto a control inside it. The content never leaves the viewport
// edges (it is clamped, not elastic).
#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler,
                   public IScrollHandler {
 public:
  Weak<Object> content;        // the moving object, usually anchored to the viewport's top
  Weak<Object> viewport;       // the visible window; the scroll rect's own object when unset
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 80;  // canvas units per wheel notch
  Event<Vec2> onValueChanged;    // the normalized position after a scroll

  // 0 at the left / bottom, 1 at the right / top (so a new list starts at vertical 1).
  float HorizontalNormalizedPosition() const;
  float VerticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float t);
  void SetVerticalNormalizedPosition(float t);
  void ScrollBy(Vec2 canvasDelta);  // moves the content (positive y moves it down), then clamps
  // Scrolls just enough for an object inside the content to be fully visible.
  void Reveal(const Object& descendant);

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent&) override {}
  void OnScroll(const PointerEvent& event) override;

 protected:
  void Awake() override;        // clips the viewport's children
  void LateUpdate() override;   // keeps the content inside its limits as sizes change

 private:
  Object* View() const;
  void MoveContent(Vec2 canvasDelta);  // without clamping
  void Clamp();
  Vec2 dragStartPointer_, dragStartContent_;
};

}  // namespace Engine
