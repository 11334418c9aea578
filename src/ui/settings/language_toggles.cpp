/*
 * Turns a button click or a slider move into a language change through the LanguageManager, then
 * updates the label or the object groups directly. Start connects each component to the control on
 * its own object and keeps the subscription in a member. With no manager or an unset language, the
 * change is skipped.
 */
#include "ui/settings/language_toggles.h"

#include "engine/ui/button.h"
#include "text_audio/language_manager.h"

namespace Tessary {

namespace {
bool IsCurrent(const Brindle::LanguagePtr& language) {
  auto* languages = Brindle::LanguageManager::Instance();
  return languages && language && languages->Current() == language;
}
void Change(const Brindle::LanguagePtr& language) {
  if (auto* languages = Brindle::LanguageManager::Instance(); languages && language) languages->ChangeLanguage(language);
}
}  // namespace

void LanguageToggleButton::OnEnable() {
  auto* text = label.Get();
  const auto& offered = IsCurrent(language1) ? language2 : language1;
  if (text && offered) text->SetText(offered->Get(labelKey));
}

void LanguageToggleButton::Start() {
  if (auto* button = GetComponent<Engine::Button>()) click_ = button->onClick.Scoped([this] { Click(); });
}

void LanguageToggleButton::Click() {
  // Read before the change, since the label must then offer the language being left. If neither
  // language is current, the click picks language1 and the label offers language2.
  bool first = IsCurrent(language1);
  Change(first ? language2 : language1);
  const auto& offered = first ? language1 : language2;
  if (auto* text = label.Get(); text && offered) text->SetText(offered->Get(labelKey));
}

void LanguageSlider::Start() {
  if (auto* slider = GetComponent<Engine::Slider>())
    changed_ = slider->onValueChanged.Scoped([this](float value) { HandleValueChanged(value); });
}

void LanguageSlider::HandleValueChanged(float value) {
  Change(value == 0 ? language1 : language2);
  for (auto& o : language1OnGroup)
    if (auto* object = o.Get()) object->SetActive(value == 0);
  for (auto& o : language2OnGroup)
    if (auto* object = o.Get()) object->SetActive(value != 0);
}

}  // namespace Tessary
