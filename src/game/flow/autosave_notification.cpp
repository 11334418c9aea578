/*
 * Shows the saving mark from the start of a save until its timeline stops; the end of the save
 * itself plays no part.
 */
#include "game/flow/autosave_notification.h"

#include "engine/anim/timeline.h"
#include "game/flow/save_game.h"

namespace Vantor {

void AutosaveNotification::Awake() {
  saveBegin_ = SaveManager::OnSaveBegin.Scoped([this] {
    if (IsActiveAndEnabled()) StartRoutine(ShowCR());
  });
}

Engine::Routine AutosaveNotification::ShowCR() {
  if (Engine::Object* shown = content.Get()) shown->SetActive(true);
  if (Engine::Timeline* player = timeline.Get()) {
    player->Play();
    co_await Engine::NextFrame();
    // Looks the timeline up again on each check, so its destruction ends the wait too.
    co_await Engine::While([this] { return timeline && timeline->IsPlaying(); });
  }
  if (Engine::Object* shown = content.Get()) shown->SetActive(false);
}

}  // namespace Vantor
