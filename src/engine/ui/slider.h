// Slider: a value between a minimum and a maximum, set by pressing or dragging along its track or
// with the arrow keys while focused; it moves its fill and handle to match.
#pragma once

#include "engine/event.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Weak<Object> fillRect;      // stretched from the start to the value
  Weak<Object> handleRect;    // placed at the value
  Weak<Object> track;         // the area the pointer maps onto; the slider's own object when unset
  float keyStep = 0;          // change per arrow key; 0: a tenth of the range (at least 1 for whole numbers)
  Event<float> onValueChanged;

  float Value() const { return value_; }
  void SetValue(float value);              // clamped (and rounded); raises onValueChanged on a change
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;           // 0..1 along the range
  void SetNormalizedValue(float t);

  void OnPointerDown(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  bool OnMove(MoveDirection direction) override;

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  void Set(float value, bool notify);
  void SetFromPointer(Vec2 position);
  void UpdateVisuals();
  bool Horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
  bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::BottomToTop; }
  float value_ = 0;
};

}  // namespace Engine
