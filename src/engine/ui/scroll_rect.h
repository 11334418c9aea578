// ScrollRect: a viewport that shows part of a larger content object, scrolled by dragging (a flick
// glides on and slows down), the wheel, the keyboard (Page Up/Down, Home, End, and focus moving onto
// a control inside it), or on its own at a steady speed (credits). The content never leaves the
// viewport edges (it is clamped, not elastic).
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
  bool inertia = true;           // a flick keeps moving after the release, slowing down
  float decelerationRate = 0.135f;  // the share of its speed a glide keeps after one second
  // Above 0: the content moves up by this many canvas units a second on its own (credits); a drag,
  // the wheel or a key takes over, and it resumes autoScrollResume seconds after the last one.
  float autoScrollSpeed = 0;
  float autoScrollResume = 2;
  Event<Vec2> onValueChanged;    // the normalized position after a scroll
  Event<> onReachedEnd;          // the content's end came into view (once per arrival)

  // 0 at the left / bottom, 1 at the right / top (so a new list starts at vertical 1).
  float HorizontalNormalizedPosition() const;
  float VerticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float t);
  void SetVerticalNormalizedPosition(float t);
  void ScrollBy(Vec2 canvasDelta);  // moves the content (positive y moves it down), then clamps
  // Moves one viewport length (less a little overlap) towards the end (pages > 0) or the start.
  void Page(int pages);
  void ScrollToStart();
  void ScrollToEnd();
  Vec2 Velocity() const { return velocity_; }  // canvas units a second of a glide (zero when still)
  bool AtEnd() const;                 // the content's end is in view
  // True when content is cut off at the start (top or left) or the end of the view.
  bool CutAtStart() const;
  bool CutAtEnd() const;
  Rect ViewRect() const;              // the viewport, canvas units
  Rect ContentRect() const;           // the content, canvas units
  // Scrolls just enough for an object inside the content to be fully visible.
  void Reveal(const Object& descendant);
  void Reveal(Rect canvasRect);  // the same for a part of the content (a link in a long text)

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;

 protected:
  void Awake() override;        // clips the viewport's children
  void Update() override;       // glides and auto-scrolls on the unscaled clock
  void LateUpdate() override;   // keeps the content inside its limits as sizes change

 private:
  Object* View() const;
  void MoveContent(Vec2 canvasDelta);  // without clamping
  void Clamp();
  void Interrupted();                  // the player took over: glides stop, auto-scroll waits
  Vec2 dragStartPointer_, dragStartContent_;
  bool dragging_ = false;
  struct Sample {
    double time;
    Vec2 position;
  };
  std::vector<Sample> samples_;        // recent drag positions, for the release speed
  Vec2 velocity_{0, 0};
  double lastInterruption_ = -1e9;
  bool wasAtEnd_ = false;
};

}  // namespace Engine
