#include "game/results/results_view.h"

#include "content/score_manager.h"
#include "engine/log.h"
#include "game/contracts/banner_keys.h"
#include "game/paper/star_row.h"
#include "game/paper/view_timing.h"
#include "game/results/certificate_ui.h"
#include "game/vantor_game_manager.h"
#include "text_audio/audio_manager.h"
#include "ui/ui_directory.h"

namespace Vantor {

void ResultsView::SetBool(const std::string& name, bool value) {
  if (auto* animator = animatorPrimary.Get()) animator->SetBool(name, value);
}
void ResultsView::SetInt(const std::string& name, int value) {
  if (auto* animator = animatorPrimary.Get()) animator->SetInteger(name, value);
}

// A missing animator reads as page 0, so OpenCertificate then does nothing.
int ResultsView::Page() const {
  auto* animator = animatorPrimary.Get();
  return animator ? animator->GetInteger(resultsInt) : 0;
}

void ResultsView::OpenHistoricalComparisonScreen() {
  // Lets a view that is opened again leave for the title once more.
  leaving_ = false;
  Tessary::AudioManager::StopVO();
  if (auto* comparison = historicalComparison.Get()) comparison->Populate();
  ViewTiming::RunBlocked(*this, OpenHistoricalComparisonScreen_CR());
}

Engine::Routine ResultsView::OpenHistoricalComparisonScreen_CR() {
  SetBool(activeBool, true);
  SetInt(resultsInt, 1);
  SetBool(proceedButtonBool, true);
  co_await ViewTiming::WaitForLayer(animatorPrimary, proceedButtonLayer);
}

void ResultsView::EnableScoringStars(const std::vector<Engine::Weak<Engine::Object>>& stars, int scoreStarsEarned) {
  Paper::ShowFirstStars(stars, scoreStarsEarned);
}

void ResultsView::EnableAllScoringStars() {
  ScoreManager* scores = ScoreManager::Instance();
  EnableScoringStars(insightStars, scores ? scores->GetInsightsScoreStarCount() : 0);
  EnableScoringStars(interviewStars, scores ? scores->GetInterviewSkillScoreStarCount() : 0);
  EnableScoringStars(overallStars, scores ? scores->GetOverallStarCount() : 0);
  if (auto* total = totalScoreText.Get()) total->SetText(std::to_string(scores ? scores->TotalScore() : 0));
  if (!scores) return;
  if (auto* scale = scoreScaleText.Get()) scale->SetValues({std::to_string(scores->MaxTotalScore())});
  const ScoreData values = scores->scoreData ? *scores->scoreData : ScoreData{};
  if (auto* tip = overallTipText.Get())
    tip->SetValues({std::to_string(values.AhaMomentDiscoveredScore()), std::to_string(values.FilledSuggestionBonus()),
                    std::to_string(values.SelectedProAhaMomentBonus()), std::to_string(scores->MaxTotalScore())});
}

// Stars, score and tooltips are refreshed on each call, before the guard; the transition alone is
// protected. Both tests are needed, since the page becomes 2 only partway through the routine.
void ResultsView::OpenResultsScreen() {
  EnableAllScoringStars();
  SetBool(desktopBool, false);
  if (auto* tooltips = resultsTooltipManager.Get()) tooltips->Setup();
  if (openResultsScreenRoutine.IsRunning() || Page() == 2) return;
  openResultsScreenRoutine = ViewTiming::RunBlocked(*this, OpenResultsScreen_CR());
}

Engine::Routine ResultsView::CloseHistoricalComparisonScreen_CR() {
  Tessary::AudioManager::StopVO();
  SetInt(resultsInt, 0);
  co_await ViewTiming::WaitForLayer(animatorPrimary, comparisonLayer);
}

Engine::Routine ResultsView::OpenResultsScreen_CR() {
  // The page stays 0 while the banner shows, so the certificate cannot be opened until page 2 is
  // set.
  co_await CloseHistoricalComparisonScreen_CR();
  co_await ViewTiming::OpenBanner(BannerLocalizationKeys::finalScoreKey);
  SetInt(resultsInt, 2);
  SetBool(proceedButtonBool, false);
  if (auto* timeline = scoringResultsDirector.Get()) {
    // Stopping first makes a timeline that has already played start over. The wait below keeps the
    // routine running until the scoring has ended.
    timeline->Stop();
    timeline->Play();
    co_await Engine::Seconds(timeline->Duration());
  }
}

void ResultsView::OpenCertificate() {
  if (Page() != 2 || leaving_) return;
  Tessary::UIDirectory* directory = Tessary::UIDirectory::Instance();
  if (!directory || !directory->Exists(CertificateUI::ID) || !directory->Get(CertificateUI::ID)) {
    Engine::Log::Warning("No certificate screen is registered", this);
    return;
  }
  // The page stays at 2 while the view is inactive, so CloseCertificate only has to switch it back
  // on.
  SetBool(activeBool, false);
  directory->Get(CertificateUI::ID)->Open();
}

void ResultsView::CloseCertificate() { SetBool(activeBool, true); }

void ResultsView::ReturnToTitleScreen() {
  if (leaving_) return;
  // Set before the scene change is requested, so a second press, or a press on the certificate
  // button, is ignored.
  leaving_ = true;
  if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->LoadTitleScreen();
}

void ResultsView::CloseView() {
  SetBool(activeBool, false);
  SetInt(resultsInt, 0);
}

}  // namespace Vantor
