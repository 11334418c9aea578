// Toggle and ToggleGroup: on/off switches, optionally grouped so that one of them is on.
#pragma once

#include <vector>

#include "engine/event.h"
#include "engine/ui/selectable.h"

namespace Engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Weak<Graphic> graphic;          // the check mark; while off, its object (or, on the toggle's own object, it) is hidden
  Event<bool> onValueChanged;     // the new value, after a change

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);                 // raises onValueChanged when the value changes
  void SetIsOnWithoutNotify(bool on);
  // Puts the toggle in a group (null: none); a group allows at most one toggle on.
  void SetGroup(ToggleGroup* group);
  ToggleGroup* Group() const { return group_.Get(); }

  void OnPointerClick(const PointerEvent& event) override;
  void OnSubmit() override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = false;
  Weak<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;  // false: the toggle that is on cannot be switched off by the player

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;  // the toggles that are on
  std::vector<Toggle*> Toggles() const;        // every toggle in the group
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Add(Toggle* toggle);
  void Remove(Toggle* toggle);
  void NotifyOn(Toggle* toggle, bool notify);  // turns the others off
  std::vector<Weak<Toggle>> toggles_;
};

}  // namespace Engine
