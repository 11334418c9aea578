/*
 * Drives the game flow with plain panels: opening a view shows its screen, and a click records the
 * player's choice and moves the flow on. Where a view has a one-shot guard, opening arms it and
 * the first click takes it, so a double click cannot advance the flow twice. Choices are written
 * to the game manager or the active challenge before the stage event or director call, so whatever
 * reacts finds them in place. Handlers fetch the manager and the challenge anew on each click, and
 * screens are held by weak references.
 */
#include "game/scenes/placeholder_views.h"

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/contracts/autoplay_hint.h"
#include "game/contracts/certificate.h"
#include "game/contracts/interview_view_manager.h"
#include "game/contracts/introduction_view_manager.h"
#include "game/contracts/presidential_room_view_manager.h"
#include "game/contracts/results_view_manager.h"
#include "game/contracts/stage_events.h"
#include "game/contracts/suggestion_view_manager.h"
#include "game/director/game_director.h"
#include "game/scenes/placeholder_panel.h"
#include "game/vantor_game_manager.h"
#include "text_audio/localized_text.h"
#include "ui/ui_directory.h"

namespace Vantor::Placeholders {

namespace {

// Null when there is no manager or the manager has no active challenge; callers test the result
// before using it.
RuntimeChallenge* Challenge() {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  return manager ? manager->ActiveChallenge() : nullptr;
}

// Runs action on the first click of each visit (a visit starts with Arm()).
class OncePerVisit {
 public:
  void Arm() { armed_ = true; }
  // Reads and clears the flag in one step: after Arm() the first call gives true and the next
  // gives false. Without an Arm() it gives false from the start.
  bool Take() { return std::exchange(armed_, false); }

 private:
  bool armed_ = false;
};

// Does nothing when the screen is unset or already destroyed.
void Show(const Engine::Weak<Engine::Object>& screen, bool shown) {
  if (Engine::Object* object = screen.Get()) object->SetActive(shown);
}

// ---- the introduction: one button per challenge of the first president ----
class IntroductionPlaceholder : public IntroductionViewManager {
 public:
  Engine::Weak<Engine::Object> screen;
  // The order matters: index 0 shows Challenge1() and index 1 shows Challenge2(), and the click
  // handler passes the same index to Choose().
  std::vector<Engine::Weak<Engine::Button>> challengeButtons;  // challenge 1, challenge 2

  void OpenPresidentSelection() override {
    VantorGameManager* manager = VantorGameManager::VantorInstance();
    // Reopening the view drops the earlier president; Choose() selects one again on the click.
    if (manager) manager->ClearPresident();
    // Stays null without a manager or with an empty list, and then the loop below hides both
    // buttons.
    PresidentData* president = manager && !manager->Presidents().empty() ? manager->Presidents().front() : nullptr;
    for (size_t i = 0; i < challengeButtons.size(); ++i) {
      Engine::Button* button = challengeButtons[i].Get();
      if (!button) continue;
      ChallengeData* challenge = president ? (i == 0 ? president->Challenge1() : president->Challenge2()) : nullptr;
      button->GetObject()->SetActive(challenge != nullptr);  // fewer challenges than buttons: hide the rest
      if (!challenge) continue;
      // Both buttons share one stage and action, so the challenge id in the hint's value is what
      // tells them apart.
      button->GetObject()->GetComponent<AutoplayHint>()->value = challenge->Id;
      if (Engine::Text* label = Engine::Widgets::LabelOf(button->GetObject()))
        label->GetObject()->GetComponent<Brindle::LocalizedText>()->SetKey(Brindle::LocalizationKey(challenge->ChallengeName()));
    }
    visit.Arm();
    Show(screen, true);
  }
  void Choose(int index) {
    // Taken before anything is selected, so a second click neither changes the choice nor raises
    // the event again.
    if (!visit.Take()) return;
    VantorGameManager* manager = VantorGameManager::VantorInstance();
    if (manager && !manager->Presidents().empty()) {
      manager->SelectPresident(*manager->Presidents().front());
      manager->SelectChallenge(index);
    }
    StageEvents::LeaveIntroductionScreen.Raise();
  }
  void CloseView() override { Show(screen, false); }
  OncePerVisit visit;
};

// ---- the presidential room: the briefing, then the submission ----
class PresidentialRoomPlaceholder : public PresidentialRoomViewManager {
 public:
  Engine::Weak<Engine::Object> briefing, submission;

