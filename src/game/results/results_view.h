// ResultsView: the last stage on one animator: the comparison with history, then the results (the
// banner "UI/Banner/Score", the score, the star rows, the tooltips and the scoring timeline with its
// star sounds), and from there the certificate or the way back to the title.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/contracts/results_view_manager.h"
#include "game/paper/placeholder_text.h"
#include "game/results/results_parts.h"

namespace Vantor {

class ResultsView : public ResultsViewManager {
 public:
  Engine::Weak<Engine::Animator> animatorPrimary;
  Engine::Weak<HistoricalComparison> historicalComparison;
  Engine::Weak<Engine::Timeline> scoringResultsDirector;
  Engine::Weak<ResultsTooltipManager> resultsTooltipManager;
  std::vector<Engine::Weak<Engine::Object>> insightStars, interviewStars, overallStars;
  Engine::Weak<Engine::Text> totalScoreText;
  Engine::Weak<Paper::PlaceholderText> scoreScaleText;  // "of {0}": the most points a play-through can earn
  Engine::Weak<Paper::PlaceholderText> overallTipText;  // the points per finding and bonus, and the maximum
  std::string activeBool = "Active", resultsInt = "Results", finalScoreInt = "FinalScore",
              proceedButtonBool = "ProceedButton", desktopBool = "Desktop";
  std::string baseLayer = "Base Layer", comparisonLayer = "Comparison", resultsLayer = "Results",
              resultsStarsLayer = "ResultsStars", proceedButtonLayer = "ProceedButton", bannerVisibilityLayer = "BannerVisibility";

  void OpenHistoricalComparisonScreen() override;
  void OpenResultsScreen();     // the comparison's proceed; the transition runs once
  void OpenCertificate();       // a button of the results page
  void CloseCertificate() override;
  void ReturnToTitleScreen();   // a button of the results page, once
  void CloseView() override;
  void EnableAllScoringStars();
  static void EnableScoringStars(const std::vector<Engine::Weak<Engine::Object>>& stars, int scoreStarsEarned);
  int Page() const;  // the Results parameter: 0 none, 1 comparison, 2 results
  bool IsResultsTransitionRunning() const { return openResultsScreenRoutine.IsRunning(); }

 private:
  Engine::Routine OpenHistoricalComparisonScreen_CR();
  Engine::Routine CloseHistoricalComparisonScreen_CR();
  Engine::Routine OpenResultsScreen_CR();
  void SetBool(const std::string& name, bool value);
  void SetInt(const std::string& name, int value);
  Engine::RoutineHandle openResultsScreenRoutine;
  bool leaving_ = false;
};

}  // namespace Vantor
