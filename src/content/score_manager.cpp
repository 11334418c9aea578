#include "content/score_manager.h"

#include <algorithm>

#include "content/content_lookup.h"
#include "content/runtime_challenge.h"

namespace Vantor {

namespace {
// Hands out a reference to the pointer, so callers can assign the instance as well as read it.
ScoreManager*& Current() {
  static ScoreManager* instance = nullptr;
  return instance;
}
}  // namespace

ScoreManager::~ScoreManager() {
  // A duplicate that Awake destroyed must not clear the pointer to the instance still in use.
  if (Current() == this) Current() = nullptr;
}

ScoreManager* ScoreManager::Instance() { return Current(); }

void ScoreManager::Awake() {
  if (Current() && Current() != this) {
    Engine::Object::Destroy(this);
    return;
  }
  Current() = this;
}

void ScoreManager::OnDisable() {
  playScore = 0;
  bonusScore = 0;
}

// The defaults are static because a reference to them is returned.
const ScoreData& ScoreManager::Values() const {
  static const ScoreData defaults;
  return scoreData ? *scoreData : defaults;
}

int ScoreManager::MaxPlayScore() const {
  return MaxInterviewPerChallenge * MAXINTERVIEWSPERCHARACTER * Values().AhaMomentDiscoveredScore();
}

int ScoreManager::MaxBonusScore() const {
  return Values().FilledSuggestionBonus() + Values().SelectedProAhaMomentBonus();
}

int ScoreManager::MaxTotalScore() const { return MaxPlayScore() + MaxBonusScore(); }

void ScoreManager::GenerateScore(RuntimeChallenge& challenge) {
  const ScoreData& values = Values();
  playScore = values.AhaMomentDiscoveredScore() * challenge.GetTotalAhaMomentsDiscovered();
  bonusScore = 0;
  if (SuggestionData* suggestion = challenge.SelectedSuggestion();
      suggestion && suggestion->HasAnyDiscoveredAhaMoments(&challenge))
    bonusScore += values.FilledSuggestionBonus();
  if (AhaMomentData* finding = HighlightOfChosenSuggestion(challenge); finding && finding->ProCon() == AhaMomentProCon::PRO)
    bonusScore += values.SelectedProAhaMomentBonus();
  bonusScore = std::max(bonusScore, 0);
  playScore = std::max(playScore, 0);
  challenge.Score = bonusScore + playScore;
}

AhaMomentData* ScoreManager::HighlightOfChosenSuggestion(const RuntimeChallenge& challenge) {
  AhaMomentData* finding = challenge.SelectedAhaMoment();
  SuggestionData* suggestion = challenge.SelectedSuggestion();
  if (!finding || !suggestion) return nullptr;
  const auto& backing = suggestion->AhaMoments;
  return std::find(backing.begin(), backing.end(), finding) != backing.end() ? finding : nullptr;
}

int ScoreManager::GetOverallStarCount() const {
  long long total = static_cast<long long>(playScore) + bonusScore;
  long long max = MaxTotalScore();
  // A content asset whose values are all 0 has nothing to earn: no stars rather than full marks.
  if (max <= 0) return 0;
  if (total >= max) return maxStarsPerScoreCategory;
  // Integer division rounds down: with 3 stars, 50 of 100 points gives 150 / 100 = 1. The top
  // rating therefore needs the full maximum.
  return static_cast<int>(maxStarsPerScoreCategory * total / max);
}

int ScoreManager::GetInsightsScoreStarCount() const {
  RuntimeChallenge* challenge = ContentLookup::ActiveChallenge();
  int discovered = challenge ? challenge->GetTotalAhaMomentsDiscovered() : 0;
  // Without an active challenge the count is 0, which still earns one star; 4 to 6 findings earn
  // two.
  if (discovered <= 3) return 1;
  if (discovered <= 6) return 2;
  // Beyond nine findings the rating stays at the top rather than falling to zero.
  return 3;
}

int ScoreManager::GetInterviewSkillScoreStarCount() const {
  RuntimeChallenge* challenge = ContentLookup::ActiveChallenge();
  AhaMomentData* finding = challenge ? HighlightOfChosenSuggestion(*challenge) : nullptr;
  if (!finding) return 1;
  return finding->ProCon() == AhaMomentProCon::CON ? 2 : 3;
}

void ScoreManager::Close() {
  playScore = 0;
  bonusScore = 0;
}

}  // namespace Vantor
