// The suggestion screen's smaller parts: the question with the list of suggestions, the president's
// help pop-up, and the president's help button.
#pragma once

#include <string>
#include <vector>

#include "content/content_records.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "text_audio/localized_text.h"
#include "text_audio/vo_widget.h"

namespace Vantor {

class SuggestionsMainIssue : public Engine::Component {
 public:
  Engine::Weak<Brindle::LocalizedText> prompt;
  std::vector<Engine::Weak<Brindle::LocalizedText>> suggestionBullets;

  // The challenge's question and one entry per suggestion; entries without a suggestion are hidden.
  void PopulateText(const ChallengeData& challenge);
};

class HelpPopup : public Engine::Component {
 public:
  Engine::Weak<Engine::Object> presidentIconMount;
  Engine::Weak<Tessary::VOWidget> helpVO;
  Engine::Weak<Brindle::LocalizedText> helpText;

  // The president's help picture in the mount (replacing an earlier one).
  void InstantiatePresidentHelpButton(const std::string& helpButton);
  void SetHelpTextKey(const std::string& key);
  void PlayVO();

 private:
  Engine::Weak<Engine::Object> spawned;
};

class PresidentHelpButton : public Engine::Component {
 public:
  static inline Engine::Event<> TogglePresidentSuggestionHelp;

  void BindButton(Engine::Button* button);  // its click toggles the help (listened to once)
  void ToggleHelp() { TogglePresidentSuggestionHelp.Raise(); }

 private:
  Engine::Subscription click_;
};

}  // namespace Vantor
