// Gesture recognisers: a swipe (a quick stroke in one direction: the findings carousel) and a long
// press (holding a finger or the button still), both from the pointer events of their object.
#pragma once

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

enum class SwipeDirection { Left, Right, Up, Down };

// Put it on the object that takes the stroke (with a Graphic for hits). A drag that begins on it or
// on a child goes to it, so a swipe over a card's buttons does not press them.
class SwipeRecognizer : public Component,
                        public IPointerDownHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  float minDistance = 80;     // canvas units along the stroke
  float maxDuration = 0.6f;   // seconds from press to release (unscaled clock)
  float minSpeed = 300;       // canvas units a second
  Event<SwipeDirection> onSwipe;

  void OnPointerDown(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent&) override {}
  void OnDrag(const PointerEvent&) override {}
  void OnEndDrag(const PointerEvent& event) override;

 private:
  double pressedAt_ = 0;
};

// Raises onLongPress once the pointer has stayed down, within a few units of where it went down,
// for `duration` seconds. A Button on the same object then does not click on release.
class LongPressRecognizer : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  float duration = 0.5f;      // seconds (unscaled clock)
  float tolerance = 12;       // canvas units the pointer may wander
  Event<Vec2> onLongPress;    // where it was held

  bool FiredThisPress() const { return fired_; }  // true from the long press until the next press
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 protected:
  void Update() override;

 private:
  bool down_ = false;
  bool fired_ = false;
  Vec2 at_;
  double since_ = 0;
};

}  // namespace Engine
