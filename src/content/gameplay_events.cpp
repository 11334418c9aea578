/*
 * Forwards gameplay events to one process-wide sink pointer, which SetSink replaces and both push
 * functions read at each call, so an event pushed while no sink is set is dropped, not queued.
 */
#include "content/gameplay_events.h"

namespace Vantor::GameplayEvents {

namespace {
// Returning the pointer by reference lets SetSink assign through it.
IGameplayEvents*& Registered() {
  static IGameplayEvents* sink = nullptr;
  return sink;
}
}  // namespace

IGameplayEvents* Sink() { return Registered(); }
void SetSink(IGameplayEvents* sink) { Registered() = sink; }

void Push(const std::string& name, const std::string& category, bool isOrdered, const Engine::Guid& playthroughId,
          const std::vector<EventAttribute>& attributes) {
  if (IGameplayEvents* sink = Registered()) sink->PushEvent(name, category, isOrdered, playthroughId, attributes);
}

void PushUpdateStats(const Tessary::BaseSaveState::StatCollection& stats, const Engine::Guid& playthroughId) {
  if (IGameplayEvents* sink = Registered()) sink->PushUpdateStatEvent(stats, playthroughId);
}

}  // namespace Vantor::GameplayEvents
