// GameEventListener: a component that hears a GameEvent. A permanent listener is registered from the
// time it is created until it is destroyed; any other only while it is enabled. Listeners order by
// priority alone (lowest first).
#pragma once

#include <cstdint>

#include "engine/event.h"
#include "engine/object.h"
#include "util/game_event.h"

namespace Brindle {

class GameEventListener : public Engine::Component {
 public:
  // Listens to gameEvent (which must outlive it or detach it) with a fixed priority.
  GameEventListener(GameEvent* gameEvent, int32_t priority = 0, bool permanent = false)
      : gameEvent(gameEvent), permanent(permanent), priority(priority) {}
  ~GameEventListener() override { Leave(); }

  Engine::Event<Engine::Object*> onEvent;  // invoked with the dispatch's source

  int32_t Priority() const { return priority; }  // lower is called earlier
  bool Permanent() const { return permanent; }  // registered for its whole life, not only while enabled
  GameEvent* GetGameEvent() const { return gameEvent; }  // null once the asset is gone

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class GameEvent;
  void Join();
  void Leave();

  GameEvent* gameEvent;
  bool permanent;
  int32_t priority;
  bool registered = false;
};

}  // namespace Brindle
