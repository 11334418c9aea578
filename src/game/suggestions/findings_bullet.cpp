/*
 * Keeps a row's finding, text, visibility and toggle in step: IsFound changes them together, and a
 * change of the bound toggle is passed on as one static event shared by all rows, which does not
 * say which row changed.
 */
#include "game/suggestions/findings_bullet.h"

#include "game/contracts/autoplay_hint.h"

namespace Vantor {

void FindingsBullet::BindToggle(Engine::Toggle* toggle) {
  toggleBullet = toggle;
  // Drops the earlier subscription, so that a rebound row does not raise the event for its old
  // toggle too.
  toggled_.Reset();
  if (toggle) toggled_ = toggle->onValueChanged.Scoped([this](bool) { ToggleValueChanged(); });
}

Engine::Object* FindingsBullet::BulletPoint() const {
  Engine::Object* row = bulletPoint.Get();
  return row ? row : GetObject();
}

void FindingsBullet::IsFound(bool isFound, const std::string& text, const AhaMomentData* ahaMoment) {
  Engine::Object* row = BulletPoint();
  if (!isFound) {
    ahamoment = nullptr;
    // Switched off silently, so hiding a row is not reported as a player's choice.
    if (auto* toggle = toggleBullet.Get()) toggle->SetIsOnWithoutNotify(false);
    if (row) row->SetActive(false);
    return;
  }
  ahamoment = ahaMoment;
  if (auto* hint = GetComponent<AutoplayHint>()) hint->value = ahaMoment ? ahaMoment->Id : std::string();
  SetText(text);
  if (row) row->SetActive(true);
}

void FindingsBullet::SetToggle(bool isInteractable) {
  if (auto* toggle = toggleBullet.Get()) toggle->interactable = isInteractable;
}

void FindingsBullet::SetText(const std::string& key) {
  if (auto* text = localizedText.Get()) text->SetKey(Brindle::LocalizationKey(key));
}

void FindingsBullet::ToggleValueChanged() { FindingsListBulletToggled.Raise(); }

bool FindingsBullet::IsShown() const {
  Engine::Object* row = BulletPoint();
  return row && row->ActiveInHierarchy();
}

bool FindingsBullet::IsSelected() const {
  auto* toggle = toggleBullet.Get();
  // Tests the row's own active flag, unlike IsShown, so a choice still holds while a parent is
  // hidden.
  return ahamoment && toggle && toggle->IsOn() && BulletPoint() && BulletPoint()->ActiveSelf();
}

}  // namespace Vantor
