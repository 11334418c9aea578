#include "game/interview/vantor_interview_controller.h"

#include "content/gameplay_events.h"
#include "content/runtime_challenge.h"
#include "engine/log.h"
#include "game/vantor_game_manager.h"
#include "interview/halden/constants.h"
#include "interview/halden/session.h"

namespace Vantor {

namespace Tags = Halden::Constants::ContentTags;

RuntimeChallenge* VantorInterviewController::ActiveChallenge() const {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  return manager ? manager->ActiveChallenge() : nullptr;
}

RuntimeInterview* VantorInterviewController::ActiveInterview() const {
  RuntimeChallenge* challenge = ActiveChallenge();
  return challenge ? challenge->ActiveInterview() : nullptr;
}

// Runs beside the caller, which does not wait for it; an invalid routine is dropped.
void VantorInterviewController::StartOnThis(Engine::Routine routine) {
  if (routine.Valid()) StartRoutine(std::move(routine));
}

Engine::Routine VantorInterviewController::Initialize(std::shared_ptr<Halden::Session> newSession) {
  // A wired game screen is put in place before the base initializes; the reverse assignment has to
  // wait until after it, when the base may have filled in interviewUI.
  if (!interviewUI) interviewUI = vantorInterviewUI;
  co_await InterviewController::Initialize(std::move(newSession));
  // The screen found under "Interview" serves as the game's screen too, when it is one.
  if (!vantorInterviewUI) vantorInterviewUI = dynamic_cast<IVantorInterviewUI*>(interviewUI);
}

Engine::Routine VantorInterviewController::LoadInterview_CR() {
  Halden::Data::Character* who = context ? context->Character : nullptr;
  std::string name = who ? ResourceNameOf(who->Prefab()) : std::string();
  Engine::Log::Info("Trying to load character at PATH:\n " + name, this);
  if (who) co_await LoadCharacterView_CR(name);
  // A character that is not a CharacterDataAdapter yields null here, and the nameplate then gets
  // an empty location.
  characterAdapter = dynamic_cast<CharacterDataAdapter*>(who);
  if (nameplate && who)
    nameplate->RefreshWithLocalizedLocation(who->DisplayName(), who->Occupation(),
                                            characterAdapter ? characterAdapter->Location() : std::string());
  CheckToActivateAlternateLocationUI();
  SetupIntervieweeBanner();
}

void VantorInterviewController::CheckToActivateAlternateLocationUI() {
  RuntimeInterview* interview = ActiveInterview();
  auto* context = interview ? interview->InterviewContextReference() : nullptr;
  auto* adapter = context ? dynamic_cast<CharacterDataAdapter*>(context->Character) : nullptr;
  if (!adapter || !characterCanvasController) return;
  // The comparison uses the English text so that the shown language does not change the outcome;
  // without englishText the location key itself is compared.
  std::string english = englishText ? englishText->GetEnglish(adapter->Location()) : adapter->Location();
  if (english == altLocationCheck) characterCanvasController->SetAlternateLocationActive(false, adapter->Location());
  else characterCanvasController->SetAlternateLocationActive(true, adapter->Location());
}

void VantorInterviewController::SetupIntervieweeBanner() {
  RuntimeInterview* interview = ActiveInterview();
  auto* context = interview ? interview->InterviewContextReference() : nullptr;
  auto* adapter = context ? dynamic_cast<CharacterDataAdapter*>(context->Character) : nullptr;
  if (adapter && characterCanvasController) characterCanvasController->SetIntervieweeBanner(adapter->characterData);
}

void VantorInterviewController::StartInterview() {
  if (!interviewUI) interviewUI = vantorInterviewUI;
  if (!characterAdapter && context) characterAdapter = dynamic_cast<CharacterDataAdapter*>(context->Character);
  leaving = false;
  InterviewController::StartInterview();
}

std::string VantorInterviewController::BannerLocation() const {
  return characterAdapter ? characterAdapter->Location() : std::string();
}

void VantorInterviewController::LeaveInterview() {
  if (leaving) return;
  leaving = true;
  // Leaving logs the discovery dump once the interview is over.
  if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->StartRoutine(manager->LeaveInterview_CR());
}

void VantorInterviewController::PushInterviewEvent(const std::string& name, const std::string& attribute,
                                                   const std::string& value, const std::string& nodeAttribute,
                                                   int nodeId) const {
  RuntimeChallenge* challenge = ActiveChallenge();
  GameplayEvents::Push(name, "game", true, challenge ? challenge->PlaythroughId : Engine::Guid(),
                       {{attribute, value}, {nodeAttribute, std::to_string(nodeId)}});
}

void VantorInterviewController::DoAction(Halden::RuntimeNode* node) {
  if (!node || leaving) return;
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  RecordInTranscript(node);
  const Halden::Data::ActionNode& action = *node->Action;

  if (action.HasTag(Tags::GREETINGS) && ahaAwardManager) StartOnThis(ahaAwardManager->PrepareNotesAnimation(ActiveInterview()));
  if (action.HasTag(Tags::QUESTION)) {
    ++questionsAsked;
    if (ahaAwardManager) StartOnThis(ahaAwardManager->FirstProgressNotesAnimation(ActiveInterview()));
  }
  if (action.HasTag(Tags::NEW_QUESTION)) {
    // The suffix is set before the reply is shown and cleared on other actions, so one line's
    // suffix does not carry over to the next reply.
    if (vantorInterviewUI) vantorInterviewUI->SetVOSuffix(characterAdapter ? characterAdapter->VOSuffix() : "");
    // The index must move before the pencil does: going from 0 to 1, AhaAwardManager hides the
    // pencil of tracker 0 and shows the one of tracker 1.
    if (RuntimeInterview* interview = ActiveInterview()) ++interview->currentInterviewMomentIndex;
    if (ahaAwardManager) StartOnThis(ahaAwardManager->PrepareNotesAnimation(ActiveInterview()));
  } else if (vantorInterviewUI) {
    vantorInterviewUI->SetVOSuffix("");
  }
  // Tested before the reply check, so a goodbye without a reply is not logged as an error.
  if (action.HasTag(Tags::GOODBYE)) {
    LeaveInterview();
    return;
  }
  if (!node->Response) {
    // A line without a reply (other than a goodbye) is a content error; end rather than stall.
    Engine::Log::Error("The chosen line has no reply: " + action.Content, this);
    LeaveInterview();
    return;
  }

  if (auto* reply = dynamic_cast<VantorResponseNode*>(node->Response)) {
    if (!reply->Tags.empty() && manager) manager->UpdateInterviewMomentProgress(reply->Tags.front());
    if (const AhaMomentData* finding = reply->AhaMoment) {
      RuntimeChallenge* challenge = ActiveChallenge();
      if (interviewUI) interviewUI->SetResponse(reply->Content);
      lastExpression = reply->Expression;
      // The header is settled before the finding is reported, which happens in OnAwardChosen;
      // asked after that, a new finding could pass for one already collected.
      std::string header = challenge && challenge->IsMomentDiscovered(finding) ? momentAlreadyCollectedKey
                                                                                : defaultMomentDiscoveredHeaderKey;
      if (interviewUI) {
        interviewUI->AddAward("", nullptr, [this, node, finding, header] { OnAwardChosen(node, finding, header); });
        interviewUI->PlayTimeline(Halden::TimelineType::Transition);
      }
      // The connected lines are not queued here; OnAwardChosen does that, so the player has to
      // take the award first.
      return;
    }
    // Replies with a finding have already returned, so a detour is counted only on those without
    // one.
    if (reply->HasTag(Tags::DETOUR)) {
      if (manager) manager->DetourDiscovered();
      Engine::Log::Info("Weak Question Node: " + action.Content + "\nDetour Node: " + reply->Content, this);
      std::string english = englishText ? englishText->GetEnglish(reply->Content) : reply->Content;
      PushInterviewEvent("weakQuestionSelected", "weakQuestion", english, "weakQuestionNodeId", reply->Id);
    }
  }

  if (interviewUI) interviewUI->SetResponse(node->Response->Content);
  lastExpression = node->Response->Expression;
  ShowConnectedOptions(node);
  if (interviewUI) interviewUI->PlayTimeline(Halden::TimelineType::Transition);
}

void VantorInterviewController::OnAwardChosen(Halden::RuntimeNode* node, const AhaMomentData* finding,
                                              const std::string& headerKey) {
  // Queues the next lines and reports the finding, then plays the timeline last so that the queued
  // lines are part of the presentation. No new reply is set, as the finding's own reply was
  // already given to the screen.
  auto finish = [this, node, finding] {
    ShowConnectedOptions(node);
    if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->AhaMomentDiscovered(finding);
    PushInterviewEvent("ahaMomentFound", "ahaMoment", finding->Id, "ahaMomentNodeId", node->Response->Id);
    if (soundEffects) soundEffects->PlaySFXById(momentCollectedSFXId);
    if (interviewUI) interviewUI->PlayTimeline(Halden::TimelineType::ChangeOptions);
  };
  if (!ahaAwardManager) {
    // Without a pop-up the finding is collected at once, so play never stalls on it.
    finish();
    return;
  }
  // Subscribed before the pop-up opens, so a close cannot come too early to be heard; Once keeps
  // the handler from running again for a later finding.
  ahaAwardManager->OnClose().Once(finish);
  ahaAwardManager->Open(finding->BodyText(), headerKey, ActiveInterview());
}

}  // namespace Vantor
