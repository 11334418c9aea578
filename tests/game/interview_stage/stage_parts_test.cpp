// The stage's parts on their own, on the virtual clock: the pop-up's chime ladder and its proceed
// button, the trackers' bounds, the presentations' skip to "OptionsOff", and the contact cards.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/timeline.h"
#include "engine/log.h"
#include "engine/render/canvas.h"
#include "game/contracts/screen_registry.h"
#include "game/game_fixture.h"
#include "game/interview_stage/aha_award_manager.h"
#include "game/interview_stage/award_popup_builder.h"
#include "game/interview_stage/contact_list.h"
#include "game/interview_stage/contact_list_builder.h"
#include "game/interview_stage/interview_screen.h"
#include "game/interview_stage/interview_view.h"
#include "game/interview_stage/stage_fixture.h"

namespace {

using namespace VantorTest;

// Builds one part of the interview stage at a time under a bare canvas, drives it by direct calls
// and by running the clock, then reads back animator values, active flags, recorded sounds and
// timeline times. The pop-up tests open the award with a local interview whose count or moment
// index decides the outcome. The contact card tests use a second fixture, which chooses a
// challenge before building the whole view and then reaches the list through that view.
class StagePartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Files::SetReadOnlyDataPath(ShippedAssets());
    root = Engine::Object::Create("Canvas");
    root->AddComponent<Engine::Canvas>();
  }
  Engine::Runtime runtime;
  Engine::Object* root = nullptr;
};

// foundBefore is the count the interview holds as the pop-up opens, without the finding being
// announced, so 0 stands for the first finding.
struct ChimeCase {
  int foundBefore;
  const char* chime;
};

class ChimeLadderTest : public StagePartsTest, public ::testing::WithParamInterface<ChimeCase> {};

TEST_P(ChimeLadderTest, TheFindingCountPicksTheChime) {
  Vantor::AhaAwardManager* award = Vantor::BuildAwardPopup(root);
  // The recorder is attached before Open, so a chime played during the opening is caught.
  SoundRecorder sounds;
  award->soundEffects = &sounds;
  Vantor::RuntimeInterview interview;
  interview.ahaMomentsFound = GetParam().foundBefore;
  award->Open("Content/Finding", "UI/Dialogue/KeyFindingNotification", &interview);
  runtime.RunFor(3);
  // The whole list is compared, so a second chime within the three seconds fails the test just as
  // silence does.
  EXPECT_EQ(sounds.Named("chime"), std::vector<std::string>{GetParam().chime});
}

// Counts 0, 1 and 2 each have their own chime; 5 shows that higher counts stay on the last one.
INSTANTIATE_TEST_SUITE_P(Counts, ChimeLadderTest,
                         ::testing::Values(ChimeCase{0, "chime01"}, ChimeCase{1, "chime02"}, ChimeCase{2, "chime03"},
                                           ChimeCase{5, "chime03"}));

TEST_F(StagePartsTest, TheProceedButtonClosesOnceAndDropsItsListeners) {
  Vantor::AhaAwardManager* award = Vantor::BuildAwardPopup(root);
  Vantor::RuntimeInterview interview;
  int closed = 0;
  // The count starts at 0 and becomes 1 only in this handler, which gives the KeyFindings check
  // below its expected 1.
  award->OnClose().Subscribe([&] {
    ++closed;
    interview.ahaMomentsFound = 1;  // the rules count the finding when it closes
  });
  award->Open("Content/Finding", "UI/Dialogue/KeyFindingNotification", &interview);
  runtime.RunFor(3);
  Engine::Object* proceed = root->Find("AwardPopup/Popup/Card/Proceed");
  ASSERT_TRUE(proceed->ActiveInHierarchy());
  auto* button = proceed->GetComponent<Engine::Button>();
  // No time runs between the two presses, so the second arrives before any closing animation could
  // have hidden the button. The count must stay at 1 and the listener list must already be empty.
  button->Press();
  button->Press();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(award->OnClose().Empty());
  runtime.RunFor(2);
  EXPECT_FALSE(root->Find("AwardPopup/Popup")->ActiveSelf());
  EXPECT_EQ(award->animator->GetInteger("KeyFindings"), 1);
  award->Close();  // closing again, with the pop-up shut, changes nothing
  EXPECT_EQ(closed, 1);
}

