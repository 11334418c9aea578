// Two small language controls of the game's screens: a button that steps through languages (and keeps
// the choice in the save state), and a pair of object groups of which the current language's is shown.
#pragma once

#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "text_audio/localization_language.h"

namespace Vantor {

// Placed next to a Button: each click changes to the language after the current one in `languages`.
class ChangeLanguageButton : public Engine::Component {
 public:
  ChangeLanguageButton() = default;
  explicit ChangeLanguageButton(std::vector<Brindle::LanguagePtr> languageSlots) : languages(std::move(languageSlots)) {}

  std::vector<Brindle::LanguagePtr> languages = std::vector<Brindle::LanguagePtr>(2);
  int32_t idx = 0;  // the slot last chosen

  // What a click does: the slot after the current language (or after the last chosen one), applied and
  // written to the save state's language code.
  void OnClick();

 protected:
  void Awake() override;  // listens to the Button on the same object

 private:
  Engine::Subscription click_;
};

// Shows languageGroupEN while the language is English, languageGroupES for any other language.
class LanguageGroup : public Engine::Component {
 public:
  Engine::Weak<Engine::Object> languageGroupEN;
  Engine::Weak<Engine::Object> languageGroupES;

  void Apply(const Brindle::LanguagePtr& language);

 protected:
  void OnEnable() override;
  void OnDisable() override { languageChanged_.Reset(); }

 private:
  Engine::Subscription languageChanged_;
};

}  // namespace Vantor
