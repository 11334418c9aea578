/*
 * Registers one instance and answers the static language queries from its two fields. Until Awake
 * has run, the queries warn and return null or false.
 */
#include "text_audio/language_referencer.h"

#include "engine/log.h"

namespace Tessary {
namespace {
Engine::Weak<LanguageReferencer> instance;
}

LanguageReferencer* LanguageReferencer::Instance() { return instance.Get(); }

void LanguageReferencer::Awake() {
  if (instance && instance.Get() != this) {
    Engine::Log::Warning("Multiple instances of LanguageReferencer! Deleting newest...", GetObject());
    Engine::Object::Destroy(this);
    // Returning here keeps the first instance registered; the OnDestroy check does the same when
    // the newcomer goes.
    return;
  }
  instance = this;
}

void LanguageReferencer::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

Brindle::LanguagePtr LanguageReferencer::GetEnglish() {
  if (!instance) {
    Engine::Log::Warning("No instance found, unable to get language!");
    return nullptr;
  }
  return instance->englishLanguage;
}

Brindle::LanguagePtr LanguageReferencer::GetSpanish() {
  if (!instance) {
    Engine::Log::Warning("No instance found, unable to get language!");
    return nullptr;
  }
  return instance->spanishLanguage;
}

bool LanguageReferencer::IsThisEnglish(const Brindle::LanguagePtr& language) {
  if (!instance) {
    Engine::Log::Warning("No instance found, unable to compare!");
    return false;
  }
  // Compares pointers, not codes: another table with the same language code does not count. The
  // null test stops a null language from matching an unset englishLanguage.
  return language != nullptr && language == instance->englishLanguage;
}

}  // namespace Tessary
