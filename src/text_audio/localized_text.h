// Text components that show the current language's text for a key, rewritten whenever they are
// enabled, their key changes or the language changes. LocalizedText fills a rich Text;
// LegacyLocalizedText fills a Text with its markup shown as typed.
#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "text_audio/localization_types.h"

namespace Brindle {

class ILocalizedText {
 public:
  virtual ~ILocalizedText() = default;
  virtual const LocalizationKey& Key() const = 0;
  virtual void SetKey(const LocalizationKey& key) = 0;  // refreshes at once
  virtual void Refresh() = 0;
  virtual Engine::Event<>& OnRefresh() = 0;             // raised after each refresh that set the text
};

// The shared behaviour of both components.
class LocalizedTextBase : public Engine::Component, public ILocalizedText {
 public:
  explicit LocalizedTextBase(LocalizationKey key = LocalizationKey::Empty) : m_key(std::move(key)) {}
  const LocalizationKey& Key() const override { return m_key; }
  void SetKey(const LocalizationKey& key) override;
  // Does nothing while disabled or with an empty key; otherwise shows the current language's text.
  void Refresh() override;
  Engine::Event<>& OnRefresh() override { return onRefresh_; }
  // The cached Text, or the one on the same object (found on first use).
  Engine::Text* GetTextComponent();

 protected:
  void OnEnable() override { Refresh(); }
  void Start() override;  // subscribes to language changes
  void OnDestroy() override { languageChanged_.Reset(); }
  virtual bool WarnWithoutManager() const = 0;

 private:
  LocalizationKey m_key;
  Engine::Weak<Engine::Text> m_text;
  Engine::Event<> onRefresh_;
  Engine::Subscription languageChanged_;
};

class LocalizedText : public LocalizedTextBase {
 public:
  using LocalizedTextBase::LocalizedTextBase;

 protected:
  bool WarnWithoutManager() const override { return true; }
};

// Without a language manager it leaves its text as it is, silently.
class LegacyLocalizedText : public LocalizedTextBase {
 public:
  using LocalizedTextBase::LocalizedTextBase;

 protected:
  void Awake() override;  // its Text shows markup as typed
  bool WarnWithoutManager() const override { return false; }
};

}  // namespace Brindle
