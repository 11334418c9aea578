/*
 * Keeps the current glossary in step with the language. Awake claims the single instance slot,
 * Start subscribes to language changes, and each change runs SelectFor.
 */
#include "text_audio/glossary/glossary_manager.h"

#include <typeinfo>

#include "engine/log.h"
#include "text_audio/language_manager.h"
#include "util/type_name.h"

namespace Brindle {

namespace {
Engine::Weak<GlossaryManager>& InstanceSlot() {
  static Engine::Weak<GlossaryManager> instance;
  return instance;
}
}  // namespace

GlossaryManager::~GlossaryManager() = default;

GlossaryManager* GlossaryManager::Instance() { return InstanceSlot().Get(); }

void GlossaryManager::Awake() {
  if (auto* existing = Instance(); existing && existing != this) {
    Engine::Log::Error("There is already a " + BareTypeName(typeid(*this)) + " instance!", this);
    return;
  }
  InstanceSlot() = this;
}

void GlossaryManager::Start() {
  // A duplicate that lost the slot in Awake stops here, so it never follows the language.
  if (Instance() != this) return;
  auto* languages = LanguageManager::Instance();
  if (!languages) return;
  languageChanged_ = languages->OnLanguageChanged.Scoped([this](const LanguagePtr& language) { SelectFor(language); });
  // A glossary set before Start is kept until the next language change.
  if (!currentGlossary && languages->Current()) SelectFor(languages->Current());
}

void GlossaryManager::OnDestroy() {
  languageChanged_.Reset();
  if (Instance() == this) InstanceSlot().Reset();
}

void GlossaryManager::SetLinksEnabled(bool enabled) {
  // Stored before raising, because GlossedText reads LinksEnabled while handling the event.
  linksEnabled = enabled;
  OnLinksToggled.Raise(enabled);
}

void GlossaryManager::SelectFor(const LanguagePtr& language) {
  // Cleared first, so a language without a glossary doesn't keep the previous one's terms.
  currentGlossary = nullptr;
  if (!language) return;
  for (const auto& glossary : availableGlossaries)
    if (glossary && glossary->LanguageCode() == language->GetLanguageCode()) {
      currentGlossary = glossary;
      return;
    }
}

}  // namespace Brindle
