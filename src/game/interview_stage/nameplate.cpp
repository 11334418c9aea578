/*
 * Writes a contact's details onto whichever card widgets are wired up, skipping any that are gone.
 * Both refresh paths share the name and occupation steps and differ in how the location is
 * written.
 */
#include "game/interview_stage/nameplate.h"

namespace Vantor {

void Nameplate::Refresh(const std::string& name, const std::string& occupationKey, const std::string& where) {
  if (auto* text = characterName.Get()) text->SetText(name);
  // An empty key leaves the previous occupation on the card.
  if (!occupationKey.empty())
    if (auto* job = occupation.Get()) job->SetKey(Brindle::LocalizationKey(occupationKey));
  if (auto* text = location.Get()) text->SetText(where);
}

void Nameplate::RefreshWithLocalizedLocation(const std::string& name, const std::string& occupationKey,
                                             const std::string& locationKey) {
  if (auto* text = characterName.Get()) text->SetText(name);
  if (!occupationKey.empty())
    if (auto* job = occupation.Get()) job->SetKey(Brindle::LocalizationKey(occupationKey));
  if (auto* where = localizedLocation.Get()) {
    where->SetKey(Brindle::LocalizationKey(locationKey));
    // Blanked after SetKey, so an empty location key ends with no text.
    if (locationKey.empty())
      if (auto* text = where->GetTextComponent()) text->SetText("");
  }
}

void Nameplate::SetVisible(bool visible) {
  shown_ = visible;
  if (auto* a = animator.Get()) a->SetTrigger(visible ? "on" : "off");
}

}  // namespace Vantor
