// The class report's grid and summaries from stored states and events: a student with no save,
// one stuck in an interview, one who finished a challenge twice, one replaying a finished challenge,
// and a class with no students.
#include "teacher/class_report.h"

#include <gtest/gtest.h>

#include "report_fixtures.h"
#include "source_dir.h"

namespace Vantor::Testing {
namespace {

using namespace VantorServices;

constexpr size_t kCrisis = 0, kMoon = 1;

ClassData SampleClass() {
  ClassData data;
  data.record = {7, "7B", 1, 5};
  data.students = {{1, "Ana"}, {2, "Ben"}, {3, "Cai"}, {4, "Dee"}, {5, "Eve"}};
  // Ben left during his second interview: the save is from the contact list after the first.
  data.events = {
      Event(2, 0, "challengeSelected", "p2", {{"challenge", "crisis"}}), Event(2, 1, "intervieweeSelected", "p2"),
      Event(2, 2, "ahaMomentFound", "p2", {{"ahaMoment", "s_pro"}}), Event(2, 3, "intervieweeSelected", "p2")};
  data.states.push_back(State(2, "p2", "crisis", 1, 1, {"s_pro"}, 300));
  // Cai finished the crisis twice, choosing differently the second time.
  for (auto& e : FinishedPlay(3, 0, "p3a", "crisis", {"s_pro", "s_con"}, "strike", "s_con", 500))
    data.events.push_back(e);
  for (auto& e : FinishedPlay(3, 60, "p3b", "crisis", {"b_pro", "b_con", "s_pro"}, "blockade", "b_pro", 1000))
    data.events.push_back(e);
  data.states.push_back(State(3, "p3b", "crisis", 3, 3, {"b_pro", "b_con", "s_pro"}, 420.5, 1000));
  // Dee finished the moon and plays it again.
  for (auto& e : FinishedPlay(4, 0, "p4a", "moon", {"m_pro"}, "land", "m_pro", 400)) data.events.push_back(e);
  data.events.push_back(Event(4, 90, "challengeSelected", "p4b", {{"challenge", "moon"}}));
  data.states.push_back(State(4, "p4b", "moon", 1, 1, {}, 100));
  // Eve's stored state is not one the game wrote.
  data.states.push_back({5, "2026-03-02T10:00:00.000Z", "{not json"});
  return data;
}

TEST(ClassReportTest, EachStudentsCellTellsTheirStage) {
  ReportCatalogue catalogue = SmallCatalogue();
  ClassReport report = BuildClassReport(catalogue, SampleClass());
  ASSERT_EQ(report.rows.size(), 5u);

  for (const StudentRow* row : {report.Row(1), report.Row(5)})
    for (const auto& cell : row->cells) {
      EXPECT_EQ(cell.stage, Stage::NotStarted) << row->student.name;
      EXPECT_EQ(cell.lastPlayed, "");
    }

  const ChallengeCell& ben = report.Row(2)->cells[kCrisis];
  EXPECT_EQ(ben.stage, Stage::Interviews);
  EXPECT_EQ(ben.interviewsBegun, 2);  // the events know of the interview the save does not
  EXPECT_EQ(ben.seconds, 300);
  EXPECT_EQ(ben.findings, std::vector<std::string>{"s_pro"});
  EXPECT_EQ(ben.lastPlayed, "2026-03-02T10:00:00.000Z");

  const ChallengeCell& cai = report.Row(3)->cells[kCrisis];
  EXPECT_EQ(cai.stage, Stage::Finished);
  EXPECT_EQ(cai.timesFinished, 2);
  EXPECT_EQ(cai.score, 1000);  // the latest play-through is the one shown
  EXPECT_EQ(cai.stars, 3);
  EXPECT_EQ(cai.suggestion, "blockade");
  EXPECT_EQ(cai.insight, "b_pro");
  EXPECT_EQ(cai.findings, (std::vector<std::string>{"s_pro", "b_pro", "b_con"}));  // in the challenge's order
  EXPECT_EQ(cai.everFound.size(), 4u);
  EXPECT_DOUBLE_EQ(cai.seconds, 841);
  EXPECT_EQ(report.Row(3)->cells[kMoon].stage, Stage::NotStarted);

  const ChallengeCell& dee = report.Row(4)->cells[kMoon];
  EXPECT_EQ(dee.stage, Stage::Finished);
  EXPECT_TRUE(dee.replaying);
  EXPECT_EQ(dee.interviewsBegun, 1);
  EXPECT_EQ(dee.timesFinished, 1);
  EXPECT_EQ(dee.score, 400);
  EXPECT_EQ(dee.stars, 1);
  EXPECT_EQ(dee.suggestion, "land");
  EXPECT_DOUBLE_EQ(dee.seconds, 520.5);
}

TEST(ClassReportTest, ChallengeSummaryCountsChoicesAndPutsTheMostMissedFindingsFirst) {
  ClassReport report = BuildClassReport(SmallCatalogue(), SampleClass());
  const ChallengeSummary& crisis = report.challenges[kCrisis];
  EXPECT_EQ(crisis.started, 2);
  EXPECT_EQ(crisis.finished, 1);
  EXPECT_EQ(crisis.historicalChoice, "blockade");
  EXPECT_EQ(crisis.suggestions, (std::vector<std::pair<std::string, int>>{{"strike", 0}, {"blockade", 1}}));
  EXPECT_EQ(crisis.findings,
            (std::vector<std::pair<std::string, int>>{{"s_con", 1}, {"b_pro", 1}, {"b_con", 1}, {"s_pro", 2}}));
  EXPECT_EQ(crisis.highlightedPro, 1);
  EXPECT_EQ(crisis.highlightedCon, 0);
  const ChallengeSummary& moon = report.challenges[kMoon];
  EXPECT_EQ(moon.finished, 1);
  EXPECT_EQ(moon.suggestions, (std::vector<std::pair<std::string, int>>{{"land", 1}}));
}

TEST(ClassReportTest, ClassWithoutStudentsHasEmptyGridAndZeroCounts) {
  ClassData empty;
  empty.record = {8, "Empty", 1, 0};
  ClassReport report = BuildClassReport(SmallCatalogue(), empty);
  EXPECT_TRUE(report.rows.empty());
  ASSERT_EQ(report.challenges.size(), 2u);
  EXPECT_EQ(report.challenges[kCrisis].started, 0);
  EXPECT_EQ(report.challenges[kCrisis].findings.size(), 4u);
  for (const auto& [id, count] : report.challenges[kCrisis].findings) EXPECT_EQ(count, 0) << id;
}

TEST(ClassReportTest, StarsFollowTheShareOfTheMaximum) {
  ReportCatalogue catalogue = SmallCatalogue();
  struct Case {
    int score, stars;
  };
  for (Case c : {Case{0, 0}, Case{332, 0}, Case{334, 1}, Case{667, 2}, Case{999, 2}, Case{1000, 3}, Case{1500, 3}})
    EXPECT_EQ(catalogue.Stars(c.score), c.stars) << c.score;
}

TEST(ClassReportTest, ShippedContentGivesEveryChallengeWithTextsInBothLanguages) {
  ReportCatalogue catalogue = ReportCatalogue::Load(TestSupport::SourceDir() / "assets");
  ASSERT_FALSE(catalogue.challenges.empty());
  EXPECT_GT(catalogue.maxTotalScore, 0);
  for (const auto& challenge : catalogue.challenges) {
    EXPECT_FALSE(challenge.historicalChoice.empty()) << challenge.id;
    EXPECT_NE(catalogue.Text("en", challenge.nameKey), challenge.nameKey) << challenge.id;
    EXPECT_NE(catalogue.Text("es", challenge.nameKey), catalogue.Text("en", challenge.nameKey)) << challenge.id;
    for (const auto& id : challenge.findings) {
      std::string text = catalogue.Text("es", catalogue.Finding(id)->textKey);
      EXPECT_EQ(text.find('<'), std::string::npos) << id << ": " << text;  // no rich-text tags
    }
  }
}

}  // namespace
}  // namespace Vantor::Testing
