#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/render/layout.h"
#include "engine/ui/rect_mask.h"

namespace Engine {

Object* ScrollRect::View() const { return viewport.Get() ? viewport.Get() : GetObject(); }

void ScrollRect::Awake() {
  if (Object* view = View(); view && !view->GetComponent<RectMask>()) view->AddComponent<RectMask>();
}

void ScrollRect::MoveContent(Vec2 d) {
  Object* c = content.Get();
  if (!c) return;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  // Canvas units to the units of the content's parent.
  Vec2 scale = c->Parent() ? FrameOf(*c->Parent()).scale : Vec2{1, 1};
  if (scale.x != 0) c->Transform().anchoredPosition.x += d.x / scale.x;
  if (scale.y != 0) c->Transform().anchoredPosition.y += d.y / scale.y;
}

void ScrollRect::Clamp() {
  Object* c = content.Get();
  Object* view = View();
  if (!c || !view) return;
  Rect v = CanvasRectOf(*view), r = CanvasRectOf(*c);
  Vec2 fix{0, 0};
  auto axis = [](float vStart, float vSize, float cStart, float cSize) {
    if (cSize <= vSize) return vStart - cStart;                 // short content sits at the start
    if (cStart > vStart) return vStart - cStart;                // gap at the start
    if (cStart + cSize < vStart + vSize) return vStart + vSize - (cStart + cSize);  // gap at the end
    return 0.0f;
  };
  if (horizontal) fix.x = axis(v.x, v.width, r.x, r.width);
  if (vertical) fix.y = axis(v.y, v.height, r.y, r.height);
  if (fix.x != 0 || fix.y != 0) MoveContent(fix);
}

void ScrollRect::ScrollBy(Vec2 d) {
  Vec2 before{HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
  MoveContent(d);
  Clamp();
  Vec2 after{HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
  if (!(before == after)) onValueChanged.Raise(after);
}

float ScrollRect::HorizontalNormalizedPosition() const {
  Object* c = content.Get();
  Object* view = View();
  if (!c || !view) return 0;
  Rect v = CanvasRectOf(*view), r = CanvasRectOf(*c);
  float range = r.width - v.width;
  return range > 0 ? std::clamp((v.x - r.x) / range, 0.0f, 1.0f) : 0.0f;
}

float ScrollRect::VerticalNormalizedPosition() const {
  Object* c = content.Get();
  Object* view = View();
  if (!c || !view) return 1;
  Rect v = CanvasRectOf(*view), r = CanvasRectOf(*c);
  float range = r.height - v.height;
  return range > 0 ? 1 - std::clamp((v.y - r.y) / range, 0.0f, 1.0f) : 1.0f;
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
  Object* c = content.Get();
  Object* view = View();
  if (!c || !view) return;
  Rect v = CanvasRectOf(*view), r = CanvasRectOf(*c);
  float range = std::max(r.width - v.width, 0.0f);
  float target = v.x - range * std::clamp(t, 0.0f, 1.0f);
  bool saved = horizontal;
  horizontal = true;
  ScrollBy({target - r.x, 0});
  horizontal = saved;
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
  Object* c = content.Get();
  Object* view = View();
  if (!c || !view) return;
  Rect v = CanvasRectOf(*view), r = CanvasRectOf(*c);
  float range = std::max(r.height - v.height, 0.0f);
  float target = v.y - range * (1 - std::clamp(t, 0.0f, 1.0f));
  bool saved = vertical;
  vertical = true;
  ScrollBy({0, target - r.y});
  vertical = saved;
}

void ScrollRect::Reveal(const Object& descendant) {
  Object* view = View();
  if (!view) return;
  Rect v = CanvasRectOf(*view), r = CanvasRectOf(descendant);
  Vec2 d{0, 0};
  if (r.y < v.y) d.y = v.y - r.y;
  else if (r.Bottom() > v.Bottom()) d.y = std::max(v.Bottom() - r.Bottom(), v.y - r.y);
  if (r.x < v.x) d.x = v.x - r.x;
  else if (r.Right() > v.Right()) d.x = std::max(v.Right() - r.Right(), v.x - r.x);
  if (d.x != 0 || d.y != 0) ScrollBy(d);
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  dragStartPointer_ = event.pressPosition;
  dragStartContent_ = content ? CanvasRectOf(*content).Position() : Vec2{};
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  if (!content) return;
  Vec2 wanted = dragStartContent_ + (event.position - dragStartPointer_);
  ScrollBy(wanted - CanvasRectOf(*content).Position());
}

void ScrollRect::OnScroll(const PointerEvent& event) {
  Vec2 d = event.scrollDelta * scrollSensitivity;
  // A wheel on a horizontal-only view scrolls sideways.
  if (!vertical && horizontal && d.x == 0) d.x = d.y;
  ScrollBy({d.x, d.y});
}

void ScrollRect::LateUpdate() {
  Awake();  // the viewport may have been assigned after the component was added
  Clamp();
}

}  // namespace Engine
