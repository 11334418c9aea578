// The choice buttons of the introduction: a president (name, serving term, portrait) and a challenge
// (name, date, icon). Setting a button up again replaces the picture it showed before.
#pragma once

#include "content/content_records.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "text_audio/localized_text.h"

namespace Vantor {

class PresidentSelectButton : public Engine::Component {
 public:
  Engine::Weak<Engine::Text> presidentName;  // as written
  Engine::Weak<Engine::Text> servingTerm;    // as written
  Engine::Weak<Engine::Object> iconMount;

  static inline Engine::Event<PresidentSelectButton*> PresidentSelected;

  // The button whose click selects this president (listened to once).
  void BindButton(Engine::Button* button);
  void Setup(const PresidentData& president);
  void SelectPresident();  // raises PresidentSelected with this button
  void Close();            // removes the picture
  const PresidentData* President() const { return president; }

 private:
  const PresidentData* president = nullptr;
  Engine::Weak<Engine::Object> spawnedIcon;
  Engine::Subscription click_;
};

class ChallengeSelectButton : public Engine::Component {
 public:
  Engine::Weak<Brindle::LocalizedText> challengeName;
  Engine::Weak<Brindle::LocalizedText> challengeDate;
  Engine::Weak<Engine::Object> iconMount;

  void Setup(const ChallengeData& challenge);
  void Close();
  const ChallengeData* Challenge() const { return challenge; }

 private:
  const ChallengeData* challenge = nullptr;
  Engine::Weak<Engine::Object> spawnedIcon;
};

}  // namespace Vantor
