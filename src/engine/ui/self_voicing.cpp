#include "engine/ui/self_voicing.h"

#include "engine/scene.h"
#include "engine/speech.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace Engine {

void SelfVoicing::SpeakLine(std::string_view text) {
  // Raised before speaking and without asking whether speech is on, so listeners get the line
  // either way.
  OnLine().Raise(std::string(text));
  Speech::Say(text);
}

Event<const std::string&>& SelfVoicing::OnLine() {
  static Event<const std::string&> event;
  return event;
}

Event<>& SelfVoicing::OnLinesWithdrawn() {
  static Event<> event;
  return event;
}

void SelfVoicing::OnEnable() {
  Scenes().OnSceneUnloaded.Subscribe([](Scene*) { OnLinesWithdrawn().Raise(); }, this);
  EventSystem::Current().OnFocusChanged.Subscribe(
      [](Selectable* focused) {
        if (!Speech::Enabled()) return;
        if (focused && focused->GetObject()) {
          if (auto node = Accessibility::Describe(*focused->GetObject())) Speech::Say(Accessibility::Utterance(*node));
        } else if (EventSystem::Current().FocusedLinkText()) {
          for (const auto& node : Accessibility::List())
            if (node.role == AccessibleRole::Link && node.state.focused) Speech::Say(Accessibility::Utterance(node));
        }
      },
      this);
}

void SelfVoicing::OnDisable() {
  EventSystem::Current().OnFocusChanged.UnsubscribeOwner(this);
  Scenes().OnSceneUnloaded.UnsubscribeOwner(this);
}

void SelfVoicing::Update() { Speech::Poll(); }

}  // namespace Engine
