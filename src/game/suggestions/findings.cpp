#include "game/suggestions/findings.h"

#include <algorithm>

#include "content/content_lookup.h"
#include "content/runtime_challenge.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "game/paper/desk_palette.h"

namespace Vantor {

void Findings::PopulateFindings(const SuggestionData& suggestion) {
  if (auto* title = suggestionTitleText.Get()) title->SetKey(Brindle::LocalizationKey(suggestion.title));
  ShowMoments(suggestion);
}

void Findings::ShowMoments(const SuggestionData& suggestion) {
  const RuntimeChallenge* challenge = challengeOverride ? challengeOverride : ContentLookup::ActiveChallenge();
  std::vector<const AhaMomentData*> discovered;
  for (const AhaMomentData* finding : suggestion.AhaMoments)
    if (challenge && challenge->IsMomentDiscovered(finding)) discovered.push_back(finding);
  bool grouped = forHeading.Get() && againstHeading.Get();
  auto isFor = [](const AhaMomentData* f) { return f->ProCon() == AhaMomentProCon::PRO; };
  size_t forCount = discovered.size();
  if (grouped)
    forCount = static_cast<size_t>(std::stable_partition(discovered.begin(), discovered.end(), isFor) - discovered.begin());
  if (discovered.size() > findingsBullets.size())
    Engine::Log::Warning("Suggestion " + suggestion.Id + " has more discovered findings than rows; the rest are not listed",
                         "Findings");
  for (size_t i = 0; i < findingsBullets.size(); ++i) {
    FindingsBullet* bullet = findingsBullets[i].Get();
    if (!bullet) continue;
    if (i < discovered.size())
      bullet->IsFound(true, discovered[i]->bodyText, discovered[i]);
    else
      bullet->IsFound(false, {}, nullptr);
    if (Engine::Object* mark = grouped && i < discovered.size() ? bullet->BulletPoint()->Find("Mark") : nullptr)
      if (auto* image = mark->GetComponent<Engine::Image>()) image->color = isFor(discovered[i]) ? Desk::kPine : Desk::kOxblood;
  }
  if (!grouped) return;
  // Each heading stands right above its side's rows.
  Engine::Object* forRow = forHeading.Get();
  Engine::Object* againstRow = againstHeading.Get();
  forRow->SetActive(forCount > 0);
  forRow->SetAsFirstSibling();
  againstRow->SetActive(discovered.size() > forCount);
  againstRow->SetSiblingIndex(static_cast<int>(1 + std::min(forCount, findingsBullets.size())));
}

void Findings::ShowBasedOnFindings(bool hasAnyFindings) {
  if (auto* list = findings.Get()) list->SetActive(hasAnyFindings);
  if (auto* none = noFindings.Get()) none->SetActive(!hasAnyFindings);
}

void Findings::SetAllBulletToggles(bool isInteractable) {
  for (auto& weak : findingsBullets)
    if (auto* bullet = weak.Get()) bullet->SetToggle(isInteractable);
}

void Findings::ClearSelection() {
  // The silent setter keeps FindingsListBulletToggled from being raised.
  for (auto& weak : findingsBullets)
    if (auto* bullet = weak.Get(); bullet && bullet->toggleBullet) bullet->toggleBullet->SetIsOnWithoutNotify(false);
}

const AhaMomentData* Findings::GetSelectedAhaMoment() const {
  for (auto& weak : findingsBullets)
    if (auto* bullet = weak.Get(); bullet && bullet->IsSelected()) return bullet->Ahamoment();
  return nullptr;
}

void Findings::SetConfirmButtonInteractable(bool isInteractable) {
  if (auto* button = confirmButton.Get()) button->interactable = isInteractable;
}

int Findings::ShownCount() const {
  int count = 0;
  // ActiveSelf ignores the parents, so rows still count while the list around them is hidden.
  for (auto& weak : findingsBullets)
    if (auto* bullet = weak.Get(); bullet && bullet->Ahamoment() && bullet->BulletPoint()->ActiveSelf()) ++count;
  return count;
}

}  // namespace Vantor
