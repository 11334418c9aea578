// The challenge's interview rules, played through the real runtime on the mini assets with
// recording stand-ins for the screens, the award pop-up and the managers.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/prefabs.h"
#include "game/game_fixture.h"
#include "interview/halden/session.h"
#include "game/interview/recorded_interview_screen.h"
#include "game/interview/vantor_interview_controller.h"

using namespace Vantor;

namespace {

class FakeAwardManager : public IAhaAwardManager {
 public:
  Engine::Routine PrepareNotesAnimation(RuntimeInterview* interview) override {
    // The number is the moment index, as in "prepare 0" for the first one; -1 marks a call without
    // an interview.
    calls.push_back("prepare " + std::to_string(interview ? interview->currentInterviewMomentIndex : -1));
    // The bare co_return makes this a coroutine that ends without waiting, so the animation takes
    // no time in the tests.
    co_return;
  }
  Engine::Routine FirstProgressNotesAnimation(RuntimeInterview*) override {
    calls.push_back("first");
    co_return;
  }
  void Open(const std::string& displayText, const std::string& headerKey, RuntimeInterview*) override {
    calls.push_back("open " + displayText + " " + headerKey);
  }
  Engine::Event<>& OnClose() override { return onClose; }
  // Open only notes its call, so a finding stays pending until the test calls this.
  void Close() { onClose.Raise(); }
  std::vector<std::string> calls;
  Engine::Event<> onClose;
};

class FakeCanvas : public ICharacterCanvasController {
 public:
  void SetAlternateLocationActive(bool isActive, const std::string& key) override {
    altShown = isActive;
    altKey = key;
  }
  void SetIntervieweeBanner(const CharacterData& data) override { bannerName = data.DisplayName; }
  // The optional keeps "never called" apart from "called with false"; comparing an empty one with
  // false fails the check.
  std::optional<bool> altShown;
  std::string altKey, bannerName;
};

class TableEnglish : public IEnglishText {
 public:
  // Keeps only a reference. The fixture passes a table inside content, a base class member, which
  // outlives this object.
  explicit TableEnglish(const StringTableFile& table) : table_(table) {}
  std::string GetEnglish(const std::string& key) const override { return table_.Get(key); }

 private:
  const StringTableFile& table_;
};

class FakeSfx : public ISoundEffects {
 public:
  void PlaySFXById(const std::string& id) override { played.push_back(id); }
  std::vector<std::string> played;
};

// Has to be a component as well as a view: the prefab adds it to an object, and the test casts the
// controller's view back to it.
class FakeView : public Engine::Component, public Halden::ICharacterView {
 public:
  void SetExpression(Halden::Expression expression) override { expressions.push_back(expression); }
  void PlayTalk() override { ++talks; }
  std::vector<Halden::Expression> expressions;
  int talks = 0;
};

class InterviewRulesTest : public VantorTest::GameFixture {
 protected:
  // Starts the interview of a contact of the "bridge" challenge (0: Ann, 1: Bo) as the game does.
  void Start(int contactIndex, bool withAwardManager = true) {
    // A test may have chosen the challenge already to prepare its state; choosing again is skipped
    // so that the preparation is kept.
    if (!challenge->ChallengeReference()) ChooseBridge();
    // Selecting comes first, because the active interview it sets supplies the context id used for
    // the session and for StartedInterview.
    manager->InterviewSelected(contactIndex);
    int contextId = challenge->ActiveInterview()->InterviewContextReferenceId();
    session = manager->GenerateNewGame();
    session->InterviewContext = content->database.Get<Halden::Data::InterviewContext>(contextId);
    challenge->StartedInterview(contextId);
    controller = Engine::Object::Create("Interview")->AddComponent<VantorInterviewController>();
    controller->vantorInterviewUI = &screen;
    // Null stands for a game without the pop-up, where choosing the award collects the finding
    // directly.
    controller->ahaAwardManager = withAwardManager ? &awards : nullptr;
    controller->characterCanvasController = &canvas;
    english = std::make_unique<TableEnglish>(content->english);
    controller->englishText = english.get();
    controller->soundEffects = &sfx;
    // Initialize is started only after the screen, the pop-up, the canvas, the texts and the
    // sounds are connected, since it already uses the screen and the canvas.
    controller->StartRoutine(controller->Initialize(session));
    // Frames are needed only here. After a choice the tests check the results without running
    // more, so a choice has to take effect within the call.
    runtime.RunFrames(3);
  }
  // Compares the content key only, so a visited line can match too, and the first match wins. The
  // result is that of the screen's own Choose; a missing line fails the test but does not stop it.
  bool Choose(const std::string& content) {
    for (size_t i = 0; i < screen.options.size(); ++i)
      if (screen.options[i].content == content) return screen.Choose(i);
    ADD_FAILURE() << "no line " << content << " on screen";
    return false;
  }
  bool ChooseTagged(const char* tag) {
    for (size_t i = 0; i < screen.options.size(); ++i) {
      if (screen.options[i].isAward) continue;
      for (auto* node : controller->Graph()->Nodes())
        if (node->Action->Content == screen.options[i].content && node->Action->HasTag(tag)) return screen.Choose(i);
    }
    ADD_FAILURE() << "no line tagged " << tag << " on screen";
    return false;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& o : screen.options) out.push_back(o.isAward ? "<award>" : o.content + (o.available ? "" : " (visited)"));
    return out;
  }
  // Refers to live state and needs an active interview, so it can't be used after a goodbye has
  // left the interview.
  RuntimeInterviewMoment& Moment(int i) { return (*challenge->ActiveInterview()->interviewMoments)[static_cast<size_t>(i)]; }

