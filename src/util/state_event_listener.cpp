/*
 * Subscribes to the first matching state event among the sibling components when enabled, and
 * drops the subscription when disabled.
 */
#include "util/state_event_listener.h"

namespace Brindle {

void StateEventListener::OnEnable() { Attach(); }

void StateEventListener::Start() {
  if (!stateEvent) Attach();
}

void StateEventListener::Attach() {
  for (auto* component : GetObject()->Components()) {
    auto* host = dynamic_cast<Engine::IStateBehaviourHost*>(component);
    if (!host) continue;
    stateEvent = StateEvent::Find(*host, eventId);
    // A host without the event does not end the search, so another one on the same object can
    // still match.
    if (!stateEvent) continue;
    animator_ = component;
    subscription_ = stateEvent->OnEvent.Scoped([this](StateEvent::EventType reported) {
      if (reported == type) onEvent.Raise();
    });
    return;
  }
}

void StateEventListener::OnDisable() {
  subscription_.Reset();
  stateEvent = nullptr;
  animator_.Reset();
}

}  // namespace Brindle
