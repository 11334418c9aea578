#include "ui/settings/self_voicing.h"

#include "engine/log.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "text_audio/language_manager.h"

namespace Tessary {

namespace {
struct VoicingState {
  SelfVoicing::SpeechOutput output;
  bool enabled = false;
  Engine::Subscription focus;
};
VoicingState& State() {
  static VoicingState state;
  return state;
}
}  // namespace

void SelfVoicing::SetSpeechOutput(SpeechOutput output) { State().output = std::move(output); }

void SelfVoicing::SetEnabled(bool enabled) {
  auto& state = State();
  state.enabled = enabled;
  state.focus.Reset();
  if (!enabled) return;
  state.focus = Engine::EventSystem::Current().OnFocusChanged.Scoped([](Engine::Selectable* focused) {
    if (focused) Speak(Describe(*focused));
  });
  if (auto* focused = Engine::EventSystem::Current().Focused()) Speak(Describe(*focused));
}

bool SelfVoicing::IsEnabled() { return State().enabled; }

void SelfVoicing::Speak(const std::string& utterance) {
  auto& state = State();
  if (!state.enabled || utterance.empty()) return;
  if (state.output) state.output(utterance);
  else Engine::Log::Info("[SelfVoicing] " + utterance);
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
