/*
 * Fills the overview's texts and swaps the president's help picture through weak references that
 * are checked first, so an unwired part is skipped. The help button knows nothing of the pop-up:
 * its click only raises a static event, and the listening view decides what to show.
 */
#include "game/suggestions/suggestion_parts.h"

#include "game/paper/content_pictures.h"

namespace Vantor {

void SuggestionsMainIssue::PopulateText(const ChallengeData& challenge) {
  if (auto* text = prompt.Get()) text->SetKey(Brindle::LocalizationKey(challenge.challengeQuestion));
  for (size_t i = 0; i < suggestionBullets.size(); ++i) {
    auto* text = suggestionBullets[i].Get();
    if (!text) continue;
    // A missing or null suggestion hides its row, and the old text stays unseen in it.
    bool has = i < challenge.Suggestions.size() && challenge.Suggestions[i];
    if (has) text->SetKey(Brindle::LocalizationKey(challenge.Suggestions[i]->title));
    // The entry's row (its parent) goes with it.
    Engine::Object* row = text->GetObject()->Parent() ? text->GetObject()->Parent() : text->GetObject();
    row->SetActive(has);
  }
}

void HelpPopup::InstantiatePresidentHelpButton(const std::string& helpButton) {
  if (auto* old = spawned.Get()) Engine::Object::Destroy(old);
  if (auto* mount = presidentIconMount.Get())
    spawned = ContentPictures::Instantiate(helpButton, mount, ContentPictures::Kind::HelpButton);
}

void HelpPopup::SetHelpTextKey(const std::string& key) {
  if (auto* text = helpText.Get()) text->SetKey(Brindle::LocalizationKey(key));
}

void HelpPopup::PlayVO() {
  if (auto* vo = helpVO.Get()) vo->Play();
}

void PresidentHelpButton::BindButton(Engine::Button* button) {
  // Dropping the earlier subscription first means a rebind leaves no second listener, and binding
  // null just disconnects.
  click_.Reset();
  if (button) click_ = button->onClick.Scoped([this] { ToggleHelp(); });
}

}  // namespace Vantor
