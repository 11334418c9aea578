// LanguageManager: the languages on offer, the one in use, and the notice of every change. One per
// run, in the core scene; a second one logs an error and stays inert.
#pragma once

#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "text_audio/localization_language.h"

namespace Brindle {

class LanguageManager : public Engine::Component {
 public:
  LanguageManager() = default;
  LanguageManager(std::vector<LanguagePtr> available, LanguagePtr current)
      : m_currentLanguage(std::move(current)), m_availableLanguages(std::move(available)) {}
  ~LanguageManager() override;

  static LanguageManager* Instance();  // the live manager; null when none

  const LanguagePtr& Current() const { return m_currentLanguage; }
  const std::vector<LanguagePtr>& GetAvailableLanguages() const { return m_availableLanguages; }
  void SetAvailableLanguages(std::vector<LanguagePtr> languages) { m_availableLanguages = std::move(languages); }
  // Makes language current and notifies every listener, also when it already was current.
  void ChangeLanguage(LanguagePtr language);

  Engine::Event<const LanguagePtr&> OnLanguageChanged;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  LanguagePtr m_currentLanguage;
  std::vector<LanguagePtr> m_availableLanguages;
};

}  // namespace Brindle
