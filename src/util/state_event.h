// StateEvent: a behaviour attached to a state of an animator's state graph. It reports entering the
// state, each update, the end of the first full play (normalized time reaching 1, once per entry) and
// leaving, to whoever listens on OnEvent; listeners find it by its eventId.
//
// Animator files attach it as {"type": "StateEvent", "eventId": "Complete"}.
#pragma once

#include <string>

#include "engine/event.h"
#include "engine/state_behaviour.h"

namespace Brindle {

class StateEvent : public Engine::StateBehaviour {
 public:
  enum class EventType { Enter = 0, Update = 1, Exit = 2, End = 3 };  // the kinds of report

  // Made by the animator from its file; listeners find it by eventId.
  explicit StateEvent(std::string eventId = {}) : eventId(std::move(eventId)) {}

  std::string eventId;                // how listeners find this event
  Engine::Event<EventType> OnEvent;   // the reports

  bool Finished() const { return finished; }  // End was reported since the last entry

  // Called by the animator: reports Enter (and restarts), Update then End once normalizedTime reaches 1,
  // and End (if not yet reported and due) then Exit. Updates and exits report nothing when nobody listens.
  void OnStateEnter(Engine::Component& animator, float normalizedTime) override;
  void OnStateUpdate(Engine::Component& animator, float normalizedTime) override;
  void OnStateExit(Engine::Component& animator, float normalizedTime) override;

  // The first state event among the host's behaviours whose eventId is exactly eventId; null if none.
  static StateEvent* Find(const Engine::IStateBehaviourHost& animator, const std::string& eventId);
  // The same for an animator component (null when it is not a state-behaviour host).
  static StateEvent* Find(const Engine::Component* animator, const std::string& eventId);

  // Makes the type "StateEvent" known to animator files (done once at start-up; calling again is harmless).
  static void RegisterType();

 private:
  bool finished = false;
};

}  // namespace Brindle
