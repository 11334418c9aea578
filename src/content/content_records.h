// The game's authored content records: presidents, challenges, suggestions, findings (aha moments),
// interviewee descriptions and score values. Text fields are localization keys unless noted.
#pragma once

#include <string>
#include <vector>

#include "content/content_asset_database.h"
#include "interview/halden/character.h"
#include "interview/halden/interview_graph.h"

namespace Vantor {

class RuntimeChallenge;
class ChallengeData;

// Whether a finding argues for (PRO) or against (CON) the suggestion it is listed under.
enum class AhaMomentProCon { PRO = 0, CON = 1 };

// A key finding.
class AhaMomentData : public Brindle::ContentAssetDatabaseObject {
 public:
  std::string bodyText;    // key of the finding's text
  std::string proConText;  // imported label; not read in play
  AhaMomentProCon proCon = AhaMomentProCon::PRO;

  const std::string& BodyText() const { return bodyText; }
  AhaMomentProCon ProCon() const { return proCon; }
};

// One of a challenge's suggested courses of action, with the findings that bear on it.
class SuggestionData : public Brindle::ContentAssetDatabaseObject {
 public:
  std::string title;
  AhaMomentData* ahaMoment1 = nullptr;  // import slots; play reads AhaMoments
  AhaMomentData* ahaMoment2 = nullptr;
  AhaMomentData* ahaMoment3 = nullptr;
  AhaMomentData* ahaMoment4 = nullptr;
  AhaMomentData* ahaMoment5 = nullptr;
  std::vector<AhaMomentData*> AhaMoments;  // in display order

  const std::string& Title() const { return title; }
  AhaMomentData* AhaMoment1() const { return ahaMoment1; }
  AhaMomentData* AhaMoment2() const { return ahaMoment2; }
  AhaMomentData* AhaMoment3() const { return ahaMoment3; }
  AhaMomentData* AhaMoment4() const { return ahaMoment4; }
  AhaMomentData* AhaMoment5() const { return ahaMoment5; }

  // Whether any listed finding is discovered in the challenge (the active one when none is given).
  bool HasAnyDiscoveredAhaMoments(const RuntimeChallenge* challenge) const;
  bool HasAnyDiscoveredAhaMoments() const;
  // How many listed findings are discovered (an entry listed twice counts twice).
  int CountOfDiscoveredAhaMoments(const RuntimeChallenge* challenge) const;
  int CountOfDiscoveredAhaMoments() const;
};

// A historical decision of a president.
class ChallengeData : public Brindle::ContentAssetDatabaseObject {
 public:
  std::string challengeName;
  std::string challengeIntro;
  std::string challengeYear;
  std::string challengeQuestion;
  std::string welcomeDialogue;
  std::string presidentsNotes;
  std::string historicalReport;
  SuggestionData* suggestion1 = nullptr;  // import slots; play reads Suggestions
  SuggestionData* suggestion2 = nullptr;
  SuggestionData* suggestion3 = nullptr;
  std::vector<SuggestionData*> Suggestions;             // in display order
  SuggestionData* historicalChoice = nullptr;           // what history chose
  std::vector<Halden::Data::InterviewContext*> Interviews;  // the contacts, in contact-list order
  std::string icon;                                      // prefab name

  const std::string& ChallengeName() const { return challengeName; }
  const std::string& ChallengeIntro() const { return challengeIntro; }
  const std::string& ChallengeYear() const { return challengeYear; }
  const std::string& ChallengeQuestion() const { return challengeQuestion; }
  const std::string& WelcomeDialogue() const { return welcomeDialogue; }
  const std::string& PresidentsNotes() const { return presidentsNotes; }
  const std::string& HistoricalReport() const { return historicalReport; }
  SuggestionData* Suggestion1() const { return suggestion1; }
  SuggestionData* Suggestion2() const { return suggestion2; }
  SuggestionData* Suggestion3() const { return suggestion3; }
  SuggestionData* HistoricalChoice() const { return historicalChoice; }
  const std::string& Icon() const { return icon; }
};

// A president the player can advise.
class PresidentData : public Brindle::ContentAssetDatabaseObject {
 public:
  std::string presidentName;  // plain text
  std::string presidentTitle;
  std::string servingPeriod;  // plain text
  ChallengeData* challenge1 = nullptr;
  ChallengeData* challenge2 = nullptr;
  std::string decisionSupportDialogue;
  std::string returnDialogue;
  std::string standardResponseDialogue;
  std::string emptySuggestionDialogue;
  std::string conHighlightDialogue;
  std::string themeSongId;
  std::string presidentialSetting;  // prefab names
  std::string interviewSetting;
  std::string icon;
  std::string suggestionHelpPrefab;

  const std::string& PresidentName() const { return presidentName; }
  const std::string& PresidentTitle() const { return presidentTitle; }
  const std::string& ServingPeriod() const { return servingPeriod; }
  ChallengeData* Challenge1() const { return challenge1; }
  ChallengeData* Challenge2() const { return challenge2; }
  const std::string& DecisionSupportDialogue() const { return decisionSupportDialogue; }
  const std::string& ReturnDialogue() const { return returnDialogue; }
  const std::string& StandardResponseDialogue() const { return standardResponseDialogue; }
  const std::string& EmptySuggestionDialogue() const { return emptySuggestionDialogue; }
  const std::string& ConHighlightDialogue() const { return conHighlightDialogue; }
  const std::string& ThemeSongId() const { return themeSongId; }
  const std::string& PresidentialSetting() const { return presidentialSetting; }
  const std::string& InterviewSetting() const { return interviewSetting; }
  const std::string& Icon() const { return icon; }
  const std::string& SuggestionHelpPrefab() const { return suggestionHelpPrefab; }
};

// An interviewee's description (not a catalogue record).
class CharacterData : public Brindle::ContentAsset {
 public:
  std::string DisplayName;          // plain text
  std::string Occupation;           // key
  std::string VOSuffix;             // suffix of this contact's voice-over keys
  std::string OccupationAndNameVO;  // voice-over key announcing name and occupation
  std::string Location;             // key
  std::string MapPawn;
  std::string prefab;
  std::string Thumbnail;

  const std::string& Prefab() const { return prefab; }
};

// The interview engine's character, answered from a CharacterData record.
class CharacterDataAdapter : public Halden::Data::Character {
 public:
  CharacterData characterData;

  std::string DisplayName() const override { return characterData.DisplayName; }
  std::string Occupation() const override { return characterData.Occupation; }
  std::string MapPawn() const override { return characterData.MapPawn; }
  std::string Prefab() const override { return characterData.prefab; }
  std::string Thumbnail() const override { return characterData.Thumbnail; }
  const std::string& VOSuffix() const { return characterData.VOSuffix; }
  const std::string& OccupationAndNameVO() const { return characterData.OccupationAndNameVO; }
  const std::string& Location() const { return characterData.Location; }
};

// This game's reply node: a reply that may reveal a key finding.
class VantorResponseNode : public Halden::Data::ResponseNode {
 public:
  AhaMomentData* AhaMoment = nullptr;
};

// The three score values.
class ScoreData : public Brindle::ContentAsset {
 public:
  int ahaMomentDiscoveredScore = 110;
  int filledSuggestionBonus = 100;
  int selectedProAhaMomentBonus = 90;

  int AhaMomentDiscoveredScore() const { return ahaMomentDiscoveredScore; }
  int FilledSuggestionBonus() const { return filledSuggestionBonus; }
  int SelectedProAhaMomentBonus() const { return selectedProAhaMomentBonus; }
};

}  // namespace Vantor
