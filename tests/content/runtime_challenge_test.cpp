// The challenge progress state: choices, interviews and their moments, discoveries, the final
// choice, and its saved form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "game/game_fixture.h"
#include "interview/halden/session.h"
#include "saving/serializer.h"

using namespace Vantor;
using VantorTest::GameFixture;

namespace {
// ordered_json keeps members in the order they were written, so the returned names show the order
// in the text; the default json type sorts its members and would hide a change of order.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}
}  // namespace

using RuntimeChallengeTest = GameFixture;

// Right after the choice no interview has begun, so the first entry's moments are an empty
// optional rather than an empty list. The second entry carries context id 2, so ids here run one
// ahead of list positions.
TEST_F(RuntimeChallengeTest, ChoosingAChallengeCreatesOneInterviewPerContact) {
  ChooseBridge();
  EXPECT_EQ(challenge->President(), Find<PresidentData>("pres"));
  EXPECT_EQ(challenge->ChallengeReference(), Find<ChallengeData>("bridge"));
  ASSERT_EQ(challenge->InterviewsData().size(), 2u);
  EXPECT_EQ(challenge->InterviewsData()[1]->InterviewContextReferenceId(), 2);
  EXPECT_FALSE(challenge->InterviewsData()[0]->interviewMoments.has_value());

  ASSERT_TRUE(challenge->AhaMomentsDict());
  std::vector<std::string> ids;
  for (const auto& [id, record] : *challenge->AhaMomentsDict()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<std::string>{"cost", "jobs", "safety"}));  // catalogue order

  struct Case { int index; const char* expected; };
  // Indexes outside the catalogue are clamped to its ends: -3 gives the same challenge as 0, and 7
  // the same as 1, the last one.
  for (Case c : {Case{0, "bridge"}, Case{-3, "bridge"}, Case{1, "canal"}, Case{7, "canal"}}) {
    manager->SelectChallenge(c.index);
    EXPECT_EQ(challenge->challengeReferenceId, c.expected) << c.index;
  }
  // President() follows presidentId, so emptying the id is enough to make the lookup answer null.
  manager->ClearPresident();
  EXPECT_EQ(challenge->presidentId, "");
  EXPECT_EQ(challenge->President(), nullptr);
}

TEST_F(RuntimeChallengeTest, StartingAnInterviewCountsVisitsAndRecreatesItsMoments) {
  ChooseBridge();
  manager->InterviewSelected(2);  // equal to the number of contacts: nothing changes
  EXPECT_EQ(challenge->ActiveInterview(), nullptr);
  manager->InterviewSelected(0);
  RuntimeInterview* interview = challenge->ActiveInterview();
  // ActiveInterview() points into the list rather than at a copy, so progress made through the
  // active interview shows up in InterviewsData() too. The checks below read through this pointer
  // and depend on that.
  ASSERT_EQ(interview, challenge->InterviewsData()[0].get());  // the very entry

  // The argument is the contact's context id, not a list position: 1 starts entry 0, the one
  // selected above.
  challenge->StartedInterview(1);
  // Progress and finding both land on moment 0, the current one. The finding also raises the
  // interview's own total, which is kept apart from the moments.
  manager->UpdateInterviewMomentProgress("Coherent Argument");
  manager->AhaMomentDiscovered(Find<AhaMomentData>("jobs"));
  manager->DetourDiscovered();
  EXPECT_EQ(interview->AhaMomentsFound(), 1);
  EXPECT_TRUE((*interview->interviewMoments)[0].IsDiscovered());

  // A repeat visit raises the visit count to 2 and keeps the totals of findings and detours, but
  // replaces the three moments with fresh ones, so moment 0 is back at step 0 and undiscovered.
  challenge->StartedInterview(1);  // the same contact again
  EXPECT_EQ(challenge->InterviewsStarted(), 2);
  EXPECT_EQ(interview->AhaMomentsFound(), 1);
  EXPECT_EQ(interview->DetoursFound(), 1);
  ASSERT_EQ(interview->interviewMoments->size(), 3u);
  EXPECT_FALSE((*interview->interviewMoments)[0].IsDiscovered());
  EXPECT_EQ((*interview->interviewMoments)[0].DiscoveryStep(), 0);

  // Two starts give two events, so going back to the same contact is reported again. The rejected
  // selection of index 2 adds nothing here.
  auto selected = events.Named("intervieweeSelected");
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0].attributes, (std::vector<EventAttribute>{{"interviewee", "Ann Engineer"}}));
  EXPECT_EQ(selected[0].category, "game");
  EXPECT_TRUE(selected[0].isOrdered);
  EXPECT_EQ(selected[0].playthroughId, challenge->PlaythroughId);

  manager->DebugAllDiscoveredMoments();
  // Finishing leaves no active interview, so callers have to expect null from here until another
  // one is selected.
  challenge->FinishedInterview();
  EXPECT_EQ(challenge->ActiveInterview(), nullptr);
}

