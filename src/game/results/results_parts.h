// The results stage's parts: the comparison with history, the rating tooltips, and the star sounds
// the scoring timeline asks for.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "game/suggestions/findings.h"
#include "text_audio/localized_text.h"

namespace Brindle::TimelineLabel {
class TimelineLabelObserver;
}

namespace Vantor {

// The player's findings for the chosen suggestion beside the report of what history decided: its
// heading names history's choice, and a stamp says whether the player chose the same.
class HistoricalComparison : public Engine::Component {
 public:
  Engine::Weak<Findings> selectedFindings;
  Engine::Weak<Engine::Object> selectedColumn;  // hidden when no suggestion was chosen
  Engine::Weak<Brindle::LocalizedText> historicalReportTitle;  // history's choice
  Engine::Weak<Brindle::LocalizedText> historicalReportBodyText;
  Engine::Weak<Engine::Object> sameAsHistoryStamp, differentFromHistoryStamp;

  void Populate();
};

// One rating's question mark and its tooltip. Its listeners are wired once, however often Setup runs.
class ResultsTooltipController : public Engine::Component {
 public:
  Engine::Weak<Engine::Animator> tooltipAnimator;
  Engine::Weak<Engine::Button> questionMarkButton;
  Engine::Weak<Engine::Button> tooltip;  // a tap on the tooltip closes it
  std::string tooltipActiveBool = "TooltipActive";
  std::string tooltipBounceTrigger = "TooltipBounce";

  void Setup();
  void EnableTooltip();   // shows it, or bounces it when it is shown
  void DisableTooltip();
  bool IsShown() const;

 private:
  Engine::Subscription open_, close_;
};

class ResultsTooltipManager : public Engine::Component {
 public:
  Engine::Weak<ResultsTooltipController> insightsTooltipController;
  Engine::Weak<ResultsTooltipController> recommendationTooltipController;
  Engine::Weak<ResultsTooltipController> overallTooltipController;  // how points and stars are earned

  void Setup();
};

// The star sounds of the scoring timeline: a "star" for each star the rating earned.
class ScoringAudioManager : public Engine::Component {
 public:
  std::string scoreStarSFXId = "star";

  // Listens to the scoring timeline's labels "InsightStar<n>", "InterviewStar<n>", "OverallStar<n>".
  void Bind(Brindle::TimelineLabel::TimelineLabelObserver& labels);
  void PlayScoringAudio();
  void CheckToPlayInsightScoreAudio(int starNumber);
  void CheckToPlayInterviewScoreAudio(int starNumber);
  void CheckToPlayOverallScoreAudio(int starNumber);
  int StarsPlayed() const { return starsPlayed; }

 private:
  int starsPlayed = 0;
};

}  // namespace Vantor
