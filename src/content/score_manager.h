// Scoring of a play-through: the play score (findings discovered), the bonus score (the briefing
// choice), their total, and the three star ratings of the results screen.
#pragma once

#include "content/content_records.h"
#include "engine/object.h"

namespace Vantor {

class RuntimeChallenge;

class ScoreManager : public Engine::Component {
 public:
  ~ScoreManager() override;
  static ScoreManager* Instance();  // the one score manager, or null

  const ScoreData* scoreData = nullptr;  // the three values; the defaults of ScoreData when null
  int playScore = 0;
  int bonusScore = 0;
  int maxStarsPerScoreCategory = 3;
  int MaxInterviewPerChallenge = 3;

  int PlayScore() const { return playScore; }
  int BonusScore() const { return bonusScore; }
  int TotalScore() const { return playScore + bonusScore; }
  int MaxPlayScore() const;   // interviews × moments per interview × points per finding
  int MaxBonusScore() const;  // both bonuses
  int MaxTotalScore() const;
  int MaxStarsPerScoreCategory() const { return maxStarsPerScoreCategory; }

  // Recomputes both scores from the challenge and stores their total as the challenge's Score.
  void GenerateScore(RuntimeChallenge& challenge);
  int GetOverallStarCount() const;             // 0..max by the share of the maximum total
  int GetInsightsScoreStarCount() const;       // by the findings discovered in the active challenge
  int GetInterviewSkillScoreStarCount() const;  // by the finding highlighted in the active challenge
  // The highlighted finding when it backs the chosen suggestion, else null: a highlight left over
  // from another suggestion earns nothing.
  static AhaMomentData* HighlightOfChosenSuggestion(const RuntimeChallenge& challenge);
  void Close();                                // both scores back to 0

 protected:
  void Awake() override;     // the first becomes Instance; a later one destroys itself
  void OnDisable() override;  // scores live only in memory

 private:
  const ScoreData& Values() const;
};

}  // namespace Vantor
