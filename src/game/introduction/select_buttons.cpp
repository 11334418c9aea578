/*
 * Fills one choice card from a content record and turns a press on a president card into an event
 * carrying that button. Setup keeps a pointer to the record, not a copy, so the record must
 * outlive the card's use of it.
 */
#include "game/introduction/select_buttons.h"

#include "game/contracts/autoplay_hint.h"
#include "game/paper/content_pictures.h"

namespace Vantor {

void PresidentSelectButton::BindButton(Engine::Button* button) {
  // Dropping the old subscription first keeps a rebind from leaving two buttons attached; binding
  // null just unbinds.
  click_.Reset();
  if (button) click_ = button->onClick.Scoped([this] { SelectPresident(); });
}

void PresidentSelectButton::Setup(const PresidentData& record) {
  president = &record;
  if (auto* name = presidentName.Get()) name->SetText(record.presidentName);
  if (auto* term = servingTerm.Get()) term->SetText(record.servingPeriod);
  if (auto* hint = GetComponent<AutoplayHint>()) hint->value = record.Id;
  // The old picture goes before the new one is made, and it goes even when there is no mount.
  Close();
  if (auto* mount = iconMount.Get())
    spawnedIcon = ContentPictures::Instantiate(record.icon, mount, ContentPictures::Kind::Portrait);
}

void PresidentSelectButton::SelectPresident() {
  // Before Setup there is no record, so a press raises nothing.
  if (president) PresidentSelected.Raise(this);
}

void PresidentSelectButton::Close() {
  if (auto* icon = spawnedIcon.Get()) Engine::Object::Destroy(icon);
  spawnedIcon.Reset();
}

void ChallengeSelectButton::Setup(const ChallengeData& record) {
  challenge = &record;
  if (auto* name = challengeName.Get()) name->SetKey(Brindle::LocalizationKey(record.challengeName));
  if (auto* date = challengeDate.Get()) date->SetKey(Brindle::LocalizationKey(record.challengeYear));
  if (auto* hint = GetComponent<AutoplayHint>()) hint->value = record.Id;
  Close();
  if (auto* mount = iconMount.Get())
    spawnedIcon = ContentPictures::Instantiate(record.icon, mount, ContentPictures::Kind::ChallengeIcon);
}

void ChallengeSelectButton::Close() {
  if (auto* icon = spawnedIcon.Get()) Engine::Object::Destroy(icon);
  spawnedIcon.Reset();
}

}  // namespace Vantor