// An interview has three moments, so the current index is clamped to 0..2 before use: 5 marks
// moment 2 and -1 marks moment 0. A finding also puts its moment at step 2, whatever step it had
// reached.
TEST(RuntimeInterviewTest, MomentProgressAndFindingsUseTheClampedIndex) {
  struct Case { int index; int marked; };
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{5, 2}, Case{-1, 0}}) {
    // A new interview for each case keeps a mark made by an earlier index from being counted for
    // this one.
    RuntimeInterview interview;
    interview.InitializeInterviewMoments();
    interview.currentInterviewMomentIndex = c.index;
    interview.FoundAhaMoment();
    // Looking at all three moments shows that the finding left the other two untouched as well as
    // marking the right one.
    for (int i = 0; i < 3; ++i) {
      const auto& moment = (*interview.interviewMoments)[static_cast<size_t>(i)];
      EXPECT_EQ(moment.IsDiscovered(), i == c.marked) << c.index;
      EXPECT_EQ(moment.DiscoveryStep(), i == c.marked ? 2 : 0) << c.index;
    }
  }
  RuntimeInterview notStarted;  // no moments: nothing to mark, nothing breaks
  notStarted.FoundAhaMoment();
  notStarted.SetCurrentInterviewMomentProgress("Coherent Argument");
  // The total goes up even with no moments to mark, since it does not depend on them.
  EXPECT_EQ(notStarted.AhaMomentsFound(), 1);

  RuntimeInterviewMoment moment;
  struct Step { const char* tag; int step; };
  // The rows run on one moment, so each starts from the step the row before left. "Detour" is not
  // a progress tag and leaves step 1 standing. The last row goes from 2 back to 1, so progress
  // follows the latest tag and does not keep the highest.
  for (Step s : {Step{"Beginnings of Argument", 1}, Step{"Detour", 1}, Step{"Coherent Argument", 2},
                 Step{"coherent argument", 2}, Step{"Beginnings of Argument", 1}}) {
    moment.SetProgress(s.tag);
    EXPECT_EQ(moment.DiscoveryStep(), s.step) << s.tag;
  }
}

// The map gets its ids when the challenge is chosen. Discovering something outside it is ignored
// rather than added, so the map keeps to the catalogue's findings.
TEST_F(RuntimeChallengeTest, DiscoveriesOnlyCountFindingsOfTheMap) {
  ChooseBridge();
  AhaMomentData unknown;
  unknown.Id = "added-later";
  challenge->DiscoverMoment(&unknown);
  EXPECT_FALSE(challenge->IsMomentDiscovered(&unknown));
  EXPECT_FALSE(challenge->AhaMomentsDict()->contains("added-later"));

  auto* build = Find<SuggestionData>("build");
  EXPECT_FALSE(build->HasAnyDiscoveredAhaMoments());
  challenge->DiscoverMoment(Find<AhaMomentData>("jobs"));
  EXPECT_TRUE(challenge->IsMomentDiscovered(Find<AhaMomentData>("jobs")));
  // The suggestion holds no discovery state of its own: it looks up its listed findings in the
  // active challenge, so the same data object changes its answer after DiscoverMoment.
  EXPECT_TRUE(build->HasAnyDiscoveredAhaMoments());  // through the active challenge
  // Of the two findings that "build" lists, cost and jobs, one is discovered so far.
  EXPECT_EQ(build->CountOfDiscoveredAhaMoments(), 1);
  EXPECT_FALSE(Find<SuggestionData>("wait")->HasAnyDiscoveredAhaMoments());
  EXPECT_EQ(Find<SuggestionData>("wait")->CountOfDiscoveredAhaMoments(), 0);
}

