/*
 * Keeps listeners sorted by priority and raises each one's event in turn, sharing the gameEvent
 * and registered fields with the listeners.
 */
#include "util/game_event.h"

#include "util/game_event_listener.h"

namespace Brindle {

bool GameEvent::ByPriority::operator()(const GameEventListener* a, const GameEventListener* b) const {
  return a->Priority() < b->Priority();
}

GameEvent::~GameEvent() {
  for (auto* listener : listeners) {
    // With both fields reset, a listener's later Leave returns early instead of reaching into the
    // destroyed event.
    listener->gameEvent = nullptr;
    listener->registered = false;
  }
}

void GameEvent::Register(GameEventListener* listener) {
  if (listener) listeners.Add(listener);
}

void GameEvent::Unregister(GameEventListener* listener) { listeners.Remove(listener); }

void GameEvent::Dispatch(Engine::Object* source) {
  for (int i = 0; i < listeners.Count(); ++i) listeners[static_cast<size_t>(i)]->onEvent.Raise(source);
}

}  // namespace Brindle
