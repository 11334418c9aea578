#include "engine/ui/selectable.h"

#include "engine/render/canvas_walk.h"
#include "engine/ui/accessibility.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Engine {

bool Selectable::IsInteractable() const {
  if (!interactable || !GetObject()) return false;
  return InteractableOf(*GetObject());
}

bool Selectable::IsFocused() const { return EventSystem::Current().Focused() == this; }

// The order is the priority: a control both hovered and focused reads as Highlighted, and a
// disabled one hides any hover or press flag still set.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  if (IsFocused()) return State::Selected;
  return State::Normal;
}

void Selectable::Select() { EventSystem::Current().SetFocus(this); }

std::string Selectable::AccessibleLabel() const {
  if (!GetObject()) return {};
  auto node = Accessibility::Describe(*GetObject());
  return node ? node->name : std::string();
}

bool Selectable::OnKey(Key key, KeyMods) {
  if (key == Key::Enter || key == Key::Space) {
    if (IsInteractable()) {
      // The control's own OnSubmit runs before the submit handlers on its object, and the object
      // is looked up again afterwards.
      OnSubmit();
      if (GetObject())
        for (auto* c : GetObject()->Components())
          if (auto* h = dynamic_cast<ISubmitHandler*>(c); h && c->IsActiveAndEnabled()) h->OnSubmitted();
    }
    // Enter and Space count as used even when the control is disabled and nothing was submitted.
    return true;
  }
  return false;
}

void Selectable::OnPointerEnter(const PointerEvent&) { hovered_ = true; ApplyTint(); }
void Selectable::OnPointerExit(const PointerEvent&) { hovered_ = false; ApplyTint(); }
bool Selectable::PointOnOwnLink(Vec2 point) const {
  if (!GetObject()) return false;
  for (auto* text : GetObject()->GetComponents<Text>())
    if (text->Enabled() && text->hitOnlyLinks && text->raycastTarget && text->FindLinkAt(point)) return true;
  return false;
}

void Selectable::OnPointerDown(const PointerEvent& e) {
  // Only the left button presses, while the release of any button clears the flag.
  if (e.button == PointerButton::Left && !PointOnOwnLink(e.position)) pressed_ = true;
  ApplyTint();
}
void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; ApplyTint(); }

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // The flags are cleared before tinting so that no old hover or press shows when the control is
  // enabled again.
  hovered_ = pressed_ = false;
  ApplyTint();
  // The check keeps a control that is being disabled from taking focus away from another one.
  if (IsFocused()) EventSystem::Current().SetFocus(nullptr);
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
  State state = CurrentState();
  bool disabled = state == State::Disabled;
  if (disabled != shownDisabled_ && GetObject()) {
    // Labels drop to a lower contrast while disabled (only on a change: this runs every frame).
    shownDisabled_ = disabled;
    for (auto* text : GetObject()->GetComponentsInChildren<Text>(true))
      text->SetTint(disabled ? Color{1, 1, 1, 0.6f} : Color{1, 1, 1, 1});
  }
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  switch (state) {
    case State::Normal: g->SetTint(colors.normal); break;
    case State::Highlighted: g->SetTint(colors.highlighted); break;
    case State::Pressed: g->SetTint(colors.pressed); break;
    case State::Selected: g->SetTint(colors.selected); break;
    case State::Disabled: g->SetTint(colors.disabled); break;
  }
}

bool Selectable::VisualHash(uint64_t& h) const {
  bool ring = IsFocused() && EventSystem::Current().FocusHighlightVisible();
  // Bit 0 is the ring and bit 1 the disabled look, so a ring alone adds 1 and disabled alone adds
  // 2.
  HashMix(h, static_cast<uint64_t>(ring) | static_cast<uint64_t>(shownDisabled_) << 1);
  return true;
}

void Selectable::Draw(Renderer& renderer, const DrawContext& context) {
  float radius = 0;
  if (auto* image = dynamic_cast<Image*>(targetGraphic.Get())) radius = image->cornerRadius;
  // The outline follows this object's rectangle, so it is drawn only if the target graphic sits on
  // this same object.
  if (shownDisabled_ && targetGraphic && targetGraphic->GetObject() == GetObject()) {
    renderer.StrokeRoundedRect(context.rect, radius * context.pixelScale, std::max(1.0f, 2 * context.pixelScale),
                               disabledOutline);
    return;
  }
  if (!IsFocused() || !EventSystem::Current().FocusHighlightVisible()) return;
  float gap = 5 * context.pixelScale;
  // The radius grows by the same 5 as the gap, keeping the corners concentric: 8 becomes 13. At
  // scale 1 the gap and the stroke of 3 fit within the 12 that Overhang reports.
  renderer.StrokeRoundedRect(context.rect.Inflated(gap), (radius + 5) * context.pixelScale,
                             std::max(2.0f, 3 * context.pixelScale), focusRingColor);
}

}  // namespace Engine
