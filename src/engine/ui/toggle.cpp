/*
 * Flips an on/off value, keeps the check mark's visibility in step with it and lets a group hold
 * at most one toggle on. Clicks, submits and SetIsOn all end in Set, which stores the value, has
 * the group turn the others off and then raises the event. Toggle and group refer to each other
 * through Weak references, and a toggle takes itself out of its group when it is destroyed.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace Engine {

// ---- Toggle ----

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  ToggleGroup* group = group_.Get();
  if (on == isOn_) return;
  // Stored before anyone is told, so a listener that sets the same value again stops at the check
  // above. With A on and B clicked, A raises false first, then B raises true.
  isOn_ = on;
  UpdateGraphic();
  if (on && group) group->NotifyOn(this, notify);
  if (notify) onValueChanged.Raise(on);
}

void Toggle::UpdateGraphic() {
  Graphic* g = graphic.Get();
  if (!g) return;
  // A check mark on its own object is shown and hidden whole (with any label or icon it carries).
  if (g->GetObject() != GetObject()) g->GetObject()->SetActive(isOn_);
  else g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Remove(this);
  group_ = group;
  if (group) {
    group->Add(this);
    // A toggle that joins while on wins: the others go off and raise their events, while its own
    // value has not changed and raises nothing.
    if (isOn_) group->NotifyOn(this, true);
  }
}

void Toggle::OnPointerClick(const PointerEvent& event) {
  if (event.button == PointerButton::Left) OnSubmit();
}

void Toggle::OnSubmit() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // In a group that must keep one toggle on, the player cannot switch the one that is on off.
  ToggleGroup* group = group_.Get();
  if (isOn_ && group && !group->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() { UpdateGraphic(); }

void Toggle::OnDestroy() {
  if (ToggleGroup* group = group_.Get()) group->Remove(this);
}

// ---- ToggleGroup ----

void ToggleGroup::Add(Toggle* toggle) {
  if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Weak<Toggle>& t) { return t.Get() == toggle; }))
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) {
  std::erase_if(toggles_, [&](const Weak<Toggle>& t) { return !t || t.Get() == toggle; });
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (auto& t : toggles_)
    if (Toggle* p = t.Get()) out.push_back(p);
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->IsOn()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::NotifyOn(Toggle* toggle, bool notify) {
  // Toggles() returns a new vector, so a listener that joins or leaves the group does not upset
  // this loop.
  for (Toggle* t : Toggles()) {
    if (t == toggle || !t->IsOn()) continue;
    t->isOn_ = false;
    t->UpdateGraphic();
    if (notify) t->onValueChanged.Raise(false);
  }
}

// allowSwitchOff is not consulted here, so code can leave the group with none on.
void ToggleGroup::SetAllTogglesOff(bool notify) {
  for (Toggle* t : Toggles()) {
    if (!t->IsOn()) continue;
    t->isOn_ = false;
    t->UpdateGraphic();
    if (notify) t->onValueChanged.Raise(false);
  }
}

}  // namespace Engine
