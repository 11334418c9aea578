#include "ui/settings/self_voicing.h"

#include <cmath>

#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/input_field.h"
#include "engine/ui/button.h"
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
  std::string text = control.AccessibleLabel();
  if (auto* spoken = control.GetComponent<SpokenLabel>()) {
    auto* languages = Brindle::LanguageManager::Instance();
    text = languages && languages->Current() ? languages->Current()->Get(spoken->key) : spoken->key;
  }
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (auto* slider = dynamic_cast<const Engine::Slider*>(&control)) {
    add("slider");
    add(std::to_string(static_cast<int>(std::lround(slider->Value()))));
  } else if (auto* toggle = dynamic_cast<const Engine::Toggle*>(&control)) {
    add("toggle");
    add(toggle->IsOn() ? "on" : "off");
  } else if (dynamic_cast<const Engine::InputField*>(&control)) {
    add("text field");
  } else if (dynamic_cast<const Engine::Button*>(&control)) {
    add("button");
  }
  if (!control.IsInteractable()) add("disabled");
  return text;
}

}  // namespace Tessary
