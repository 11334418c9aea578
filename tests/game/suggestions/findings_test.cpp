// The findings list: only discovered findings, in the suggestion's order, one row per finding up to
// five; hidden rows never count as the chosen finding.
#include <gtest/gtest.h>

#include "game/decision_fixture.h"
#include "engine/ui/toggle.h"
#include "game/suggestions/findings_builder.h"

namespace {

using namespace Vantor;

// Holds two lists made by the same builder, one whose rows can be chosen and one with the default
// options, both filled from the moon landing suggestion unless a test says otherwise.
class FindingsTest : public VantorTest::DecisionFixture {
 protected:
  void SetUp() override {
    DecisionFixture::SetUp();
    ChooseMoon();
    Engine::Object* parent = Engine::Object::Create("Screen");
    choosable = BuildFindingsList(parent, "Choose", {.choosable = true});
    shown = BuildFindingsList(parent, "Show");
    landing = Find<SuggestionData>("moon_landing");
  }
  // Collects the keys of the active rows in list order, so a comparison checks the order and the
  // hiding of unused rows together.
  std::vector<std::string> RowKeys(const Findings& list) const {
    std::vector<std::string> keys;
    for (const auto& weak : list.findingsBullets)
      if (weak->BulletPoint()->ActiveSelf()) keys.push_back(weak->LocalizedText()->Key().ToString());
    return keys;
  }
  Findings* choosable = nullptr;
  Findings* shown = nullptr;
  SuggestionData* landing = nullptr;
};

TEST_F(FindingsTest, RowsShowTheDiscoveredFindingsInTheSuggestionsOrder) {
  struct Case {
    std::vector<std::string> discovered;
    std::vector<std::string> rows;
  };
  const std::string a = "Content/RaceToTheMoon/Findings/ARaceWeCanWin", c = "Content/RaceToTheMoon/Findings/CostBillions",
                    d = "Content/RaceToTheMoon/Findings/LivesAtRisk", w = "Content/RaceToTheMoon/Findings/WorldIsWatching";
  // The last case discovers d, c, w, a and expects a, w, c, d, so the order of discovery must not
  // leak into the rows.
  for (const Case& test : std::vector<Case>{
           {{"moon_cost_billions"}, {c}},                                   // only the third: the first row shows it
           {{"moon_lives_at_risk", "moon_a_race_we_can_win"}, {a, d}},      // the fourth is listed too
           {{"moon_lives_at_risk", "moon_cost_billions", "moon_world_is_watching", "moon_a_race_we_can_win"}, {a, w, c, d}},
       }) {
    // Drops the discoveries of the case before. Without it the second case would also list
    // CostBillions and show three rows, not two.
    challenge->InitializeAhaMomentData();
    Discover(test.discovered);
    shown->PopulateFindings(*landing);
    EXPECT_EQ(RowKeys(*shown), test.rows);
    EXPECT_EQ(shown->ShownCount(), static_cast<int>(test.rows.size()));
    EXPECT_EQ(shown->suggestionTitleText->Key().ToString(), landing->title);
  }
}

TEST_F(FindingsTest, TheNoFindingsPageStandsInForAnEmptyList) {
  // Nothing is discovered yet. Filling the rows and choosing the page are separate calls, so both
  // are repeated after the discovery below.
  shown->PopulateFindings(*landing);
  shown->ShowBasedOnFindings(landing->HasAnyDiscoveredAhaMoments());
  EXPECT_FALSE(shown->findings->ActiveSelf());
  EXPECT_TRUE(shown->noFindings->ActiveSelf());
  EXPECT_EQ(shown->ShownCount(), 0);
  Discover({"moon_world_is_watching"});
  shown->PopulateFindings(*landing);
  shown->ShowBasedOnFindings(landing->HasAnyDiscoveredAhaMoments());
  EXPECT_TRUE(shown->findings->ActiveSelf());
  EXPECT_FALSE(shown->noFindings->ActiveSelf());
}

TEST_F(FindingsTest, TheSelectedFindingIsTheShownRowThatIsOnAndAHiddenRowNeverCounts) {
  Discover({"moon_a_race_we_can_win", "moon_lives_at_risk"});
  choosable->PopulateFindings(*landing);
  int toggled = 0;
  // The subscription lasts as long as this variable, and the counter it writes to is declared
  // first so that it outlives it.
  auto counting = FindingsBullet::FindingsListBulletToggled.Scoped([&] { ++toggled; });
  EXPECT_EQ(choosable->GetSelectedAhaMoment(), nullptr);
  // Index 1 is LivesAtRisk, because the suggestion lists ARaceWeCanWin before it.
  choosable->findingsBullets[1]->toggleBullet->SetIsOn(true);
  // A lower bound, since one change may raise the event for more than one row.
  EXPECT_GE(toggled, 1);
  EXPECT_EQ(choosable->GetSelectedAhaMoment(), Find<AhaMomentData>("moon_lives_at_risk"));
  choosable->findingsBullets[0]->toggleBullet->SetIsOn(true);  // one at a time
  EXPECT_EQ(choosable->GetSelectedAhaMoment(), Find<AhaMomentData>("moon_a_race_we_can_win"));

  // The list is filled again for a suggestion with one discovered finding: the second row goes, and
  // nothing of it stays selected.
  choosable->findingsBullets[1]->toggleBullet->SetIsOn(true);
  // The new discovery adds to the two above, but those belong to the landing, so the robots
  // suggestion fills a single row.
  Discover({"moon_robots_cost_less"});
  choosable->PopulateFindings(*Find<SuggestionData>("moon_robots"));
  EXPECT_FALSE(choosable->findingsBullets[1]->BulletPoint()->ActiveSelf());
  // Row 1 was on just before the refill. A null result shows that its old state is not counted
  // once it is hidden, and that row 0 was not switched on in its place.
  EXPECT_EQ(choosable->GetSelectedAhaMoment(), nullptr);
}

}  // namespace
