#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/layout.h"
#include "engine/time.h"
#include "engine/ui/rect_mask.h"

namespace Engine {

Object* ScrollRect::View() const { return viewport.Get() ? viewport.Get() : GetObject(); }

void ScrollRect::Awake() {
  // Adds the mask only when it is missing, because LateUpdate calls this every frame.
  if (Object* view = View(); view && !view->GetComponent<RectMask>()) view->AddComponent<RectMask>();
}

void ScrollRect::MoveContent(Vec2 d) {
  Object* c = content.Get();
  if (!c) return;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  // Canvas units to the units of the content's parent.
  Vec2 scale = c->Parent() ? FrameOf(*c->Parent()).scale : Vec2{1, 1};
  // With a parent scale of 1.5, a canvas delta of 30 changes the anchored position by 20. A zero
  // scale would divide by zero, so that axis is left alone.
  if (scale.x != 0) c->Transform().anchoredPosition.x += d.x / scale.x;
  if (scale.y != 0) c->Transform().anchoredPosition.y += d.y / scale.y;
}

void ScrollRect::Clamp() {
  Object* c = content.Get();
  Object* view = View();
  if (!c || !view) return;
  Rect v = CanvasRectOf(*view), r = CanvasRectOf(*c);
  Vec2 fix{0, 0};
  // Returns the shift one axis needs. For a view from 0 to 100 and content of 300 at -250, the
  // content ends at 50, so the result is 50 and it lands at -200. Short content must be tested
  // first, since it cannot satisfy both edge rules.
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
  // Comparing positions before and after the clamp means a push against an edge raises no event.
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
  // Canvas y grows downwards, hence the inversion: content of 300 at -50 in a view of 100 at 0
  // gives 1 - 50/200 = 0.75. Content that fits counts as being at the top.
  return range > 0 ? 1 - std::clamp((v.y - r.y) / range, 0.0f, 1.0f) : 1.0f;
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
  Object* c = content.Get();
  Object* view = View();
  if (!c || !view) return;
  Rect v = CanvasRectOf(*view), r = CanvasRectOf(*c);
  float range = std::max(r.width - v.width, 0.0f);
  float target = v.x - range * std::clamp(t, 0.0f, 1.0f);
  // MoveContent and Clamp skip a disabled axis, so the flag is switched on for this call and then
  // restored.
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
  // Inverse of the getter: 0.75 with a range of 200 and the view at 0 puts the content at -50.
  float target = v.y - range * (1 - std::clamp(t, 0.0f, 1.0f));
  bool saved = vertical;
  vertical = true;
  ScrollBy({0, target - r.y});
  vertical = saved;
}

void ScrollRect::Reveal(const Object& descendant) { Reveal(CanvasRectOf(descendant)); }

void ScrollRect::Reveal(Rect r) {
  Object* view = View();
  if (!view) return;
  Rect v = CanvasRectOf(*view);
  Vec2 d{0, 0};
  if (r.y < v.y) d.y = v.y - r.y;
  else if (r.Bottom() > v.Bottom()) d.y = std::max(v.Bottom() - r.Bottom(), v.y - r.y);
  if (r.x < v.x) d.x = v.x - r.x;
  else if (r.Right() > v.Right()) d.x = std::max(v.Right() - r.Right(), v.x - r.x);
  if (d.x != 0 || d.y != 0) ScrollBy(d);
}

void ScrollRect::Page(int pages) {
  Rect v = ViewRect();
  float overlap = 48;  // keeps the last line of the old page in sight
  Interrupted();
  // The step is never less than half the view: 400 gives 352, but 60 gives 30 rather than 12. When
  // both axes are on, only the vertical one pages.
  ScrollBy({horizontal && !vertical ? -pages * std::max(v.width - overlap, v.width * 0.5f) : 0,
            vertical ? -pages * std::max(v.height - overlap, v.height * 0.5f) : 0});
}

void ScrollRect::ScrollToStart() {
  Interrupted();
  if (vertical) SetVerticalNormalizedPosition(1);
  if (horizontal) SetHorizontalNormalizedPosition(0);
}

void ScrollRect::ScrollToEnd() {
  Interrupted();
  if (vertical) SetVerticalNormalizedPosition(0);
  if (horizontal) SetHorizontalNormalizedPosition(1);
}

Rect ScrollRect::ViewRect() const {
  Object* view = View();
  return view ? CanvasRectOf(*view) : Rect{};
}

Rect ScrollRect::ContentRect() const { return content ? CanvasRectOf(*content.Get()) : Rect{}; }

bool ScrollRect::CutAtStart() const {
  Rect v = ViewRect(), r = ContentRect();
  // The half unit of slack keeps rounding from counting as cut-off content.
  return (vertical && r.y < v.y - 0.5f) || (horizontal && r.x < v.x - 0.5f);
}

bool ScrollRect::CutAtEnd() const {
  Rect v = ViewRect(), r = ContentRect();
  return (vertical && r.Bottom() > v.Bottom() + 0.5f) || (horizontal && r.Right() > v.Right() + 0.5f);
}

// Without the content check, a missing content object would pass as being at the end.
bool ScrollRect::AtEnd() const { return content && !CutAtEnd(); }

void ScrollRect::Interrupted() {
  velocity_ = {0, 0};
  lastInterruption_ = Time::unscaledTime;
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
  dragStartPointer_ = event.pressPosition;
  dragStartContent_ = content ? CanvasRectOf(*content).Position() : Vec2{};
  dragging_ = true;
  Interrupted();
  samples_.clear();
  samples_.push_back({Time::unscaledTime, event.position});
}

void ScrollRect::OnDrag(const PointerEvent& event) {
  if (!content) return;
  // Measured from the start of the drag, not from the last event. After pulling past an edge, the
  // pointer has to come back the same distance before the content moves again.
  Vec2 wanted = dragStartContent_ + (event.position - dragStartPointer_);
  ScrollBy(wanted - CanvasRectOf(*content).Position());
  lastInterruption_ = Time::unscaledTime;
  samples_.push_back({Time::unscaledTime, event.position});
  // Only the last tenth of a second counts towards the release speed.
  while (samples_.size() > 2 && samples_.back().time - samples_.front().time > 0.1) samples_.erase(samples_.begin());
}

void ScrollRect::OnEndDrag(const PointerEvent& event) {
  dragging_ = false;
  lastInterruption_ = Time::unscaledTime;
  velocity_ = {0, 0};
  if (!inertia || samples_.empty()) return;
  // Adding the release makes the second-newest sample the last drag event, which the check for a
  // held pointer below relies on.
  samples_.push_back({Time::unscaledTime, event.position});
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  double span = last.time - first.time;
  // A pointer held still before the release (the newest samples apart in time but not in place) does not fling.
  if (span <= 1e-6 || Time::unscaledTime - samples_[samples_.size() - 2].time > 0.1) return;
  // Average speed over the kept samples: 60 units in 0.1 seconds gives 600 units a second.
  velocity_ = (last.position - first.position) * static_cast<float>(1 / span);
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
}

void ScrollRect::OnScroll(const PointerEvent& event) {
  Vec2 d = event.scrollDelta * scrollSensitivity;
  // A wheel on a horizontal-only view scrolls sideways.
  if (!vertical && horizontal && d.x == 0) d.x = d.y;
  Interrupted();
  ScrollBy({d.x, d.y});
}

void ScrollRect::Update() {
  float dt = static_cast<float>(Time::unscaledDeltaTime);
  if (dt <= 0 || !content) return;
  if (!dragging_ && (velocity_.x != 0 || velocity_.y != 0)) {
    Rect before = ContentRect();
    ScrollBy(velocity_ * dt);
    // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, two
    // half-second steps each keep about 0.367, which multiplies to 0.135.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    Rect after = ContentRect();
    // Stopped by an edge, or too slow to see: the glide ends.
    bool stuck = std::fabs(after.x - before.x) < 0.01f && std::fabs(after.y - before.y) < 0.01f;
    if (stuck || std::hypot(velocity_.x, velocity_.y) < 5) velocity_ = {0, 0};
  } else if (autoScrollSpeed > 0 && !dragging_ && Time::unscaledTime - lastInterruption_ >= autoScrollResume) {
    ScrollBy({horizontal && !vertical ? -autoScrollSpeed * dt : 0, vertical ? -autoScrollSpeed * dt : 0});
  }
  bool atEnd = AtEnd();
  // Fires on the change to "at end" only, and CutAtStart excludes content that fits the view
  // whole.
  if (atEnd && !wasAtEnd_ && CutAtStart()) onReachedEnd.Raise();
  wasAtEnd_ = atEnd;
}

void ScrollRect::LateUpdate() {
  Awake();  // the viewport may have been assigned after the component was added
  // Calls Clamp directly, so a correction after a size change raises no onValueChanged.
  Clamp();
}

}  // namespace Engine
