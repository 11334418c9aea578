#include "game/interview_stage/english_text.h"

#include "text_audio/language_referencer.h"

namespace Vantor {

std::string ReferencerEnglishText::GetEnglish(const std::string& key) const {
  if (!Tessary::LanguageReferencer::Instance()) return key;
  Brindle::LanguagePtr english = Tessary::LanguageReferencer::GetEnglish();
  return english && english->Contains(key) ? english->Get(key) : key;
}

ReferencerEnglishText& ReferencerEnglishText::Shared() {
  static ReferencerEnglishText shared;
  return shared;
}

}  // namespace Vantor
