// Selectable: the base of every control the player can point at, focus with the keyboard and use.
//
// It tints its target graphic for its state (normal, hovered, pressed, focused, disabled), draws a
// focus ring while it has keyboard focus, and handles Enter and Space as a submit. A disabled control
// reads as disabled without relying on colour: its labels fade to lower contrast, it shows a thin
// outline instead of its fill's edge, and it takes no hover.
#pragma once

#include <string>
#include <string_view>

#include "engine/object.h"
#include "engine/render/drawable.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace Engine {

// Tints of the target graphic per state.
struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.88f, 0.91f, 1.0f, 1};
  Color pressed{0.74f, 0.78f, 0.88f, 1};
  Color selected{0.92f, 0.94f, 1.0f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.55f};
};

class Selectable : public Component,
                   public Drawable,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Weak<Graphic> targetGraphic;     // tinted for the state; defaults to a Graphic on the same object
  ColorBlock colors;
  Color focusRingColor = Color::Hex(0xF2B632);
  Color disabledOutline = Color::Hex(0x5B6B7A, 0.55f);  // slate
  bool navigable = true;           // false: Tab and the arrow keys skip it

  // Interactable itself, and not under a canvas group that turns input off.
  bool IsInteractable() const;
  bool IsFocused() const;
  bool IsHovered() const { return hovered_; }
  bool IsPressed() const { return pressed_; }
  State CurrentState() const;
  void Select();                   // takes keyboard focus
  // Its name in the accessibility tree: an Accessible label, else the visible text on it or below it.
  virtual std::string AccessibleLabel() const;

  // True when a text on this control's own object takes the pointer at that point (a link in a
  // label that sets hitOnlyLinks): the control then neither presses nor clicks.
  bool PointOnOwnLink(Vec2 canvasPoint) const;
  // Keyboard input while focused; true when the key was used. The base submits on Enter and Space.
  virtual bool OnKey(Key key, KeyMods mods);
  virtual void OnTextInput(std::string_view /*utf8*/) {}
  virtual bool AcceptsTextInput() const { return false; }  // a text field: focus opens the on-screen keyboard
  // Arrow keys while focused; true when the control used the move itself (a slider changing value).
  virtual bool OnMove(MoveDirection /*direction*/) { return false; }
  virtual void OnSubmit() {}
  virtual void OnFocusChanged(bool /*focused*/) {}

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void Draw(Renderer& renderer, const DrawContext& context) override;
  bool VisualHash(uint64_t& h) const override;
  float Overhang() const override { return 12; }  // the focus ring

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;  // applies the state tint
  void ApplyTint();

 private:
  bool hovered_ = false;
  bool pressed_ = false;
  bool shownDisabled_ = false;  // the labels carry the disabled tint
};

}  // namespace Engine
