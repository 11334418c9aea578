/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Pointer
 * presses, drags, arrow keys and the public setters end in Set, which limits the value, stores it,
 * moves the visuals and then raises the change event. Pointer positions first become a 0..1
 * fraction of the track, flipped for reversed directions, and UpdateVisuals applies the same flip
 * on the way back.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/layout.h"

namespace Engine {

float Slider::NormalizedValue() const {
  // An empty range would divide by zero, so it counts as the start.
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }
void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
  // The range may be given backwards, but std::clamp needs its lower bound first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // NaN passes through clamp and differs from itself, so it would be stored and count as a change
  // on each call.
  if (std::isnan(value)) value = lo;
  value = std::clamp(value, lo, hi);
  if (wholeNumbers) value = std::round(value);
  bool changed = value != value_;
  value_ = value;
  // Runs even when the value is unchanged, so a new range or direction shows at the next set;
  // listeners run last and see the new value.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  // Anchors count from the left and top. BottomToTop at a quarter gives t = 0.75: the fill spans
  // 0.75 to 1 and the handle sits at 0.75.
  if (Reversed()) t = 1 - t;
  if (Object* fill = fillRect.Get()) {
    RectTransform& r = fill->Transform();
    if (Horizontal()) {
      r.anchorMin = {Reversed() ? t : 0, 0};
      r.anchorMax = {Reversed() ? 1 : t, 1};
    } else {
      // Vertical tracks grow from the bottom for BottomToTop, from the top for TopToBottom.
      r.anchorMin = {0, Reversed() ? t : 0};
      r.anchorMax = {1, Reversed() ? 1 : t};
    }
  }
  if (Object* handle = handleRect.Get()) {
    RectTransform& r = handle->Transform();
    if (Horizontal()) {
      r.anchorMin = {t, 0};
      r.anchorMax = {t, 1};
    } else {
      r.anchorMin = {0, t};
      r.anchorMax = {1, t};
    }
  }
}

void Slider::SetFromPointer(Vec2 position) {
  if (!IsInteractable()) return;
  Object* area = track.Get() ? track.Get() : GetObject();
  if (!area) return;
  Rect rect = CanvasRectOf(*area);
  // On a track starting at x 100 and 200 wide, a press at 150 gives 0.25; with a range of 0 to 40
  // that sets 10, or 30 for RightToLeft.
  float t = Horizontal() ? (rect.width > 0 ? (position.x - rect.x) / rect.width : 0)
                         : (rect.height > 0 ? (position.y - rect.y) / rect.height : 0);
  t = std::clamp(t, 0.0f, 1.0f);
  if (Reversed()) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  if (event.button == PointerButton::Left) SetFromPointer(event.position);
}

void Slider::OnBeginDrag(const PointerEvent& event) { SetFromPointer(event.position); }
void Slider::OnDrag(const PointerEvent& event) { SetFromPointer(event.position); }

bool Slider::OnMove(MoveDirection move) {
  bool alongAxis = Horizontal() ? (move == MoveDirection::Left || move == MoveDirection::Right)
                                : (move == MoveDirection::Up || move == MoveDirection::Down);
  if (!alongAxis || !IsInteractable()) return false;
  float step = keyStep > 0 ? keyStep : std::fabs(maxValue - minValue) * 0.1f;
  // A tenth of a short range can round to 0, as 0.3 does for 0 to 3, and the keys would then do
  // nothing.
  if (wholeNumbers) step = std::max(1.0f, std::round(step));
  // Right and up raise the value on a normal slider.
  bool increase = move == MoveDirection::Right || move == MoveDirection::Up;
  // Keys follow the screen: the arrow pointing towards the maximum end raises the value.
  // BottomToTop already fits the Up rule, so the flip below is for horizontal sliders alone.
  if (direction == Direction::TopToBottom) increase = move == MoveDirection::Down;
  if (Reversed() && Horizontal()) increase = !increase;
  SetValue(value_ + (increase ? step : -step));
  return true;
}

}  // namespace Engine
