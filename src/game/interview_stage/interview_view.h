// VantorInterviewViewManager: the interview stage of the game scene. It fills and shows the contact
// list, keeps the confirm button usable exactly while a contact is chosen, and on confirm makes that
// contact's interview the active one and asks the director to start it (once: a second confirm before
// the interview opens does nothing). It dresses the stage with the president's interview setting.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "game/contracts/interview_view_manager.h"
#include "game/interview_stage/contact_list.h"

namespace Vantor {

class VantorInterviewViewManager : public InterviewViewManager {
 public:
  Engine::Weak<Engine::Animator> primaryAnimator;
  Engine::Weak<ContactListManager> contactListManager;
  Engine::Weak<Engine::Object> interviewSettingsMount;
  Engine::Weak<Engine::Object> instantiatedBackground;
  Engine::Weak<Engine::Text> progressText;  // optional: "Interviews: 1 of 3"
  // Builds the setting of that name when it is not a registered prefab (null: none).
  std::function<Engine::Object*(Engine::Object* mount, const std::string& settingName)> fallbackSetting;

  std::string activeBool = "Active";
  std::string contactListBool = "ContactList";
  std::string interviewsInt = "InterviewsCompleted";
  std::string contactListLayer = "ContactList";
  std::string baseLayer = "Base Layer";

  void Initialize();  // fills the list from the active challenge and dresses the stage
  void SetDress();    // the president's interview setting, once
  void OpenInterviewContactList() override;
  void CloseView() override;       // hides the list and removes the setting
  void SetForInterview() override; // hides the list and clears its selection
  void GoToInterview();            // the confirm button
  void SetInterviewIndex(int buttonIndex);

  bool IsConfirming() const { return confirming_; }

 protected:
  void Awake() override;
  void OnEnable() override;   // listens to the cards and the confirm button
  void OnDisable() override;

 private:
  Engine::Routine ShowContactList_CR();
  void OnBulletToggled();
  void RefreshProgress();
  Engine::Subscription toggled_, confirm_;
  bool confirming_ = false;
  std::string dressedFor_;
};


}  // namespace Vantor