  void OpenBriefing() override {
    SetDress();
    briefingVisit.Arm();
    Show(briefing, true);
  }
  Engine::Routine OpenSuggestionSubmission_CR() override {
    SetDress();
    submissionVisit.Arm();
    Show(submission, true);
    // The screen is already shown when this one-frame wait begins. The co_await also makes the
    // function a coroutine, which its return type needs.
    co_await Engine::NextFrame();
  }
  void SetDress() override {}
  // Hides both screens, because either one may be showing when the view closes.
  void CloseView() override {
    Show(briefing, false);
    Show(submission, false);
  }
  void LeaveBriefing() {
    if (briefingVisit.Take()) StageEvents::LeaveBriefingScreen.Raise(false);
  }
  void LeaveSubmission() {
    if (!submissionVisit.Take()) return;
    // Highlights the first discovered finding of the chosen suggestion, as a player would.
    if (RuntimeChallenge* challenge = Challenge(); challenge && challenge->SelectedSuggestion())
      for (AhaMomentData* finding : challenge->SelectedSuggestion()->AhaMoments)
        if (challenge->IsMomentDiscovered(finding)) {
          // Stops at the first match: if the second and third findings are discovered, the second
          // is selected. With none discovered nothing is selected, and the event below is still
          // raised.
          challenge->SelectAhaMoment(finding);
          break;
        }
    StageEvents::LeaveSuggestionSubmissionScreen.Raise(false);
  }
  // One guard per screen, so leaving the briefing does not use up the click of the submission.
  OncePerVisit briefingVisit, submissionVisit;
};

// ---- the contact list: interviews the first contact not yet interviewed ----
class InterviewPlaceholder : public InterviewViewManager {
 public:
  Engine::Weak<Engine::Object> screen;

  void OpenInterviewContactList() override {
    visit.Arm();
    Show(screen, true);
  }
  void SetForInterview() override { Show(screen, false); }
  void CloseView() override { Show(screen, false); }
  void Confirm() {
    RuntimeChallenge* challenge = Challenge();
    // The challenge is tested before the guard is taken, so a click without an active challenge
    // does not use up the visit.
    if (!challenge || !visit.Take()) return;
    const auto& interviews = challenge->InterviewsData();
    // Null entries and started interviews are passed over. If interview 0 has started and
    // interview 1 has not, index 1 goes to the manager.
    for (size_t i = 0; i < interviews.size(); ++i)
      if (interviews[i] && !interviews[i]->HasStarted()) {
        // The manager learns which interview is meant before the director goes to it.
        if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->InterviewSelected(static_cast<int>(i));
        if (GameDirector* director = GameDirector::Instance()) director->GoToInterview();
        return;
      }
    // Reached when the loop finds nothing to start, which includes an empty list.
    Engine::Log::Warning("Every contact was interviewed already.", this);
  }
  OncePerVisit visit;
};

// ---- the suggestions: chooses the first suggestion ----
class SuggestionPlaceholder : public SuggestionViewManager {
 public:
  Engine::Weak<Engine::Object> screen;

  void OpenSuggestionView() override {
    visit.Arm();
    Show(screen, true);
  }
  // The routine form of CloseView(): it hides the screen first, then lasts one more frame.
  Engine::Routine CloseView_CR() override {
    CloseView();
    co_await Engine::NextFrame();
  }
  void CloseView() override { Show(screen, false); }
  void Confirm() {
    if (!visit.Take()) return;
    // Each link is checked, down to the first entry; if one is missing, no suggestion is selected
    // here. LeaveSubmission() later reads this choice through SelectedSuggestion().
    if (RuntimeChallenge* challenge = Challenge(); challenge && challenge->ChallengeReference())
      if (const auto& suggestions = challenge->ChallengeReference()->Suggestions; !suggestions.empty() && suggestions[0])
        challenge->SelectSuggestion(*suggestions[0]);
    StageEvents::LeaveSuggestionsScreen.Raise();
  }
  OncePerVisit visit;
};

// ---- the results: the comparison, then the results with the certificate button ----
class ResultsPlaceholder : public ResultsViewManager {
 public:
  // The methods show at most one of the two at a time. OpenResultsScreen() only sets visibility,
  // so repeating it changes nothing and it needs no click guard.
  Engine::Weak<Engine::Object> comparison, results;

