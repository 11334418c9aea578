/*
 * Turns interface text into speech in whatever language is current. Speak and SetEnabled look the
 * language up again at each call, so a switch made in between is followed without a subscription.
 * The text for a control comes from Describe, whose label keys pass through the translator once
 * InstallStringTableNames has run.
 */
#include "ui/settings/self_voicing.h"

#include "engine/speech.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "text_audio/language_manager.h"

namespace Tessary {

namespace {
// Falls back to "en" while there is no manager or no current language.
std::string CurrentLanguage() {
  auto* languages = Brindle::LanguageManager::Instance();
  return languages && languages->Current() ? languages->Current()->GetLanguageCode().ToString() : "en";
}
}  // namespace

void SelfVoicing::SetEnabled(bool enabled) {
  Engine::Speech::SetLanguage(CurrentLanguage());
  Engine::Speech::SetEnabled(enabled);
  if (!enabled) return;
  // The control focused at this moment got its focus before speech was on, so it is spoken here.
  if (auto* focused = Engine::EventSystem::Current().Focused()) Speak(Describe(*focused));
}

bool SelfVoicing::IsEnabled() { return Engine::Speech::Enabled(); }

void SelfVoicing::Speak(const std::string& utterance) {
  if (!Engine::Speech::Enabled() || utterance.empty()) return;
  Engine::Speech::SetLanguage(CurrentLanguage());
  Engine::Speech::Say(utterance);
}

std::string SelfVoicing::Describe(const Engine::Selectable& control) {
  auto node = Engine::Accessibility::Describe(*control.GetObject());
  return node ? Engine::Accessibility::Utterance(*node) : control.AccessibleLabel();
}

void SelfVoicing::InstallStringTableNames() {
  Engine::Accessibility::SetTranslator([](std::string_view key) {
    auto* languages = Brindle::LanguageManager::Instance();
    std::string text(key);
    if (languages && languages->Current() && languages->Current()->Contains(text)) return languages->Current()->Get(text);
    return text;  // unknown keys read as themselves, never as "<key>"
  });
}

}  // namespace Tessary
