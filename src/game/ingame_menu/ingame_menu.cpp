#include "game/ingame_menu/ingame_menu.h"

#include "engine/ui/event_system.h"
#include "game/vantor_game_manager.h"
#include "ui/ui_directory.h"

namespace Vantor {

void InGameMenu::Start() {
  if (auto* button = menuButton.Get()) open_ = button->onClick.Scoped([this] { Open(); });
  if (auto* button = resumeButton.Get()) resume_ = button->onClick.Scoped([this] { Close(); });
  if (auto* button = settingsButton.Get()) settings_ = button->onClick.Scoped([this] { OpenSettings(); });
  // Escape reaches here only when no dialog took it (the open menu's own scope closes it once shown).
  escape_ = Engine::EventSystem::Current().OnCancel.Scoped([this] { IsOpen() ? Close() : Open(); });
}

void InGameMenu::OnDestroy() {
  open_.Reset();
  resume_.Reset();
  settings_.Reset();
  escape_.Reset();
}

bool InGameMenu::IsOpen() const {
  auto* card = panel.Get();
  return card && card->ActiveSelf();
}

void InGameMenu::Open() {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  if (manager && manager->IsChangingScene()) return;  // the screen is about to go
  auto* card = panel.Get();
  if (!card) return;
  card->SetActive(true);
  if (auto* resume = resumeButton.Get()) Engine::EventSystem::Current().SetFocus(resume);
}

void InGameMenu::Close() {
  if (auto* card = panel.Get()) card->SetActive(false);
}

void InGameMenu::OpenSettings() {
  Close();
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  Tessary::UIDirectory* directory = Tessary::UIDirectory::Instance();
  if (manager && directory && directory->Exists(manager->settingsUIID)) directory->Get(manager->settingsUIID)->Open();
}

}  // namespace Vantor
