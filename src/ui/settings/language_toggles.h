// Two small language controls of the screens (neither writes the save state):
//   LanguageToggleButton  next to a button: each click switches between two languages; its label
//                         always offers the other language, written in that language.
//   LanguageSlider        next to a two-position slider: 0 is language1, anything else language2,
//                         each with objects shown only while it is chosen.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "text_audio/localization_language.h"
#include "text_audio/localization_types.h"

namespace Tessary {

class LanguageToggleButton : public Engine::Component {
 public:
  Engine::Weak<Engine::Text> label;
  Brindle::LocalizationKey labelKey{"Core/ChangeLanguage"};
  Brindle::LanguagePtr language1, language2;

  void Click();  // what the button does

 protected:
  void OnEnable() override;  // the label offers the language not in use
  void Start() override;     // listens to the button on the same object

 private:
  Engine::Subscription click_;
};

class LanguageSlider : public Engine::Component {
 public:
  Brindle::LanguagePtr language1, language2;
  std::vector<Engine::Weak<Engine::Object>> language1OnGroup, language2OnGroup;

  void HandleValueChanged(float value);

 protected:
  void Start() override;  // listens to the slider on the same object

 private:
  Engine::Subscription changed_;
};

}  // namespace Tessary
