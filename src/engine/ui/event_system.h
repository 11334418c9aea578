// The event system: pointer, touch and keyboard input routed to the controls on screen.
//
// Pointer input (canvas units) goes to the topmost hit target: the last-drawn Graphic with
// raycastTarget under the pointer, not under a canvas group that lets input through, and inside
// every mask above it. Keyboard focus moves through the interactable controls with Tab (Shift+Tab
// backwards) and the arrow keys, and Enter or Space activates the focused one, so the whole game can
// be played without a mouse. Tab stops at every control shown and at every link of a text whose
// links can be opened (see ILinkHandler), in the order the screen reads: top to bottom, and left to
// right within a row. A control or link covered by something drawn above it is not shown and is
// skipped. Backends feed input here; tests call the same functions.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/focus_order.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

class Runtime;
class ScrollRect;
class Selectable;
class Text;

class EventSystem {
 public:
  // The event system of the running engine (fresh for each Runtime).
  static EventSystem& Current();

  // ---- input, in canvas units ----
  void PointerMove(Vec2 position, int pointerId = 0);
  void PointerDown(Vec2 position, PointerButton button = PointerButton::Left, int pointerId = 0);
  void PointerUp(Vec2 position, PointerButton button = PointerButton::Left, int pointerId = 0);
  void Scroll(Vec2 position, Vec2 delta);   // wheel notches; positive y shows what is above
  void KeyDown(Key key, KeyMods mods = {});
  void TextInput(std::string_view utf8);

  // ---- conveniences for tests and automation ----
  void Click(Vec2 position);                  // mouse move, press and release
  // Clicks the centre of an object's visible rectangle; false if it is inactive or off screen.
  bool Click(const Object* object);
  void Tap(Vec2 position, int touchId = 1);   // a touch that begins and ends at one place
  void Drag(Vec2 from, Vec2 to, int steps = 8, int pointerId = 0);

  // ---- queries ----
  Object* Raycast(Vec2 position) const;       // the topmost hit target, or null
  // Where the last pointer (the mouse or a finger) was, in canvas units.
  Vec2 PointerPosition() const { return pointerPosition_; }
  Vec2 MousePosition() const { return mousePosition_; }
  bool IsPointerDown(PointerButton button = PointerButton::Left) const;
  // True in the frame in which the button went down.
  bool PointerPressedThisFrame(PointerButton button = PointerButton::Left) const;
  Object* Hovered() const;                    // the mouse's topmost target, or null

  // ---- keyboard focus ----
  Selectable* Focused() const { return focused_.Get(); }
  void SetFocus(Selectable* selectable);      // null clears it; reveals it inside a scroll view
  // Focuses one link of a text (its index among the text's links); OnFocusChanged is raised with null.
  void FocusLink(Text* text, int link);
  Text* FocusedLinkText() const { return focusedLinkText_.Get(); }  // null when no link has focus
  int FocusedLinkIndex() const { return focusedLinkText_ ? focusedLink_ : -1; }
  bool IsLinkFocused(const Text* text, int link) const { return text && FocusedLinkText() == text && focusedLink_ == link; }
  // The stops Tab moves through, in screen order (only those of the topmost ModalScope, if any).
  std::vector<FocusStop> FocusOrder() const;
  // The controls among them, in the same order.
  std::vector<Selectable*> Navigable() const;
  bool FocusHighlightVisible() const { return focusHighlight_; }  // the last input was the keyboard
  Event<Selectable*> OnFocusChanged;          // for the screen reader and sound (null: none, or a link)
  // Escape (the phone's back key) closes the topmost open dialog that can be closed (see
  // CloseTopmostDialog); with none open, and nothing focused using the key, it raises OnCancel.
  Event<> OnCancel;
  Event<Key, KeyMods> OnKeyDown;              // every key press, before the focused control sees it

  // Opens the links of texts that have no ILinkHandler of their own (the glossary sets these), by tap
  // and by keyboard. While openLinksActive answers true, such links are focus stops, and a tap on one
  // that lies on no control opens it (on a control the tap presses the control); unset, they are
  // plain words.
  std::function<void(const std::string& linkId)> openLink;
  std::function<bool()> openLinksActive;
  // The link a tap at that point would open through openLink, or null when there is none.
  Text* FallbackLinkAt(Vec2 position, std::string* linkId = nullptr) const;

  // Runs the close action of the topmost open dialog (the last-drawn active ModalScope); false when no
  // dialog is open. A dialog without a close action stays (it waits for an answer).
  bool CloseTopmostDialog();
  // Opens the on-screen keyboard (text input) while a text field has focus: the backend sets these.
  std::function<void(Rect fieldCanvasRect)> startTextInput;
  std::function<void()> stopTextInput;
  bool TextInputActive() const { return textInput_; }

  // The platform clipboard (the backend sets these; by default a private one).
  std::function<std::string()> getClipboard;
  std::function<void(const std::string&)> setClipboard;

  // Forgets every pointer, press, focus, listener and the clipboard (a new engine run starts clean).
  void Reset();

 private:
  struct Pointer {
    Vec2 position;
    bool down = false;
    bool dragging = false;
    PointerButton button = PointerButton::Left;
    Vec2 pressPosition;
    Weak<Object> pressHandler, clickHandler, dragHandler;
    Weak<Text> linkText;   // a press on a link that openLink opens, and its id
    std::string linkId;
    std::vector<Weak<Object>> hovered;  // the target and its ancestors
  };
  EventSystem();
  PointerEvent MakeEvent(const Pointer& p, int id) const;
  void UpdateHover(Pointer& p, int id, Object* target);
  void Navigate(MoveDirection direction);
  static ScrollRect* ScrollViewFor(Object* object);  // the scroll view an object lies in (or is)
  void MoveFocus(int step);
  void Focus(Selectable* selectable, Text* linkText, int link);  // one stop, or nothing
  void ActivateFocusedLink();

  Runtime* owner_ = nullptr;
  std::weak_ptr<int> runToken_;  // alive while the owner's render hook is
  std::map<int, Pointer> pointers_;
  Vec2 mousePosition_, pointerPosition_;
  bool textInput_ = false;
  int64_t pressFrame_[3] = {-1, -1, -1};
  Weak<Selectable> focused_;
  Weak<Text> focusedLinkText_;
  int focusedLink_ = -1;
  bool focusHighlight_ = false;
  std::string clipboard_;
};

}  // namespace Engine