  RecordedInterviewScreen screen;
  FakeAwardManager awards;
  FakeCanvas canvas;
  std::unique_ptr<TableEnglish> english;
  FakeSfx sfx;
  std::shared_ptr<Halden::Session> session;
  VantorInterviewController* controller = nullptr;
};

}  // namespace

TEST_F(InterviewRulesTest, InitializingOpensTheScreenWithTheContactAndTheOpeningLine) {
  Start(0);
  EXPECT_TRUE(screen.opened);
  EXPECT_FALSE(session->ShowInterviewTutorial);
  EXPECT_EQ(screen.bannerName, "Ann Engineer");
  EXPECT_EQ(screen.bannerOccupation, "Ch/Ann/Occupation");
  EXPECT_EQ(screen.bannerLocation, "Ch/Ann/Location");
  EXPECT_EQ(canvas.bannerName, "Ann Engineer");
  EXPECT_EQ(canvas.altShown, false);  // "D.C."
  EXPECT_EQ(Shown(), std::vector<std::string>{"I/Ann/Hello"});  // offered although the root is visited
  EXPECT_EQ(screen.timelines, std::vector<Halden::TimelineType>{Halden::TimelineType::Intro});
  EXPECT_EQ(controller->CharacterAdapter(), content->database.Get<Halden::Data::InterviewContext>(1)->Character);
}

TEST_F(InterviewRulesTest, AnyOtherLocationShowsTheAlternateLocation) {
  Start(1);
  EXPECT_EQ(canvas.altShown, true);
  EXPECT_EQ(canvas.altKey, "Ch/Bo/Location");
}

