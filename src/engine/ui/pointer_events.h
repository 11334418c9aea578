// Pointer and keyboard event data, and the handler interfaces components implement to receive them.
//
// The event system sends each pointer event to the topmost object under the pointer and, when that
// object has no handler of the kind, to its nearest ancestor that has one (so a click on a button's
// label reaches the button).
#pragma once

#include <string>

#include "engine/math.h"

namespace Engine {

class Object;

enum class PointerButton { Left, Right, Middle };

// Pointer 0 is the mouse; touches use their own ids from 1 up.
struct PointerEvent {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vec2 position;        // canvas units
  Vec2 delta;           // movement since the last event of this pointer
  Vec2 pressPosition;   // where the current press began
  Vec2 scrollDelta;     // wheel notches (scroll events only); positive y turns towards what is above
  bool dragging = false;
  Object* target = nullptr;  // the topmost object under the pointer
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& event) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEvent& event) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};
// A press and release on the same handler, without a drag taken over by another handler in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& event) = 0;
};
// Drags start once the pointer moved a few units from the press; they go to the nearest drag handler.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEvent& event) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEvent& event) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEvent& event) = 0;
};

// A control activated from the keyboard (Enter or Space while focused): what a click would do.
// Components on the control's object (its click sound, say) receive it.
class ISubmitHandler {
 public:
  virtual ~ISubmitHandler() = default;
  virtual void OnSubmitted() = 0;
};

// Opens the links of a Text on the same object (a glossary term). While one is active and accepts
// links, each link the text shows is a keyboard focus stop of its own, and Enter or Space on it
// opens it, as a tap on it would.
class ILinkHandler {
 public:
  virtual ~ILinkHandler() = default;
  virtual bool AcceptsLinks() const { return true; }  // false: the links open nothing now
  virtual void OnLinkActivated(const std::string& linkId) = 0;
};

// Keys the UI understands; everything else arrives as Other (and typed text as text input).
enum class Key {
  Tab, Enter, Space, Escape, Left, Right, Up, Down, Backspace, Delete, Home, End, PageUp, PageDown,
  A, C, V, X, Backquote, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, M, N, Num0, Other
};

struct KeyMods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// Directions of keyboard navigation.
enum class MoveDirection { Left, Right, Up, Down };

}  // namespace Engine
