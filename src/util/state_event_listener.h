// StateEventListener: a component next to an animator that turns one kind of report of one state event
// (found by eventId among the animator's state behaviours) into its own onEvent callbacks. It listens
// while enabled. When the animator is added after the listener, the search is made again at Start.
#pragma once

#include <string>

#include "engine/event.h"
#include "engine/object.h"
#include "util/state_event.h"

namespace Brindle {

class StateEventListener : public Engine::Component {
 public:
  // Listens for reports of kind type from the state event named eventId.
  StateEventListener(std::string eventId, StateEvent::EventType type) : eventId(std::move(eventId)), type(type) {}

  std::string eventId;          // the state event to listen to
  StateEvent::EventType type;   // the kind of report that triggers onEvent
  Engine::Event<> onEvent;      // invoked on each report of that kind

  // The state event listened to; null while disabled, when none was found, or once its animator is gone.
  StateEvent* GetStateEvent() const { return animator_ ? stateEvent : nullptr; }

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void Attach();
  StateEvent* stateEvent = nullptr;
  Engine::Weak<Engine::Component> animator_;
  Engine::Subscription subscription_;  // safe to drop after the state event is gone
};

}  // namespace Brindle
