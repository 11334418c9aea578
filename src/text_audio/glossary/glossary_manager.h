// GlossaryManager: the glossary of the current language, the request to show a term, and the switch
// that turns glossary links on and off in every glossed text. One per run, in the core scene; a
// second one logs an error and stays inert.
#pragma once

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "text_audio/glossary/glossary.h"
#include "text_audio/localization_language.h"

namespace Brindle {

class GlossaryManager : public Engine::Component {
 public:
  std::vector<GlossaryPtr> availableGlossaries;  // one per language

  ~GlossaryManager() override;

  static GlossaryManager* Instance();  // the live manager; null when none

  const GlossaryPtr& Current() const { return currentGlossary; }
  void SetCurrent(GlossaryPtr glossary) { currentGlossary = std::move(glossary); }
  bool LinksEnabled() const { return linksEnabled; }
  void SetLinksEnabled(bool enabled);  // stores it and raises OnLinksToggled
  void RequestGlossary(const std::string& term) { OnRequestGlossary.Raise(term); }
  // Makes current the first available glossary of the language's code (null when there is none).
  void SelectFor(const LanguagePtr& language);

  Engine::Event<const std::string&> OnRequestGlossary;  // a term was tapped
  Engine::Event<bool> OnLinksToggled;                   // links were switched on or off

 protected:
  void Awake() override;
  void Start() override;  // follows the language manager's changes
  void OnDestroy() override;

 private:
  GlossaryPtr currentGlossary;
  bool linksEnabled = true;
  Engine::Subscription languageChanged_;
};

}  // namespace Brindle
