/*
 * Registers the first manager to awake as the shared instance and passes language changes on to
 * listeners.
 */
#include "text_audio/language_manager.h"

#include "engine/log.h"

namespace Brindle {
namespace {
Engine::Weak<LanguageManager> instance;
}

LanguageManager::~LanguageManager() = default;

LanguageManager* LanguageManager::Instance() { return instance.Get(); }

void LanguageManager::Awake() {
  if (!instance) {
    instance = this;
  } else if (instance.Get() != this) {
    Engine::Log::Error("There is already a LanguageManager instance!", GetObject());
  }
}

void LanguageManager::OnDestroy() {
  // Only the registered manager clears the pointer, so destroying a duplicate leaves the first one
  // reachable.
  if (instance.Get() == this) instance.Reset();
}

void LanguageManager::ChangeLanguage(LanguagePtr language) {
  m_currentLanguage = std::move(language);
  // The copy also keeps this language alive until Raise returns.
  LanguagePtr current = m_currentLanguage;  // listeners may change it again
  OnLanguageChanged.Raise(current);
}

}  // namespace Brindle
