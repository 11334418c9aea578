/*
 * Recognizes swipes when a drag ends, from its length, time and direction, and long presses by
 * polling the pointer each Update while it is down.
 */
#include "engine/ui/gestures.h"

#include <cmath>

#include "engine/time.h"
#include "engine/ui/event_system.h"

namespace Engine {

void SwipeRecognizer::OnPointerDown(const PointerEvent&) { pressedAt_ = Time::unscaledTime; }

void SwipeRecognizer::OnEndDrag(const PointerEvent& event) {
  // A stroke of (100, 40) is Right, since 100 >= 80; (100, 60) suits neither axis and raises
  // nothing.
  Vec2 d = event.position - event.pressPosition;
  double seconds = std::max(Time::unscaledTime - pressedAt_, 1e-3);
  float distance = std::hypot(d.x, d.y);
  if (distance < minDistance || seconds > maxDuration || distance / seconds < minSpeed) return;
  // The stroke must keep to one axis: at least twice as long along it as across it.
  if (std::fabs(d.x) >= 2 * std::fabs(d.y)) onSwipe.Raise(d.x < 0 ? SwipeDirection::Left : SwipeDirection::Right);
  else if (std::fabs(d.y) >= 2 * std::fabs(d.x)) onSwipe.Raise(d.y < 0 ? SwipeDirection::Up : SwipeDirection::Down);
}

void LongPressRecognizer::OnPointerDown(const PointerEvent& event) {
  down_ = true;
  fired_ = false;
  at_ = event.position;
  since_ = Time::unscaledTime;
}

void LongPressRecognizer::OnPointerUp(const PointerEvent&) { down_ = false; }

void LongPressRecognizer::Update() {
  if (!down_ || fired_) return;
  Vec2 now = EventSystem::Current().PointerPosition();
  // Straying past the tolerance ends this press for good; coming back does not restart it.
  if (std::hypot(now.x - at_.x, now.y - at_.y) > tolerance) {
    down_ = false;
    return;
  }
  if (Time::unscaledTime - since_ >= duration) {
    // Cleared only by the next press, so it still holds when the click follows the release.
    fired_ = true;
    onLongPress.Raise(at_);
  }
}

}  // namespace Engine
