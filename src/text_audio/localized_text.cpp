/*
 * Writes the current language's text for a key into a Text. Enabling, a new key and a language
 * change all lead to Refresh, which asks the LanguageManager for the language and raises the
 * refresh event last.
 */
#include "text_audio/localized_text.h"

#include "engine/log.h"
#include "text_audio/language_manager.h"

namespace Brindle {

void LocalizedTextBase::SetKey(const LocalizationKey& key) {
  m_key = key;
  Refresh();
}

Engine::Text* LocalizedTextBase::GetTextComponent() {
  if (!m_text) m_text = GetComponent<Engine::Text>();
  return m_text.Get();
}

void LocalizedTextBase::Refresh() {
  // A language change while disabled is skipped here; OnEnable refreshes again and catches up.
  if (!IsActiveAndEnabled() || m_key.IsEmpty()) return;
  Engine::Text* text = GetTextComponent();
  auto* manager = LanguageManager::Instance();
  if (!manager || !manager->Current()) {
    if (WarnWithoutManager())
      Engine::Log::Warning("LanguageManager has not been initialized, so LocalizedText component on object `" +
                               GetObject()->Name() + "' may not work properly.",
                           this);
    return;
  }
  if (text) text->SetText(manager->Current()->Get(m_key));
  onRefresh_.Raise();
}

void LocalizedTextBase::Start() {
  // Subscribes only if a manager exists by the time Start runs.
  if (auto* manager = LanguageManager::Instance())
    languageChanged_ = manager->OnLanguageChanged.Scoped([this](const LanguagePtr&) { Refresh(); });
}

void LegacyLocalizedText::Awake() {
  if (auto* text = GetTextComponent()) text->richText = false;
}

}  // namespace Brindle
