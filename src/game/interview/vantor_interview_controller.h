// The game's interview controller: ties the conversation to the challenge in progress. It tracks the
// interview moment the player works on, turns reply tags into discovery progress, awards key findings
// through the pop-up, counts detours, drives the findings tracker, chooses the voice-over suffix of
// shared lines, shows where the contact is and reports the two interview events.
#pragma once

#include <string>

#include "content/content_records.h"
#include "interview/halden/interview_controller.h"
#include "game/interview/interview_rule_ports.h"

namespace Vantor {

class RuntimeChallenge;
class RuntimeInterview;

class VantorInterviewController : public Halden::InterviewController {
 public:
  // Scene wiring (the screens; each optional, the work they stand for is skipped without them).
  ICharacterCanvasController* characterCanvasController = nullptr;
  IAhaAwardManager* ahaAwardManager = nullptr;
  IVantorInterviewUI* vantorInterviewUI = nullptr;  // also the engine's interview screen
  IEnglishText* englishText = nullptr;              // English text of a key (the language manager)
  ISoundEffects* soundEffects = nullptr;            // the audio manager

  std::string momentAlreadyCollectedKey = "UI/Dialogue/KeyFindingAlreadyFound";
  std::string defaultMomentDiscoveredHeaderKey = "UI/Dialogue/KeyFindingNotification";
  std::string momentCollectedSFXId = "collect";
  std::string altLocationCheck = "D.C.";  // English location for which no alternate location is shown

  CharacterDataAdapter* CharacterAdapter() const { return characterAdapter; }

  Engine::Routine Initialize(std::shared_ptr<Halden::Session> session) override;
  Engine::Routine LoadInterview_CR() override;
  void StartInterview() override;
  void LeaveInterview() override;  // hands control back to the game manager
  void DoAction(Halden::RuntimeNode* node) override;
  std::string BannerLocation() const override;  // the contact's location key
  void CheckToActivateAlternateLocationUI();
  void SetupIntervieweeBanner();

 private:
  RuntimeChallenge* ActiveChallenge() const;
  RuntimeInterview* ActiveInterview() const;
  void StartOnThis(Engine::Routine routine);
  void OnAwardChosen(Halden::RuntimeNode* node, const AhaMomentData* finding, const std::string& headerKey);
  void PushInterviewEvent(const std::string& name, const std::string& attribute, const std::string& value,
                          const std::string& nodeAttribute, int nodeId) const;

  CharacterDataAdapter* characterAdapter = nullptr;
  bool leaving = false;
};

}  // namespace Vantor
