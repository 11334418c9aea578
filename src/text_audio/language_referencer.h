// LanguageReferencer: code access to the English and Spanish languages (for example to resolve English
// text for analytics), and the test "is this language English". One per scene set; a second one
// logs a warning and removes itself.
#pragma once

#include "engine/object.h"
#include "text_audio/localization_language.h"

namespace Tessary {

class LanguageReferencer : public Engine::Component {
 public:
  LanguageReferencer() = default;
  LanguageReferencer(Brindle::LanguagePtr english, Brindle::LanguagePtr spanish)
      : englishLanguage(std::move(english)), spanishLanguage(std::move(spanish)) {}

  Brindle::LanguagePtr englishLanguage;
  Brindle::LanguagePtr spanishLanguage;

  static LanguageReferencer* Instance();
  // The English language; without an instance logs "No instance found, unable to get language!" and returns null.
  static Brindle::LanguagePtr GetEnglish();
  static Brindle::LanguagePtr GetSpanish();
  // Whether language is the English one; without an instance logs "No instance found, unable to compare!".
  static bool IsThisEnglish(const Brindle::LanguagePtr& language);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Tessary