  void OpenHistoricalComparisonScreen() override {
    Show(results, false);
    Show(comparison, true);
  }
  void OpenResultsScreen() {
    Show(comparison, false);
    Show(results, true);
  }
  void OpenCertificate() {
    // The results make way for the certificate; CloseCertificate() brings them back.
    Show(results, false);
    // The id must equal the m_id set in BuildCertificate(). Without a directory or a matching
    // entry, nothing is opened.
    if (Tessary::UIDirectory* directory = Tessary::UIDirectory::Instance(); directory && directory->Exists("Certificate"))
      if (Tessary::UIRoot* certificate = directory->Get("Certificate")) certificate->Open();
  }
  void CloseCertificate() override { Show(results, true); }
  void CloseView() override {
    Show(comparison, false);
    Show(results, false);
  }
};

// ---- the certificate ----
class CertificatePlaceholder : public Tessary::UIRoot, public ICertificate {
 public:
  Engine::Weak<Engine::Text> score;
  // Shows the score as plain digits, so a Score of 7 gives "7". Without a challenge the text is
  // emptied, so no earlier score stays on display.
  void SetContent() override {
    RuntimeChallenge* challenge = Challenge();
    if (Engine::Text* text = score.Get()) text->SetText(challenge ? std::to_string(challenge->Score) : "");
  }
  void CloseAndReport() {
    // The open state takes the place of a OncePerVisit here: a click while the certificate is not
    // open raises no event.
    if (!IsOpen()) return;
    Close();
    StageEvents::CloseCertificate.Raise();
  }
};

// ---- the interview scene ----
class InterviewScreenPlaceholder : public Engine::Component {
 public:
  // Armed once, when the screen is built, so each built interview screen can be left a single
  // time.
  OncePerVisit visit;
  void Leave() {
    if (!visit.Take()) return;
    if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->LeaveInterview();
  }
};

// Ties a button to a method of its owner. The handler keeps only a weak reference, so a click
// after the owner is destroyed does nothing. The action is copied into the handler and outlives
// the builder, so it must not capture the builder's locals by reference.
template <typename T, typename F>
void OnClick(Engine::Button* button, T* owner, F action) {
  Engine::Weak<T> weak(owner);
  button->onClick.Subscribe([weak, action] {
    if (T* target = weak.Get()) action(*target);
  });
}

}  // namespace

// Creates the objects of one view under the canvas and returns the component that controls them.
// The screens start hidden, and the component's weak references must be filled in before it is
// opened, since Show() ignores an unset one.
ViewManager* BuildView(GameView view, const ScreenContext& context) {
  Engine::Object* canvas = context.canvas;
  bool portrait = context.portrait;
  switch (view) {
    case GameView::Introduction: {
      Engine::Object* screen = Screen(canvas, "Introduction", "UI/Flow/Introduction/Heading", "UI/Flow/Introduction/Body", portrait);
      auto* placeholder = screen->AddComponent<IntroductionPlaceholder>();
      placeholder->screen = screen;
      for (int i = 0; i < 2; ++i) {
        // The body key is only a starting label; OpenPresidentSelection() replaces it with the
        // challenge's name. The loop index doubles as the slot, which puts Challenge1 on the
        // right.
        Engine::Button* button = ActionButton(screen, i == 0 ? "Challenge1" : "Challenge2", "UI/Flow/Introduction/Body",
                                              AutoplayStage::Challenge, AutoplayAction::Select, i);
        // Captures i by value because the click comes long after the loop has ended.
        OnClick(button, placeholder, [i](IntroductionPlaceholder& p) { p.Choose(i); });
        placeholder->challengeButtons.push_back(button);
      }
      return placeholder;
    }
    case GameView::PresidentialRoom: {
      // The component sits on a common parent instead of on one of the screens, so briefing and
      // submission can be hidden separately without deactivating the object that carries it.
      Engine::Object* room = Engine::Object::Create("PresidentialRoom", canvas);
      room->Transform().Stretch();
      auto* placeholder = room->AddComponent<PresidentialRoomPlaceholder>();
      Engine::Object* briefing = Screen(room, "Briefing", "UI/Flow/Briefing/Heading", "UI/Flow/Briefing/Body", portrait);
      OnClick(ActionButton(briefing, "Proceed", "UI/Flow/Proceed", AutoplayStage::Briefing, AutoplayAction::Proceed),
              placeholder, [](PresidentialRoomPlaceholder& p) { p.LeaveBriefing(); });
      Engine::Object* submission = Screen(room, "Submission", "UI/Flow/Submission/Heading", "UI/Flow/Submission/Body", portrait);
      OnClick(ActionButton(submission, "Proceed", "UI/Flow/Proceed", AutoplayStage::Submission, AutoplayAction::Proceed),
              placeholder, [](PresidentialRoomPlaceholder& p) { p.LeaveSubmission(); });
      placeholder->briefing = briefing;
      placeholder->submission = submission;
      return placeholder;
    }
    case GameView::Interview: {
      Engine::Object* screen = Screen(canvas, "ContactList", "UI/Flow/Contacts/Heading", "UI/Flow/Contacts/Body", portrait);
      auto* placeholder = screen->AddComponent<InterviewPlaceholder>();
      placeholder->screen = screen;
      OnClick(ActionButton(screen, "Confirm", "UI/Flow/Contacts/Confirm", AutoplayStage::ContactList, AutoplayAction::Confirm),
              placeholder, [](InterviewPlaceholder& p) { p.Confirm(); });
      return placeholder;
    }
    case GameView::Suggestion: {
      Engine::Object* screen = Screen(canvas, "Suggestions", "UI/Flow/Suggestions/Heading", "UI/Flow/Suggestions/Body", portrait);
      auto* placeholder = screen->AddComponent<SuggestionPlaceholder>();
      placeholder->screen = screen;
      OnClick(ActionButton(screen, "Confirm", "UI/Flow/Suggestions/Confirm", AutoplayStage::Suggestions, AutoplayAction::Confirm),
              placeholder, [](SuggestionPlaceholder& p) { p.Confirm(); });
      return placeholder;
    }
    case GameView::Results: {
      // A common parent again, as for the presidential room, with the comparison and the scores
      // switched beneath it.
      Engine::Object* stage = Engine::Object::Create("Results", canvas);
      stage->Transform().Stretch();
      auto* placeholder = stage->AddComponent<ResultsPlaceholder>();
      Engine::Object* comparison = Screen(stage, "Comparison", "UI/Flow/Comparison/Heading", "UI/Flow/Comparison/Body", portrait);
      OnClick(ActionButton(comparison, "Proceed", "UI/Flow/Proceed", AutoplayStage::Comparison, AutoplayAction::Proceed),
              placeholder, [](ResultsPlaceholder& p) { p.OpenResultsScreen(); });
      Engine::Object* results = Screen(stage, "Scores", "UI/Flow/Results/Heading", "UI/Flow/Results/Body", portrait);
      OnClick(ActionButton(results, "Certificate", "UI/Flow/Results/Certificate", AutoplayStage::Results, AutoplayAction::Proceed),
              placeholder, [](ResultsPlaceholder& p) { p.OpenCertificate(); });
      placeholder->comparison = comparison;
      placeholder->results = results;
      return placeholder;
    }
  }
  // Reached for a value that matches no case above.
  return nullptr;
}

void BuildCertificate(const ScreenContext& context) {
  Engine::Object* screen = Screen(context.canvas, "Certificate", "UI/Flow/Certificate/Heading", "UI/Flow/Certificate/Body",
                                  context.portrait);
  auto* certificate = screen->AddComponent<CertificatePlaceholder>();
  // OpenCertificate() looks the root up by this id, so the two strings have to change together.
  certificate->m_id = "Certificate";
  // Blank until SetContent() writes the score. The panel needs no null check, because Screen() has
  // just created it.
  Engine::Text* score = Engine::Widgets::Label(screen->Find("Panel"), "Score", "", 64, Engine::Color::Hex(0x1B2A41),
                                               Engine::TextAlign::Center, Engine::VerticalAlign::Middle);
  score->GetObject()->Transform().Place({0.5f, 0.62f}, {600, 90});
  certificate->score = score;
  OnClick(ActionButton(screen, "Close", "UI/Flow/Close", AutoplayStage::Certificate, AutoplayAction::Finish), certificate,
          [](CertificatePlaceholder& c) { c.CloseAndReport(); });
}

void BuildInterviewScreen(const ScreenContext& context) {
  Engine::Object* screen = Screen(context.canvas, "Interview", "UI/Flow/Interview/Heading", "UI/Flow/Interview/Body", context.portrait);
  auto* placeholder = screen->AddComponent<InterviewScreenPlaceholder>();
  // This screen has no open method that could arm the guard, so it is armed here; otherwise the
  // goodbye button would ignore every click.
  placeholder->visit.Arm();
  OnClick(ActionButton(screen, "Goodbye", "UI/Flow/Interview/Goodbye", AutoplayStage::Interview, AutoplayAction::Proceed),
          placeholder, [](InterviewScreenPlaceholder& p) { p.Leave(); });
  // Screen() hands the object back hidden, and no view method shows this one later.
  screen->SetActive(true);
}

}  // namespace Vantor::Placeholders
