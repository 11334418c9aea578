// The results stage played through its controls: the comparison, the results with their stars and
// tooltips, the star sounds of the scoring timeline, and the way to the certificate.
#include <gtest/gtest.h>

#include <set>

#include "content/score_manager.h"
#include "engine/render/canvas.h"
#include "engine/ui/accessibility.h"
#include "game/results/certificate_builder.h"
#include "game/results/results_builder.h"
#include "game/screens_fixture.h"
#include "ui/ui_directory.h"

namespace {

using namespace Vantor;

class ResultsViewTest : public VantorTest::ScreensCase {
 protected:
  void SetUp() override {
    ScreensCase::SetUp();
    scores = Engine::Object::Create("Scores")->AddComponent<ScoreManager>();
    ChooseMoon();
    auto& interviews = challenge->interviewsData.value();
    interviews[0]->hasStarted = interviews[1]->hasStarted = interviews[2]->hasStarted = true;
    interviews[0]->ahaMomentsFound = 3;
    interviews[1]->ahaMomentsFound = 2;
    Discover({"moon_a_race_we_can_win", "moon_lives_at_risk", "moon_world_is_watching", "moon_robots_cost_less",
              "moon_cooperation_shared_cost"});
    challenge->SelectSuggestion(*Find<SuggestionData>("moon_landing"));
    challenge->SelectAhaMoment(Find<AhaMomentData>("moon_lives_at_risk"));  // a CON
    scores->GenerateScore(*challenge);
    Engine::Scene* scene = runtime.Scenes().ActiveScene();
    Engine::Object::Create("UIDirectory")->AddComponent<Tessary::UIDirectory>();
    certificate = BuildCertificateScreen(*scene);
    Tessary::UIDirectory::Instance()->Register(certificate);
    certificate->SetContent();
    Engine::Object* canvas = scene->CreateRoot("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    view = BuildResultsView({scene, canvas, Portrait()});
  }
  int Lit(const std::vector<Engine::Weak<Engine::Object>>& stars) {
    int n = 0;
    for (auto& star : stars) n += star->ActiveSelf();
    return n;
  }
  Engine::Object* At(const std::string& path) { return view->GetObject()->Find(path); }

  ScoreManager* scores = nullptr;
  CertificateUI* certificate = nullptr;
  ResultsView* view = nullptr;
};

TEST_P(ResultsViewTest, ComparisonResultsAndCertificate) {
  view->OpenHistoricalComparisonScreen();
  runtime.RunFrames(1);
  // The verdict stamp lands: a little larger at first, then its own size.
  Engine::Object* stampFace = view->historicalComparison->sameAsHistoryStamp->Find("Face");
  EXPECT_GT(stampFace->Transform().localScale.x, 1.01f);
  runtime.RunFor(1);
  EXPECT_EQ(stampFace->Transform().localScale.x, 1.0f);
  EXPECT_EQ(view->Page(), 1);
  auto& comparison = *view->historicalComparison;
  EXPECT_EQ(comparison.historicalReportBodyText->Key().ToString(), "Content/RaceToTheMoon/HistoricalReport");
  EXPECT_EQ(comparison.selectedFindings->ShownCount(), 3);
  // History chose the landing too: its title heads the report and the stamp says they match.
  EXPECT_EQ(comparison.historicalReportTitle->Key().ToString(), "Content/RaceToTheMoon/Suggestions/MoonLanding/Title");
  EXPECT_TRUE(comparison.sameAsHistoryStamp->ActiveSelf());
  EXPECT_FALSE(comparison.differentFromHistoryStamp->ActiveSelf());
  Shot("comparison", Tag());

  Engine::Object* proceed = At("ProceedButton/Proceed");
  ASSERT_TRUE(Click(proceed));
  Click(proceed);  // the transition runs once
  EXPECT_TRUE(view->IsResultsTransitionRunning());
  runtime.RunFor(6);
  EXPECT_EQ(view->Page(), 2);
  EXPECT_EQ(view->totalScoreText->GetText(), std::to_string(scores->TotalScore()));
  EXPECT_EQ(Lit(view->insightStars), 2);     // five findings
  EXPECT_EQ(Lit(view->interviewStars), 2);   // a CON highlighted
  EXPECT_EQ(Lit(view->overallStars), scores->GetOverallStarCount());
  // The score on its scale, and the overall rating's help with the points it is made of.
  auto shown = [](Engine::Object* o) { return o->GetComponent<Engine::Text>()->GetText(); };
  EXPECT_EQ(shown(At("Results/Card/Overall/OutOf")), (English() ? "of " : "de ") + std::to_string(scores->MaxTotalScore()));
  std::string tipText = shown(view->overallTipText->GetObject());
  for (const std::string& points : {std::string("110"), std::string("100"), std::string("90"), std::to_string(scores->MaxTotalScore())})
    EXPECT_NE(tipText.find(points), std::string::npos) << tipText;
  EXPECT_EQ(tipText.find('{'), std::string::npos) << tipText;
  // Each "?" is named for the rating it explains.
  std::set<std::string> names;
  for (auto* mark : view->GetObject()->GetComponentsInChildren<Engine::Accessible>(true))
    if (mark->GetObject()->Name() == "Help") names.insert(mark->labelKey);
  EXPECT_EQ(names, (std::set<std::string>{"UI/Decision/Results/InsightsHelp", "UI/Decision/Results/RecommendationHelp",
                                          "UI/Decision/Results/OverallHelp"}));
  // One star sound per star earned: insight 2, interview 2, overall.
  auto* audio = view->GetObject()->GetComponent<ScoringAudioManager>();
  EXPECT_EQ(audio->StarsPlayed(), 4 + scores->GetOverallStarCount());

  // The tooltip opens from its question mark, bounces on a second press, and closes when tapped;
  // set up again by a second proceed, its listeners are not doubled.
  view->OpenResultsScreen();
  auto* tip = view->resultsTooltipManager->insightsTooltipController.Get();
  ASSERT_TRUE(Click(tip->questionMarkButton->GetObject()));
  EXPECT_TRUE(tip->IsShown());
  EXPECT_FALSE(tip->tooltipAnimator->IsInState("Bounce", "Bounce"));  // one listener: shown, not bounced
  runtime.RunFor(0.5);
  ASSERT_TRUE(Click(tip->questionMarkButton->GetObject()));
  EXPECT_TRUE(tip->tooltipAnimator->IsInState("Bounce", "Bounce"));  // a second press bounces it
  runtime.RunFor(0.5);
  Shot("results_tooltip", Tag());
  ASSERT_TRUE(Click(tip->tooltip->GetObject()));
  runtime.RunFor(0.5);
  EXPECT_FALSE(tip->IsShown());
  Shot("results", Tag());

  ASSERT_TRUE(Click(At("Results/Certificate")));
  runtime.RunFor(1);
  EXPECT_TRUE(certificate->IsOpen());
  ASSERT_TRUE(Click(certificate->takeaScreenshotPopup->cancelButton->GetObject()));
  runtime.RunFor(1);
  ASSERT_TRUE(Click(certificate->backButton->GetObject()));
  EXPECT_FALSE(certificate->IsOpen());
  view->CloseCertificate();
  runtime.RunFor(1);
  EXPECT_TRUE(At("Results")->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, ResultsViewTest,
                         testing::Values(std::tuple{"en", 1920, 1080}, std::tuple{"es", 1920, 1080},
                                         std::tuple{"en", 1080, 1920}, std::tuple{"es", 1080, 1920}));

}  // namespace
