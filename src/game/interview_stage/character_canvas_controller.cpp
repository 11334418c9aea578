/*
 * Puts the interviewee's name and occupation on the banner and shows or hides the tag for another
 * location, skipping parts that are not wired.
 */
#include "game/interview_stage/character_canvas_controller.h"

namespace Vantor {

void CharacterCanvasController::SetAlternateLocationActive(bool isActive, const std::string& key) {
  if (auto* ui = altLocationUI.Get()) ui->SetActive(isActive);
  if (auto* localized = locationKey.Get()) localized->SetKey(Brindle::LocalizationKey(key));
}

// The name is set as plain text, the occupation as a localization key.
void CharacterCanvasController::SetIntervieweeBanner(const CharacterData& characterData) {
  if (auto* name = intervieweeName.Get()) name->SetText(characterData.DisplayName);
  if (auto* occupation = intervieweeOccupation.Get())
    occupation->SetKey(Brindle::LocalizationKey(characterData.Occupation));
}

}  // namespace Vantor
