// FindingsBullet: one row of a findings list: the finding's text and, where the player must pick a
// finding (the briefing's highlight), a toggle. A hidden row holds no finding and is never selected.
#pragma once

#include <string>

#include "content/content_records.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/toggle.h"
#include "text_audio/localized_text.h"

namespace Vantor {

class FindingsBullet : public Engine::Component {
 public:
  Engine::Weak<Engine::Object> bulletPoint;             // the row's object (this object when unset)
  Engine::Weak<Engine::Toggle> toggleBullet;            // the choice toggle (set through BindToggle)
  Engine::Weak<Brindle::LocalizedText> localizedText;   // the finding's text

  // Raised whenever the player switches any row's toggle.
  static inline Engine::Event<> FindingsListBulletToggled;

  // Shows the row with text (a key) for ahaMoment, or hides it, switched off and empty.
  void IsFound(bool isFound, const std::string& text, const AhaMomentData* ahaMoment);
  // Makes toggle the row's choice toggle and listens to it (once, whatever was bound before).
  void BindToggle(Engine::Toggle* toggle);
  void SetToggle(bool isInteractable);
  void SetText(const std::string& key);
  void ToggleValueChanged();  // the toggle's change: raises FindingsListBulletToggled

  bool IsShown() const;
  bool IsSelected() const;    // shown, holding a finding, and its toggle on
  Engine::Object* BulletPoint() const;
  Brindle::LocalizedText* LocalizedText() const { return localizedText.Get(); }
  const AhaMomentData* Ahamoment() const { return ahamoment; }

 private:
  const AhaMomentData* ahamoment = nullptr;
  Engine::Subscription toggled_;
};

}  // namespace Vantor
