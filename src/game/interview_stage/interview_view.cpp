/*
 * Runs the contact list stage from opening to confirmation. Opening clears the confirm latch,
 * refills the list, progress text and backdrop, then plays the show animation with input blocked
 * where a manager exists. Card toggles keep the confirm button in step with the selection, and
 * confirming stores the chosen index before the director changes scene. Managers and widgets are
 * looked up at each use and skipped when absent.
 */
#include "game/interview_stage/interview_view.h"

#include "content/runtime_challenge.h"
#include "engine/log.h"
#include "engine/prefabs.h"
#include "engine/wait.h"
#include "game/contracts/animator_helper.h"
#include "game/director/game_director.h"
#include "game/vantor_game_manager.h"
#include "text_audio/audio_manager.h"
#include "text_audio/language_manager.h"

namespace Vantor {

namespace {
RuntimeChallenge* ActiveChallenge() {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  return manager ? manager->ActiveChallenge() : nullptr;
}
}  // namespace

void VantorInterviewViewManager::Awake() {
  // An animator assigned beforehand wins over the one on this object.
  if (!primaryAnimator) primaryAnimator = GetComponent<Engine::Animator>();
}

void VantorInterviewViewManager::OnEnable() {
  toggled_ = ContactListBullet::ContactListBulletToggled.Scoped([this] { OnBulletToggled(); });
  // The list and its button must be assigned before this object is enabled, or the confirm press
  // is not heard until the next enable.
  if (ContactListManager* list = contactListManager.Get())
    if (Engine::Button* confirm = list->confirmButton.Get()) confirm_ = confirm->onClick.Scoped([this] { GoToInterview(); });
}

void VantorInterviewViewManager::OnDisable() {
  toggled_.Reset();
  confirm_.Reset();
}

void VantorInterviewViewManager::OnBulletToggled() {
  Engine::Log::Info("Contact List toggle event registered.", this);
  // A negative index means that no card is chosen. The latch keeps the button off if a toggle
  // arrives after confirming.
  if (ContactListManager* list = contactListManager.Get())
    list->SetConfirmButtonInteractable(!confirming_ && list->GetOnToggleIndex() >= 0);
}

void VantorInterviewViewManager::Initialize() {
  RuntimeChallenge* challenge = ActiveChallenge();
  if (ContactListManager* list = contactListManager.Get()) {
    if (challenge) list->Setup(challenge->InterviewsData());
    list->SetConfirmButtonInteractable(list->GetOnToggleIndex() >= 0);
  }
  RefreshProgress();
  SetDress();
}

void VantorInterviewViewManager::RefreshProgress() {
  Engine::Text* text = progressText.Get();
  RuntimeChallenge* challenge = ActiveChallenge();
  if (!text || !challenge) return;
  // Used when no language is loaded or it lacks the key. With one interview started, "{0} / {1}"
  // becomes "1 / " followed by the maximum.
  std::string pattern = "{0} / {1}";
  if (auto* languages = Brindle::LanguageManager::Instance())
    if (auto language = languages->Current(); language && language->Contains("UI/Interview/ContactList/Progress"))
      pattern = language->Get("UI/Interview/ContactList/Progress");
  // Replaces the first occurrence of a token, so a translation may put the tokens in either order
  // or leave one out.
  auto replace = [&pattern](const std::string& token, const std::string& value) {
    if (size_t at = pattern.find(token); at != std::string::npos) pattern.replace(at, token.size(), value);
  };
  replace("{0}", std::to_string(challenge->InterviewsStarted()));
  replace("{1}", std::to_string(VantorGameManager::MAXINTERVIEWSPERCHALLENGE));
  text->SetText(pattern);
}

void VantorInterviewViewManager::SetDress() {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  PresidentData* president = manager ? manager->CurrentPresident() : nullptr;
  Engine::Object* mount = interviewSettingsMount.Get();
  if (!president || !mount) return;
  // The backdrop is kept only if it still exists and was built for the same setting; one destroyed
  // elsewhere is built again.
  if (instantiatedBackground && dressedFor_ == president->InterviewSetting()) return;
  if (Engine::Object* old = instantiatedBackground.Get()) Engine::Object::Destroy(old);
  instantiatedBackground.Reset();
  dressedFor_ = president->InterviewSetting();
  if (Engine::Prefabs::Instance().Has(dressedFor_))
    instantiatedBackground = Engine::Prefabs::Instance().Instantiate(dressedFor_, mount);
  else if (fallbackSetting)
    instantiatedBackground = fallbackSetting(mount, dressedFor_);
}

void VantorInterviewViewManager::OpenInterviewContactList() {
  // Must come before the list is used again, since a latch left from the last visit would block
  // the confirm button.
  confirming_ = false;
  Initialize();
  Engine::Routine show = ShowContactList_CR();
  if (VantorGameManager* manager = VantorGameManager::VantorInstance())
    StartRoutine(manager->BlockInputDuringCoroutine(std::move(show), false));
  else
    StartRoutine(std::move(show));
}

Engine::Routine VantorInterviewViewManager::ShowContactList_CR() {
  RuntimeChallenge* challenge = ActiveChallenge();
  if (auto* a = primaryAnimator.Get()) {
    a->SetBool(activeBool, true);
    a->SetBool(contactListBool, true);
    a->SetInteger(interviewsInt, challenge ? challenge->InterviewsStarted() : 0);
  }
  co_await Engine::Seconds(AnimatorHelper::GetCurrentAnimationStateDuration(primaryAnimator.Get(), contactListLayer));
  // The duration is read after the first wait has ended, so it measures whatever is playing by
  // then.
  co_await Engine::Seconds(AnimatorHelper::GetCurrentAnimationDuration(primaryAnimator.Get(), contactListLayer));
}

void VantorInterviewViewManager::GoToInterview() {
  ContactListManager* list = contactListManager.Get();
  int index = list ? list->GetOnToggleIndex() : -1;
  if (index < 0 || confirming_) return;
  // One confirm per visit: the interview starts once, however often the button is pressed.
  confirming_ = true;
  list->SetConfirmButtonInteractable(false);
  Tessary::AudioManager::StopVO();
  // The selection has to precede the director's call, so that the interview being opened is the
  // chosen one.
  if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->InterviewSelected(index);
  if (GameDirector* director = GameDirector::Instance()) director->GoToInterview();
}

void VantorInterviewViewManager::SetInterviewIndex(int buttonIndex) {
  if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->InterviewSelected(buttonIndex);
}

void VantorInterviewViewManager::SetForInterview() {
  if (auto* a = primaryAnimator.Get()) {
    a->SetBool(activeBool, false);
    a->SetBool(contactListBool, false);
  }
  // Unlike CloseView, this clears the selection and leaves the backdrop standing.
  if (ContactListManager* list = contactListManager.Get()) list->CloseToggleGroup();
}

void VantorInterviewViewManager::CloseView() {
  if (auto* a = primaryAnimator.Get()) {
    a->SetBool(activeBool, false);
    a->SetBool(contactListBool, false);
  }
  if (Engine::Object* background = instantiatedBackground.Get()) Engine::Object::Destroy(background);
  instantiatedBackground.Reset();
  // Forgetting the name along with the object makes the next SetDress build the backdrop afresh.
  dressedFor_.clear();
}

}  // namespace Vantor
