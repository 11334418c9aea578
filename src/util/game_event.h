// GameEvent: a scene-independent event asset. Listener components register with it and are called by
// Dispatch in ascending priority. The caller owns the asset; listeners registered with an asset that is
// destroyed are detached from it.
#pragma once

#include "util/priority_list.h"

namespace Engine {
class Object;
}

namespace Brindle {

class GameEventListener;

class GameEvent {
 public:
  GameEvent() = default;
  GameEvent(const GameEvent&) = delete;
  GameEvent& operator=(const GameEvent&) = delete;
  ~GameEvent();

  void Register(GameEventListener* listener);    // inserted by priority, after listeners of lower priority
  void Unregister(GameEventListener* listener);
  // Calls every listener's onEvent with source, lowest priority first. Listeners added or removed by a
  // listener affect the rest of the dispatch.
  void Dispatch(Engine::Object* source);
  int ListenerCount() const { return listeners.Count(); }  // registered listeners

 private:
  struct ByPriority {
    bool operator()(const GameEventListener* a, const GameEventListener* b) const;
  };
  PriorityList<GameEventListener*, ByPriority> listeners;
};

}  // namespace Brindle
