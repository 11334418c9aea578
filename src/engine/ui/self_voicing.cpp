/*
 * Turns focus changes and dialogue lines into speech. Enabling subscribes to the event system with
 * this component as the owner, which is the key disabling uses to remove the handler again.
 */
#include "engine/ui/self_voicing.h"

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

void SelfVoicing::OnEnable() {
  EventSystem::Current().OnFocusChanged.Subscribe(
      [](Selectable* focused) {
        // Focus can move to nothing, which arrives as null and leaves the current utterance alone.
        if (!focused || !focused->GetObject() || !Speech::Enabled()) return;
        if (auto node = Accessibility::Describe(*focused->GetObject())) Speech::Say(Accessibility::Utterance(*node));
      },
      this);
}

void SelfVoicing::OnDisable() {
  EventSystem::Current().OnFocusChanged.UnsubscribeOwner(this);
}

void SelfVoicing::Update() { Speech::Poll(); }

}  // namespace Engine