TEST_F(InterviewRulesTest, AFullInterviewTracksMomentsFindingsDetoursAndTheTranscript) {
  Start(0);
  RuntimeInterview* interview = challenge->ActiveInterview();
  Choose("I/Ann/Hello");
  EXPECT_EQ(screen.response, "I/Ann/HelloReply");
  EXPECT_EQ(awards.calls, std::vector<std::string>{"prepare 0"});

  // A finding line: only the award is offered, the moment reaches step 2 before the pop-up.
  Choose("I/Ann/AskJobs");
  EXPECT_EQ(Shown(), std::vector<std::string>{"<award>"});
  EXPECT_EQ(Moment(0).DiscoveryStep(), 2);
  EXPECT_FALSE(Moment(0).IsDiscovered());
  EXPECT_EQ(interview->AhaMomentsFound(), 0);
  ASSERT_TRUE(screen.Choose(0));
  EXPECT_EQ(awards.calls.back(), "open F/Jobs UI/Dialogue/KeyFindingNotification");
  EXPECT_TRUE(screen.options.empty());  // nothing until the pop-up closes
  awards.Close();
  EXPECT_EQ(interview->AhaMomentsFound(), 1);
  EXPECT_TRUE(Moment(0).IsDiscovered());
  EXPECT_TRUE(challenge->IsMomentDiscovered(Find<AhaMomentData>("jobs")));
  EXPECT_EQ(sfx.played, std::vector<std::string>{"collect"});
  EXPECT_EQ(screen.timelines.back(), Halden::TimelineType::ChangeOptions);
  ASSERT_EQ(screen.options.size(), 2u);  // a cordial goodbye, then a new question
  EXPECT_EQ(screen.options[1].content, "D/NewQuestion/1");
  auto found = events.Named("ahaMomentFound");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].attributes, (std::vector<EventAttribute>{{"ahaMoment", "jobs"}, {"ahaMomentNodeId", "4"}}));
  awards.Close();  // the handler was one-shot
  EXPECT_EQ(interview->AhaMomentsFound(), 1);

  // A new question: the next moment, this contact's recording of the shared reply.
  Choose("D/NewQuestion/1");
  EXPECT_EQ(interview->CurrentInterviewMomentIndex(), 1);
  EXPECT_EQ(screen.voSuffix, "_ann");
  EXPECT_EQ(Moment(1).DiscoveryStep(), 0);  // a plain reply counts for nothing
  EXPECT_EQ(Shown().size(), 2u);
  EXPECT_NE(std::find(Shown().begin(), Shown().end(), "I/Ann/AskJobs (visited)"), Shown().end());

  Choose("I/Ann/AskRust");
  EXPECT_EQ(screen.voSuffix, "");
  EXPECT_EQ(Moment(1).DiscoveryStep(), 1);
  Choose("I/Ann/AskPaint");  // "Detour" as second tag still counts; its first tag goes to progress
  EXPECT_EQ(interview->DetoursFound(), 1);
  EXPECT_EQ(Moment(1).DiscoveryStep(), 1);
  auto weak = events.Named("weakQuestionSelected");
  ASSERT_EQ(weak.size(), 1u);
  EXPECT_EQ(weak[0].attributes, (std::vector<EventAttribute>{{"weakQuestion", "EN Paint"}, {"weakQuestionNodeId", "8"}}));
  // Both branches asked: no new-question line any more, only the terse goodbye.
  EXPECT_EQ(Shown(), std::vector<std::string>{"D/Terse/1"});

  bool left = false;
  auto subscription = manager->OnInterviewLeft.Scoped([&] { left = true; });
  Engine::LogCapture log;
  Choose("D/Terse/1");
  EXPECT_TRUE(left);
  EXPECT_EQ(challenge->ActiveInterview(), nullptr);
  // One dump per interview left, written once the interview is over.
  auto dumps = log.Matching(Engine::LogLevel::Info, "Discovered Aha Moments:");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_NE(dumps[0].message.find("Discovered Aha Moments:\nF/Cost discovered = False\nF/Jobs discovered = True"),
            std::string::npos);
  const auto& transcript = session->Interviews.at(0).Nodes;
  ASSERT_FALSE(transcript.empty());
  EXPECT_EQ(transcript.front(), (Halden::NodeLookup{10, 1}));
  EXPECT_EQ(transcript.back(), (Halden::NodeLookup{101, 1}));  // goodbye lines have no reply
  EXPECT_EQ(transcript.size(), 11u);
}

TEST_F(InterviewRulesTest, AFindingFoundBeforeGetsTheAlreadyFoundHeaderAndCountsAgain) {
  challenge->Reset();
  ChooseBridge();
  // Has to come after the reset and before Start, so that the finding is already known when Bo's
  // line offers it.
  challenge->DiscoverMoment(Find<AhaMomentData>("safety"));
  Start(1);
  Choose("I/Bo/Hello");
  Choose("I/Bo/AskSafety");
  ASSERT_TRUE(screen.Choose(0));
  EXPECT_EQ(awards.calls.back(), "open F/Safety UI/Dialogue/KeyFindingAlreadyFound");
  awards.Close();
  EXPECT_EQ(challenge->ActiveInterview()->AhaMomentsFound(), 1);
  EXPECT_EQ(events.Named("ahaMomentFound").size(), 1u);
  // One question allowed: after it only the cordial goodbye remains.
  ASSERT_EQ(screen.options.size(), 1u);
  // rfind at position 0 tests for the prefix, which leaves open which of the cordial goodbyes is
  // offered.
  EXPECT_TRUE(screen.options[0].content.rfind("D/Cordial/", 0) == 0);
}

TEST_F(InterviewRulesTest, WithoutAPopUpTheFindingIsCollectedAtOnce) {
  Start(1, false);
  Choose("I/Bo/Hello");
  Choose("I/Bo/AskSafety");
  // No pop-up is closed after this, so the choice itself has to collect the finding and bring up
  // the next option.
  ASSERT_TRUE(screen.Choose(0));
  EXPECT_EQ(challenge->ActiveInterview()->AhaMomentsFound(), 1);
  EXPECT_EQ(screen.options.size(), 1u);
}