TEST_F(StagePartsTest, AMomentBeyondTheNotepadIsIgnoredWithAWarning) {
  Engine::Object* host = Engine::Object::Create("Notepad", root);
  std::vector<Vantor::AhaVisualTracker*> trackers = Vantor::BuildNotepad(host);
  Vantor::AhaAwardManager* award = Vantor::BuildAwardPopup(root);
  for (auto* tracker : trackers) award->visualKeyFindings.push_back(tracker);
  Vantor::RuntimeInterview interview;
  // Index 3 has to lie past the last tracker BuildNotepad returns; with a fourth tracker it would
  // be in range and no warning would come.
  interview.currentInterviewMomentIndex = 3;
  Engine::LogCapture log;
  award->StartRoutine(award->PrepareNotesAnimation(&interview));
  award->StartRoutine(award->FirstProgressNotesAnimation(&interview));
  award->Open("Content/Finding", "UI/Dialogue/KeyFindingNotification", &interview);
  runtime.RunFor(3);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No findings tracker for interview moment 3"));
  // Every tracker must be untouched, which rules out clamping the index to the last tracker or
  // wrapping it round to the first.
  for (auto* tracker : trackers) {
    EXPECT_EQ(tracker->TrackerAnimator()->GetInteger("Completion"), 0);
    EXPECT_FALSE(tracker->IsPencilVisible());
  }
}

// A screen with one presentation whose labels are given.
Vantor::VantorInterviewUI* ScreenWith(Engine::Object* root, const nlohmann::json& timeline) {
  Engine::Object* o = Engine::Object::Create("Interview", root);
  // The object stays inactive while it is put together, so introTimeline is already set when the
  // screen first becomes active.
  o->SetActive(false);
  auto asset = Engine::TimelineAsset::FromJson(timeline);
  auto* t = o->AddComponent<Engine::Timeline>(std::make_shared<const Engine::TimelineAsset>(*asset));
  auto* screen = o->AddComponent<Vantor::VantorInterviewUI>();
  screen->introTimeline = t;
  o->SetActive(true);
  return screen;
}

TEST_F(StagePartsTest, SkippingToOptionsOffNeedsALabelTrackAndThatClip) {
  struct Case {
    const char* name;
    nlohmann::json timeline;
    double expected;  // the time after skipping at 0.5 s
  };
  // nlohmann reads a brace list made only of pairs that start with a string as an object, and
  // other lists as arrays. The extra braces here therefore make clips an array holding one clip.
  nlohmann::json labels = {{"name", "Labels"}, {"type", "label"}, {"clips", {{{"name", "OptionsOff"}, {"start", 2.0}, {"end", 2.5}}}}};
  // Type and times match the track above and only the clip's name differs, so this case turns on
  // the name alone.
  nlohmann::json otherLabels = {{"name", "Labels"}, {"type", "label"}, {"clips", {{{"name", "SwapOptions"}, {"start", 2.0}, {"end", 2.5}}}}};
  nlohmann::json activation = {{"name", "Show"}, {"type", "activation"}, {"clips", {{{"start", 0}, {"end", 3}}}}};
  for (const Case& c : {Case{"with OptionsOff", {{"duration", 3.0}, {"tracks", {activation, labels}}}, 2.0},
                        Case{"without a label track", {{"duration", 3.0}, {"tracks", {activation}}}, 0.5},
                        Case{"without the clip", {{"duration", 3.0}, {"tracks", {otherLabels}}}, 0.5}}) {
    Vantor::VantorInterviewUI* screen = ScreenWith(root, c.timeline);
    screen->PlayTimeline(Halden::TimelineType::Intro);
    runtime.RunFor(0.5);
    double before = screen->ActiveTimeline()->Time();
    screen->SkipOptionOff();
    // An expected 0.5 means no skip. It is compared with the time read just before the call,
    // because whole frames need not add up to exactly 0.5.
    EXPECT_NEAR(screen->ActiveTimeline()->Time(), c.expected == 0.5 ? before : c.expected, 1e-6) << c.name;
    // Each screen is removed before the next case builds another under the same root.
    Engine::Object::Destroy(screen->GetObject());
  }
}

class ContactListTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Engine::Files::SetReadOnlyDataPath(ShippedAssets());
    ChooseBridge();
    Engine::Object* canvas = Engine::Object::Create("GameCanvas");
    canvas->AddComponent<Engine::Canvas>();
    view = Vantor::BuildInterviewView({Engine::Scenes().ActiveScene(), canvas, false});
    list = view->contactListManager.Get();
  }
  Vantor::VantorInterviewViewManager* view = nullptr;
  Vantor::ContactListManager* list = nullptr;
};

TEST_F(ContactListTest, CardsShowTheChallengesContactsAndHideTheRest) {
  // The state is set before the list opens. A started interview counts as completed on its card
  // and cannot be chosen again, while interview 0 stays selectable.
  challenge->InterviewsData()[1]->hasStarted = true;
  challenge->InterviewsData()[1]->ahaMomentsFound = 2;
  view->OpenInterviewContactList();
  runtime.RunFor(1);
  // Exactly two contacts are needed, since the loop below treats every card from index 2 on as
  // unused.
  ASSERT_EQ(challenge->InterviewsData().size(), 2u);
  auto* first = list->contactListBullets[0].Get();
  auto* second = list->contactListBullets[1].Get();
  EXPECT_TRUE(first->GetObject()->ActiveSelf());
  EXPECT_FALSE(first->animator->GetBool("InterviewCompleted"));
  EXPECT_TRUE(first->toggle->IsInteractable());
  EXPECT_TRUE(second->animator->GetBool("InterviewCompleted"));
  EXPECT_EQ(second->animator->GetInteger("FindingsCollected"), 2);
  EXPECT_FALSE(second->toggle->IsInteractable());
  EXPECT_TRUE(second->GetObject()->Find("Stamp")->ActiveInHierarchy());
  for (size_t i = 2; i < list->contactListBullets.size(); ++i)
    EXPECT_FALSE(list->contactListBullets[i]->GetObject()->ActiveSelf()) << "card " << i;

  // A shorter challenge later hides the card that showed a contact before.
  challenge->interviewsData->pop_back();
  // The list is opened again without closing it, and the card must be hidden by the call itself,
  // as no time runs before the check.
  view->OpenInterviewContactList();
  EXPECT_FALSE(second->GetObject()->ActiveSelf());
}

TEST_F(ContactListTest, TheConfirmButtonFollowsTheSelection) {
  view->OpenInterviewContactList();
  runtime.RunFor(1);
  auto* confirm = list->confirmButton.Get();
  EXPECT_FALSE(confirm->interactable);
  EXPECT_EQ(list->GetOnToggleIndex(), -1);
  view->GoToInterview();  // nothing chosen: nothing happens
  EXPECT_FALSE(challenge->ActiveInterview());
  list->contactListBullets[1]->toggle->SetIsOn(true);
  EXPECT_EQ(list->GetOnToggleIndex(), 1);
  EXPECT_TRUE(confirm->interactable);
  // Moving on to the interview clears the choice, so the index returns to -1 and the button is
  // disabled again.
  view->SetForInterview();
  EXPECT_EQ(list->GetOnToggleIndex(), -1);
  EXPECT_FALSE(confirm->interactable);
}

}  // namespace
