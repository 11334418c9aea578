#include "game/results/results_parts.h"

#include "content/content_lookup.h"
#include "content/runtime_challenge.h"
#include "content/score_manager.h"
#include "engine/anim/timeline_label.h"
#include "engine/log.h"
#include "text_audio/audio_manager.h"

namespace Vantor {

void HistoricalComparison::Populate() {
  RuntimeChallenge* challenge = ContentLookup::ActiveChallenge();
  SuggestionData* suggestion = challenge ? challenge->SelectedSuggestion() : nullptr;
  if (auto* column = selectedColumn.Get()) column->SetActive(suggestion != nullptr);
  if (suggestion)
    if (Findings* findings = selectedFindings.Get()) {
      findings->PopulateFindings(*suggestion);
      findings->ShowBasedOnFindings(suggestion->HasAnyDiscoveredAhaMoments(challenge));
    }
  ChallengeData* data = challenge ? challenge->ChallengeReference() : nullptr;
  if (auto* body = historicalReportBodyText.Get(); body && data)
    body->SetKey(Brindle::LocalizationKey(data->historicalReport));
  SuggestionData* historical = data ? data->historicalChoice : nullptr;
  if (auto* title = historicalReportTitle.Get(); title && historical)
    title->SetKey(Brindle::LocalizationKey(historical->title));
  bool known = suggestion && historical;
  if (auto* same = sameAsHistoryStamp.Get()) same->SetActive(known && suggestion == historical);
  if (auto* different = differentFromHistoryStamp.Get()) different->SetActive(known && suggestion != historical);
}

void ResultsTooltipController::Setup() {
  Engine::Log::Info("Tooltip Setup: Mobile", this);
  // A held subscription counts as true, so a repeated Setup does not add a second listener, while
  // a button missing the first time can still be wired later.
  if (!open_)
    if (auto* button = questionMarkButton.Get()) open_ = button->onClick.Scoped([this] { EnableTooltip(); });
  if (!close_)
    if (auto* button = tooltip.Get()) close_ = button->onClick.Scoped([this] { DisableTooltip(); });
}

// Reads the requested state, so it is true from the moment the tooltip is enabled, even while it
// is still animating in. Without an animator it is false.
bool ResultsTooltipController::IsShown() const {
  auto* animator = tooltipAnimator.Get();
  return animator && animator->GetBool(tooltipActiveBool);
}

void ResultsTooltipController::EnableTooltip() {
  auto* animator = tooltipAnimator.Get();
  if (!animator) return;
  if (animator->GetBool(tooltipActiveBool))
    animator->SetTrigger(tooltipBounceTrigger);
  else
    animator->SetBool(tooltipActiveBool, true);
}

void ResultsTooltipController::DisableTooltip() {
  if (auto* animator = tooltipAnimator.Get()) animator->SetBool(tooltipActiveBool, false);
}

void ResultsTooltipManager::Setup() {
  if (auto* insights = insightsTooltipController.Get()) insights->Setup();
  if (auto* recommendation = recommendationTooltipController.Get()) recommendation->Setup();
  if (auto* overall = overallTooltipController.Get()) overall->Setup();
}

void ScoringAudioManager::Bind(Brindle::TimelineLabel::TimelineLabelObserver& labels) {
  // Registers nine listeners, three per rating. Each lambda copies `n`, because the loop variable
  // is gone by the time a label fires.
  for (int n = 1; n <= 3; ++n) {
    std::string i = std::to_string(n);
    labels.OnEnter.AddListener("InsightStar" + i, [this, n](const auto&) { CheckToPlayInsightScoreAudio(n); });
    labels.OnEnter.AddListener("InterviewStar" + i, [this, n](const auto&) { CheckToPlayInterviewScoreAudio(n); });
    labels.OnEnter.AddListener("OverallStar" + i, [this, n](const auto&) { CheckToPlayOverallScoreAudio(n); });
  }
}

void ScoringAudioManager::PlayScoringAudio() {
  // Counts the requests to play, whether or not the sound is heard.
  ++starsPlayed;
  Tessary::AudioManager::PlaySFXById(scoreStarSFXId);
}

// The label fires for unearned stars too, so the count decides: with two stars earned, labels 1
// and 2 play and 3 returns silently. Without a ScoreManager nothing plays.
void ScoringAudioManager::CheckToPlayInsightScoreAudio(int starNumber) {
  ScoreManager* scores = ScoreManager::Instance();
  if (!scores || scores->GetInsightsScoreStarCount() < starNumber) return;
  Engine::Log::Info("Play Audio for Insight Star: " + std::to_string(starNumber), this);
  PlayScoringAudio();
}

void ScoringAudioManager::CheckToPlayInterviewScoreAudio(int starNumber) {
  ScoreManager* scores = ScoreManager::Instance();
  if (!scores || scores->GetInterviewSkillScoreStarCount() < starNumber) return;
  Engine::Log::Info("Play Audio for Interview Star: " + std::to_string(starNumber), this);
  PlayScoringAudio();
}

void ScoringAudioManager::CheckToPlayOverallScoreAudio(int starNumber) {
  ScoreManager* scores = ScoreManager::Instance();
  if (!scores || scores->GetOverallStarCount() < starNumber) return;
  Engine::Log::Info("Play Audio for Overall Star: " + std::to_string(starNumber), this);
  PlayScoringAudio();
}

}  // namespace Vantor