TEST_F(InterviewRulesTest, TagCombinationsOnBoLinesAndReplies) {
  // The content is loaded anew for each test, so changes to its nodes do not reach the others.
  auto* bo = content->database.GetInterview(20);
  auto* safety = dynamic_cast<VantorResponseNode*>(bo->GetNodeById(4));
  // A finding and a detour on one reply: the finding path only.
  safety->Tags = {"Coherent Argument", "Detour"};
  Start(1);
  Choose("I/Bo/Hello");
  Choose("I/Bo/AskSafety");
  ASSERT_TRUE(screen.Choose(0));
  awards.Close();
  EXPECT_EQ(challenge->ActiveInterview()->DetoursFound(), 0);
  EXPECT_TRUE(events.Named("weakQuestionSelected").empty());
  EXPECT_EQ(challenge->ActiveInterview()->AhaMomentsFound(), 1);
}

TEST_F(InterviewRulesTest, ALineThatAsksANewQuestionAndSaysGoodbyeAdvancesThenLeaves) {
  auto* bo = content->database.GetInterview(20);
  bo->GetNodeById(1)->Tags = {"New Question", "Goodbye"};
  Start(1);
  // Taken before the choice, because ActiveInterview is null once the line has left the interview,
  // while the moment index still has to be read.
  RuntimeInterview* interview = challenge->ActiveInterview();
  Choose("I/Bo/Hello");
  // The move from 0 to 1 shows that the new question is handled although the same line ends the
  // interview.
  EXPECT_EQ(interview->CurrentInterviewMomentIndex(), 1);
  EXPECT_EQ(challenge->ActiveInterview(), nullptr);  // left
  EXPECT_TRUE(screen.options.empty());  // nothing more is offered once the interview is left
}

TEST_F(InterviewRulesTest, APlainReplyCountsNeitherForProgressNorAsADetour) {
  auto* ann = content->database.GetInterview(10);
  // Swap the detour reply for a plain one with the same tags.
  auto plain = std::make_unique<Halden::Data::ResponseNode>();
  plain->Id = 8;
  // With the tags unchanged, the node's type is what has to make the difference.
  plain->Tags = {"Beginnings of Argument", "Detour"};
  plain->Content = "I/Ann/Paint";
  // The link is a raw pointer and has to be set before the move below, which leaves plain null.
  // The node itself stays at the same address once Nodes owns it.
  ann->GetNodeById(7)->Out = {plain.get()};
  ann->Nodes.push_back(std::move(plain));
  Start(0);
  Choose("I/Ann/Hello");
  Choose("I/Ann/AskRust");
  // Set back to 0 so that a step gained from the next reply would show.
  Moment(0).discoveryStep = 0;
  Choose("I/Ann/AskPaint");
  EXPECT_EQ(Moment(0).DiscoveryStep(), 0);
  EXPECT_EQ(challenge->ActiveInterview()->DetoursFound(), 0);
  EXPECT_TRUE(events.Named("weakQuestionSelected").empty());
}

TEST_F(InterviewRulesTest, TheCharacterViewIsLoadedByItsResourceNameAndTalksWithTheReplyFace) {
  // Registered before Start, because the view is loaded while the controller initializes.
  Engine::Prefabs::Instance().Register("Characters/Ann", [](Engine::Object* parent) {
    auto* view = Engine::Object::Create("Ann", parent);
    view->AddComponent<FakeView>();
    return view;
  });
  Start(0);
  auto* view = dynamic_cast<FakeView*>(controller->CharacterView());
  ASSERT_NE(view, nullptr);  // "Assets/Resources/Characters/Ann.prefab" names "Characters/Ann"
  EXPECT_EQ(view->expressions, std::vector<Halden::Expression>{Halden::Expression::Neutral});
  Choose("I/Ann/Hello");
  Choose("I/Ann/AskJobs");
  // Raised by hand in place of the screen; one signal has to give one talk, with the expression of
  // the current reply.
  screen.charTalk.Raise();
  EXPECT_EQ(view->talks, 1);
  EXPECT_EQ(view->expressions.back(), Halden::Expression::Happy);
  // The registry is a shared instance, so the entry would otherwise still be there for later
  // tests.
  Engine::Prefabs::Instance().Clear();
}
