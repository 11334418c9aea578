/*
 * Steps through languages on button clicks and switches a pair of object groups to match. The
 * button calls ChangeLanguage on the LanguageManager, whose change event then reaches each enabled
 * group's Apply.
 */
#include "text_audio/language_controls.h"

#include "engine/log.h"
#include "engine/ui/button.h"
#include "services/services.h"
#include "text_audio/language_manager.h"
#include "text_audio/language_referencer.h"

namespace Vantor {

void ChangeLanguageButton::Awake() {
  if (auto* button = GetComponent<Engine::Button>()) click_ = button->onClick.Scoped([this] { OnClick(); });
}

void ChangeLanguageButton::OnClick() {
  auto* manager = Brindle::LanguageManager::Instance();
  if (!manager || languages.empty()) return;
  // Finding the current language's slot first keeps idx right after a change made elsewhere; when
  // no slot matches, idx stays at the last choice.
  for (size_t i = 0; i < languages.size(); ++i)
    if (languages[i] && manager->Current() == languages[i]) idx = static_cast<int32_t>(i);
  // With two slots, idx 0 moves to 1, and idx 1 wraps to 0.
  idx = idx + 1 >= static_cast<int32_t>(languages.size()) ? 0 : idx + 1;
  Brindle::LanguagePtr chosen = languages[static_cast<size_t>(idx)];
  if (!chosen) {
    Engine::Log::Warning("ChangeLanguageButton has an empty language slot", this);
    return;
  }
  manager->ChangeLanguage(chosen);
  if (Tessary::Services::SaveManager)
    Tessary::Services::SaveManager->SaveState().LanguageCode = chosen->GetLanguageCode().ToString();
}

void LanguageGroup::OnEnable() {
  auto* manager = Brindle::LanguageManager::Instance();
  if (!manager) return;
  Apply(manager->Current());
  languageChanged_ = manager->OnLanguageChanged.Scoped([this](const Brindle::LanguagePtr& l) { Apply(l); });
}

void LanguageGroup::Apply(const Brindle::LanguagePtr& language) {
  // A null language, or no LanguageReferencer, counts as not English, so the ES group shows.
  bool english = Tessary::LanguageReferencer::IsThisEnglish(language);
  if (auto* en = languageGroupEN.Get()) en->SetActive(english);
  if (auto* es = languageGroupES.Get()) es->SetActive(!english);
}

}  // namespace Vantor