TEST_F(RuntimeChallengeTest, SelectionsPushTheirEventsAndANullFindingKeepsTheChoice) {
  ChooseBridge();
  challenge->SelectSuggestion(*Find<SuggestionData>("build"));
  challenge->SelectAhaMoment(Find<AhaMomentData>("jobs"));
  // Null is ignored: the highlighted finding stays, and no event is pushed, which is why three
  // calls leave two events below.
  challenge->SelectAhaMoment(nullptr);
  EXPECT_EQ(challenge->SelectedSuggestion(), Find<SuggestionData>("build"));
  EXPECT_EQ(challenge->SelectedAhaMoment(), Find<AhaMomentData>("jobs"));
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[0].name, "suggestionSelected");
  EXPECT_EQ(events.events[0].attributes, (std::vector<EventAttribute>{{"suggestion", "build"}}));
  EXPECT_EQ(events.events[1].name, "insightHighlighted");
  EXPECT_EQ(events.events[1].attributes, (std::vector<EventAttribute>{{"insight", "jobs"}}));
}

// The answer turns true when a suggestion and a PRO finding are selected, the suggestion's
// reachable findings are discovered, and the suggestion is not the historical one. The steps below
// break one condition at a time.
TEST_F(RuntimeChallengeTest, HundredPercentNeedsAProNonHistoricalFullyFoundSuggestion) {
  ChooseBridge();  // "build" lists cost (CON) and jobs (PRO); only jobs is reachable (contact 1)
  auto* build = Find<SuggestionData>("build");
  auto* repair = Find<SuggestionData>("repair");
  // What can be found depends on the interviews begun so far, so the maximum starts at 0 and grows
  // with StartedInterview.
  EXPECT_EQ(challenge->MaxPossibleAhaMomentsFromInterviews(*build), 0);  // no interview begun
  challenge->StartedInterview(1);
  challenge->StartedInterview(2);
  // "build" lists two findings but reaches 1, because neither of the two contacts can yield cost.
  EXPECT_EQ(challenge->MaxPossibleAhaMomentsFromInterviews(*build), 1);
  EXPECT_EQ(challenge->MaxPossibleAhaMomentsFromInterviews(*repair), 1);

  EXPECT_FALSE(challenge->DidGetHundredPercent());  // nothing selected
  challenge->SelectSuggestion(*build);
  challenge->SelectAhaMoment(Find<AhaMomentData>("jobs"));
  EXPECT_FALSE(challenge->DidGetHundredPercent());  // jobs not discovered yet
  challenge->DiscoverMoment(Find<AhaMomentData>("jobs"));
  // One discovered out of one reachable is enough; the undiscovered cost does not count against
  // it.
  EXPECT_TRUE(challenge->DidGetHundredPercent());
  challenge->SelectAhaMoment(Find<AhaMomentData>("cost"));
  EXPECT_FALSE(challenge->DidGetHundredPercent());  // a CON highlighted

  // Here the finding is discovered and highlighted too, so the historical choice is what keeps the
  // answer false.
  challenge->DiscoverMoment(Find<AhaMomentData>("safety"));  // repair is the historical choice
  challenge->SelectSuggestion(*repair);
  challenge->SelectAhaMoment(Find<AhaMomentData>("safety"));
  EXPECT_FALSE(challenge->DidGetHundredPercent());

  // The id is emptied directly because SelectSuggestion takes a reference and cannot be handed "no
  // suggestion".
  challenge->selectedSuggestionId = "";  // a finding but no suggestion: not a crash, just false
  challenge->SelectAhaMoment(Find<AhaMomentData>("jobs"));
  EXPECT_FALSE(challenge->DidGetHundredPercent());
}

