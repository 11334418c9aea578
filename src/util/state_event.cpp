/*
 * Turns the animator's enter, update and exit calls into OnEvent reports, with one flag, finished,
 * limiting End to once per entry. Find picks a behaviour out of a host by its dynamic type and
 * eventId. The static initializer at the bottom registers the factory that builds the behaviour
 * from JSON.
 */
#include "util/state_event.h"

#include "engine/object.h"

namespace Brindle {

void StateEvent::OnStateEnter(Engine::Component&, float) {
  OnEvent.Raise(EventType::Enter);
  finished = false;
}

void StateEvent::OnStateUpdate(Engine::Component&, float normalizedTime) {
  // Returning here leaves finished false, so a listener that joins at time 1.5 still gets End on
  // the next update.
  if (OnEvent.Empty()) return;
  OnEvent.Raise(EventType::Update);
  if (!finished && normalizedTime >= 1.0f) {
    finished = true;
    OnEvent.Raise(EventType::End);
  }
}

void StateEvent::OnStateExit(Engine::Component&, float normalizedTime) {
  if (OnEvent.Empty()) return;
  // Covers a play that ended between updates: last update at 0.9, exit at 1.05 reports End here,
  // then Exit.
  if (!finished && normalizedTime >= 1.0f) {
    finished = true;
    OnEvent.Raise(EventType::End);
  }
  OnEvent.Raise(EventType::Exit);
}

StateEvent* StateEvent::Find(const Engine::IStateBehaviourHost& animator, const std::string& eventId) {
  for (auto* behaviour : animator.StateBehaviours())
    if (auto* event = dynamic_cast<StateEvent*>(behaviour); event && event->eventId == eventId) return event;
  return nullptr;
}

StateEvent* StateEvent::Find(const Engine::Component* animator, const std::string& eventId) {
  auto* host = dynamic_cast<const Engine::IStateBehaviourHost*>(animator);
  return host ? Find(*host, eventId) : nullptr;
}

void StateEvent::RegisterType() {
  Engine::StateBehaviourTypes::Register("StateEvent", [](const nlohmann::json& description) {
    std::string eventId;
    if (auto it = description.find("eventId"); it != description.end() && it->is_string()) eventId = it->get<std::string>();
    return std::make_unique<StateEvent>(std::move(eventId));
  });
}

namespace {
// Animator files can name the type as soon as the program runs.
const bool registered = (StateEvent::RegisterType(), true);
}  // namespace

}  // namespace Brindle
