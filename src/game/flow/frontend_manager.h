// FrontendManager: in the front-end scene, turns the front end's new-game and continue-game
// announcements into the game manager's scene changes, plays the title music when the splash closes
// and shows the logo of the current language.
#pragma once

#include <string>

#include "engine/event.h"
#include "engine/object.h"

namespace Vantor {

class FrontendManager : public Engine::Component {
 public:
  Engine::Weak<Engine::Object> englishLogo;
  Engine::Weak<Engine::Object> spanishLogo;

  // The front end's two announcements and the splash's close event (each optional).
  void Bind(Engine::Event<>* onNewGame, Engine::Event<>* onContinueGame, Engine::Event<>* onSplashClosed = nullptr);
  void SetLogo(const std::string& languageCode);  // English logo for "en", the Spanish one otherwise

 protected:
  void Start() override;  // the logo of the current language
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Engine::Subscription newGame_, continueGame_, splashClosed_, languageChanged_;
  Engine::Event<>* splashEvent_ = nullptr;
};

}  // namespace Vantor