TEST_F(RuntimeChallengeTest, CheckpointIsLoggedByName) {
  // The capture has to exist before the checkpoint is set, or the message would be missed. The log
  // shows the checkpoint's name, while the saved form stores its number.
  Engine::LogCapture log;
  challenge->SetCheckpoint(CheckpointID::SuggestionSelection);
  EXPECT_EQ(challenge->GetCheckpointID(), CheckpointID::SuggestionSelection);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Set Checkpoint to: SuggestionSelection"));
}

TEST_F(RuntimeChallengeTest, SavedFormHasItsKeysInOrderAndReadsBack) {
  ChooseBridge();
  // One contact is started and the other left alone, so that the text shows both forms of
  // interviewMoments: a list and null.
  manager->InterviewSelected(0);
  challenge->StartedInterview(1);
  manager->AhaMomentDiscovered(Find<AhaMomentData>("jobs"));
  challenge->SetCheckpoint(CheckpointID::ContactList);
  auto session = manager->GenerateNewGame();
  session->InterviewContext = content->database.Get<Halden::Data::InterviewContext>(1);
  session->Interviews.push_back({session->InterviewContext, {{10, 1}, {10, 2}}});

  // Written through its base type, the state carries "__type" with the name of the actual class.
  std::string text = Tessary::Serializer::Write<Tessary::BaseSaveState>(*challenge);
  auto json = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys = Keys(json);
  // Ten keys are pinned at the end of the object. Keys ahead of them, such as "__type", may change
  // without failing this check.
  std::vector<std::string> tail(keys.end() - 10, keys.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"challengeReferenceId", "presidentId", "ahaMoments", "interviewsStarted",
                                            "interviewsData", "activeInterview", "selectedSuggestionId",
                                            "selectedAhaMomentId", "checkpointID", "haldenSession"}));
  EXPECT_EQ(json["__type"], "Vantor.RuntimeChallenge");
  // The dictionary is stored as a list of key and value pairs, with jobs second as in the
  // catalogue. Comparing ordered_json values also compares the order of their members.
  EXPECT_EQ(json["ahaMoments"][1], (nlohmann::ordered_json{{"key", "jobs"}, {"value", {{"ahaMomentId", "jobs"}, {"isDiscovered", true}}}}));
  EXPECT_EQ(Keys(json["interviewsData"][0]),
            (std::vector<std::string>{"interviewContextReferenceId", "ahaMomentsFound", "interviewMoments",
                                      "detoursFound", "hasStarted", "currentInterviewMomentIndex"}));
  // The moment records that something was found and its step, but not what: ahaMomentId stays
  // null, and the finding's own entry is in "ahaMoments".
  EXPECT_EQ(json["interviewsData"][0]["interviewMoments"][0],
            (nlohmann::ordered_json{{"ahaMomentId", nullptr}, {"isDiscovered", true}, {"discoveryStep", 2}}));
  EXPECT_TRUE(json["interviewsData"][1]["interviewMoments"].is_null());
  // The active interview is written out in full a second time, not as a reference into the list.
  // That is why reading gives two separate objects.
  EXPECT_EQ(json["activeInterview"], json["interviewsData"][0]);
  // The checkpoint is stored as a number, so renumbering the enum would change what existing saves
  // mean.
  EXPECT_EQ(json["checkpointID"], 1);
  const auto& halden = json["haldenSession"];
  EXPECT_EQ(halden["__version"], 0);
  EXPECT_TRUE(halden.contains("Settings"));  // the older layout of save states
  // Content objects are stored by id alone and looked up again on reading; an unset one is stored
  // as -1, as the Stance below shows.
  EXPECT_EQ(halden["InterviewContext"], (nlohmann::ordered_json{{"id", 1}}));
  EXPECT_EQ(halden["Characters"].size(), 2u);
  EXPECT_EQ(halden["Customization"]["Stance"], (nlohmann::ordered_json{{"id", -1}}));
  EXPECT_EQ(halden["Interviews"][0]["__version"], 2);
  EXPECT_EQ(halden["Interviews"][0]["Nodes"][1], (nlohmann::ordered_json{{"InterviewId", 10}, {"NodeId", 2}}));

  // Read into a fresh state: the same text comes back, and the session is installed.
  manager->SetSession(nullptr);
  // The manager's session was cleared just before, so a session found after reading can only have
  // come from the text.
  auto copy = std::make_shared<RuntimeChallenge>();
  ASSERT_TRUE(Tessary::Serializer::Read(text, *copy));
  // Comparing the whole text covers the fields that have no check of their own.
  EXPECT_EQ(Tessary::Serializer::Write<Tessary::BaseSaveState>(*copy), text);
  ASSERT_NE(manager->Session(), nullptr);
  EXPECT_EQ(manager->Session(), copy->TempSession());
  // The id 1 in the text leads back to the database's own object, so the pointers are equal.
  EXPECT_EQ(manager->Session()->InterviewContext.Value, content->database.Get<Halden::Data::InterviewContext>(1));
  ASSERT_NE(copy->ActiveInterview(), nullptr);
  EXPECT_NE(copy->ActiveInterview(), copy->InterviewsData()[0].get());  // a separate copy
}

