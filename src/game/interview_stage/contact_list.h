// The contact list: one card (ContactListBullet) per contact of the challenge, with the contact's
// picture, name, occupation, the "interviewed" stamp and the findings that interview produced. At
// most one card is on (a toggle group); a contact already interviewed cannot be chosen. The
// interview view fills the list and turns a confirmed choice into the next interview.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "text_audio/localized_text.h"
#include "text_audio/vo_widget.h"

namespace Vantor {

class RuntimeInterview;

// Clears the selection of the cards' toggle group.
class ToggleGroupModifier : public Engine::Component {
 public:
  Engine::Weak<Engine::ToggleGroup> toggleGroup;

  void Close();  // allows no toggle on, switches every toggle off, leaves switching off allowed
  void SetAllowSwitchOff(bool value);
  void SetAllowSwitchOffFalse() { SetAllowSwitchOff(false); }
};

class ContactListBullet : public Engine::Component {
 public:
  static inline Engine::Event<> ContactListBulletToggled;  // any card's toggle changed

  Engine::Weak<Engine::Animator> animator;
  Engine::Weak<Engine::Toggle> toggle;
  Engine::Weak<Engine::Text> characterName;                     // optional
  Engine::Weak<Brindle::LocalizedText> occupationTitle;         // optional
  Engine::Weak<Tessary::VOWidget> contactVO;
  Engine::Weak<Brindle::LocalizedText> VOOccupationAndNameReference;
  Engine::Weak<Engine::Object> thumbnailFrame;                  // optional: the contact's picture goes here
  std::vector<Engine::Weak<Engine::Image>> findingPips;         // optional: lit for each finding
  std::string completedBool = "InterviewCompleted";
  std::string findingsCollectedInt = "FindingsCollected";

  // Shows the contact of interview: completed look, findings, name, occupation, voice line, and a
  // toggle that is off and usable only when the interview has not been started.
  void Setup(const RuntimeInterview& interview);
  bool IsToggleOn() const;
  void ToggleValueChanged();  // raises ContactListBulletToggled
  const std::string& ShownThumbnailOf() const { return thumbnailFor_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowThumbnail(const std::string& picturePath, const std::string& resourceName);
  Engine::Subscription toggled_;
  std::string thumbnailFor_;
};

class ContactListManager : public Engine::Component {
 public:
  Engine::Weak<Engine::Button> confirmButton;
  Engine::Weak<ToggleGroupModifier> toggleGroupModifier;
  std::vector<Engine::Weak<ContactListBullet>> contactListBullets;  // in the challenge's contact order

  // Sets up card i for interviews[i]; cards without a contact are hidden, so none keeps showing a
  // contact of an earlier challenge.
  void Setup(const std::vector<std::shared_ptr<RuntimeInterview>>& interviews);
  int GetOnToggleIndex() const;  // the first card that is on, or -1
  void SetConfirmButtonInteractable(bool isInteractable);
  void CloseToggleGroup();
};

}  // namespace Vantor
