// Nameplate: the contact's name, occupation and location on a card. The interview's opening banner
// and the plate a tap on the character shows are both nameplates; the second slides in and out
// through its animator's "on" and "off" triggers.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "interview/halden/interview_presentation.h"
#include "text_audio/localized_text.h"

namespace Vantor {

class Nameplate : public Engine::Component, public Halden::INameplate {
 public:
  Engine::Weak<Engine::Text> characterName;
  Engine::Weak<Brindle::LocalizedText> occupation;
  Engine::Weak<Engine::Text> location;                  // a location shown as written
  Engine::Weak<Brindle::LocalizedText> localizedLocation;  // optional: a location shown by key
  Engine::Weak<Engine::Animator> animator;              // optional: "on" / "off" triggers

  // Name as text, occupation as a key when given, location as plain text.
  void Refresh(const std::string& characterName, const std::string& occupation, const std::string& location) override;
  // Name as text, occupation as a key when given, location as a key on the localized location.
  void RefreshWithLocalizedLocation(const std::string& characterName, const std::string& occupationKey,
                                    const std::string& locationKey) override;
  void SetVisible(bool visible) override;  // fires "on" or "off"
  bool IsShown() const { return shown_; }

 private:
  bool shown_ = false;
};

}  // namespace Vantor