TEST_F(RuntimeChallengeTest, WithoutAGameManagerTheSessionIsNeitherWrittenNorRead) {
  challenge->Reset();
  Engine::Object::Destroy(manager->GetObject());
  runtime.Step();
  // The rest of the test means nothing while a manager is still there, so it stops here if one is.
  ASSERT_EQ(Halden::GameManager::Instance(), nullptr);
  auto json = nlohmann::ordered_json::parse(Tessary::Serializer::Write<Tessary::BaseSaveState>(*challenge));
  EXPECT_FALSE(json.contains("haldenSession"));
  // After Reset the ids are empty strings, while the findings and the active interview are written
  // as null.
  EXPECT_EQ(json["challengeReferenceId"], "");
  EXPECT_TRUE(json["ahaMoments"].is_null());
  EXPECT_TRUE(json["activeInterview"].is_null());
}

// Version 1 of the record has its Nodes dropped on reading, and the read still succeeds. The text
// below holds one node to prove it. Context id -1 reads as no value.
TEST(InterviewSessionTest, OldMementosReadWithoutTheirTranscript) {
  Halden::InterviewMemento memento;
  auto result = Tessary::Serializer::Read(
      R"({"__serializerVersion":2,"__version":1,"Context":{"id":-1},"Nodes":[{"InterviewId":1,"NodeId":2}]})", memento);
  EXPECT_TRUE(result.Success);
  EXPECT_TRUE(memento.Nodes.empty());
  EXPECT_FALSE(memento.Context.HasValue());
  // An id that names nothing here is kept, so writing the record again loses nothing.
  ASSERT_TRUE(Tessary::Serializer::Read(R"({"__version":2,"Context":{"id":44},"Nodes":[]})", memento));
  EXPECT_FALSE(memento.Context.HasValue());
  // HasValue() tells whether the id led to an object, while Id() keeps the number read. Content
  // that is absent now can therefore still be matched by a later load.
  EXPECT_EQ(memento.Context.Id(), 44);
  EXPECT_NE(Tessary::Serializer::Write(memento).find(R"("Context":{"id":44})"), std::string::npos);
}
