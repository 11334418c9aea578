/*
 * Links the front end's events to the game manager and keeps the logo in step with the language.
 * Bind takes the events, OnEnable listens for the splash and the language, and Start sets the
 * first logo. The new-game and continue subscriptions last until destruction, while the other two
 * come and go with enabling.
 */
#include "game/flow/frontend_manager.h"

#include "game/vantor_game_manager.h"
#include "text_audio/audio_manager.h"
#include "text_audio/language_manager.h"

namespace Vantor {

void FrontendManager::Bind(Engine::Event<>* onNewGame, Engine::Event<>* onContinueGame, Engine::Event<>* onSplashClosed) {
  if (onNewGame)
    newGame_ = onNewGame->Scoped([] {
      if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->LoadGameScene(true);
    });
  if (onContinueGame)
    continueGame_ = onContinueGame->Scoped([] {
      if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->LoadGameScene(false);
    });
  splashEvent_ = onSplashClosed;
  // When the component was enabled before Bind ran, OnEnable had no splash event yet, so it runs
  // again; the assignments replace the earlier subscriptions.
  if (IsActiveAndEnabled()) OnEnable();
}

void FrontendManager::Start() {
  if (Brindle::LanguageManager* languages = Brindle::LanguageManager::Instance(); languages && languages->Current())
    SetLogo(languages->Current()->GetLanguageCode().ToString());
}

void FrontendManager::OnEnable() {
  if (splashEvent_) splashClosed_ = splashEvent_->Scoped([] { Tessary::AudioManager::PlayTitleMusic(); });
  if (Brindle::LanguageManager* languages = Brindle::LanguageManager::Instance())
    languageChanged_ = languages->OnLanguageChanged.Scoped([this](const Brindle::LanguagePtr& language) {
      if (language) SetLogo(language->GetLanguageCode().ToString());
    });
}

void FrontendManager::OnDisable() {
  splashClosed_.Reset();
  languageChanged_.Reset();
}

void FrontendManager::OnDestroy() {
  newGame_.Reset();
  continueGame_.Reset();
}

void FrontendManager::SetLogo(const std::string& languageCode) {
  bool english = languageCode == "en";
  if (Engine::Object* logo = englishLogo.Get()) logo->SetActive(english);
  if (Engine::Object* logo = spanishLogo.Get()) logo->SetActive(!english);
}

}  // namespace Vantor
