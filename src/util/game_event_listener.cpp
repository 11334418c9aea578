/*
 * Ties registration to the component's life: permanent listeners join in Awake, others in
 * OnEnable.
 */
#include "util/game_event_listener.h"

namespace Brindle {

void GameEventListener::Join() {
  if (registered || !gameEvent) return;
  // The flag makes a repeated Join return early, so a listener is not added twice.
  registered = true;
  gameEvent->Register(this);
}

void GameEventListener::Leave() {
  if (!registered) return;
  registered = false;
  if (gameEvent) gameEvent->Unregister(this);
}

void GameEventListener::Awake() {
  if (permanent) Join();
}

void GameEventListener::OnEnable() {
  if (!permanent) Join();
}

void GameEventListener::OnDisable() {
  if (!permanent) Leave();
}

void GameEventListener::OnDestroy() { Leave(); }

}  // namespace Brindle
