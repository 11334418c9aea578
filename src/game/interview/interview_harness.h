// Plays one contact's interview with the real runtime and rules on a recorded screen, outside the
// game's scenes: for the terminal player, the content checker and the benchmarks. A finding line's
// award is collected as soon as it is chosen (there is no pop-up to dismiss).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "content/gameplay_events.h"
#include "content/runtime_challenge.h"
#include "game/vantor_game_manager.h"
#include "game/interview/recorded_interview_screen.h"
#include "game/interview/vantor_interview_controller.h"

namespace Vantor {

// A game manager wired to loaded content; needs a live Engine::Runtime. One per process at a time.
class HarnessGameManager {
 public:
  explicit HarnessGameManager(GameContent& content);
  ~HarnessGameManager();
  HarnessGameManager(const HarnessGameManager&) = delete;
  HarnessGameManager& operator=(const HarnessGameManager&) = delete;
  VantorGameManager& Manager() const { return *manager_; }
  GameContent& Content() const { return content_; }

 private:
  GameContent& content_;
  VantorGameManager* manager_ = nullptr;
};

class InterviewHarness : private IGameplayEvents {
 public:
  // Starts the interview of contextId on a fresh challenge state; the shuffle is seeded with seed.
  InterviewHarness(HarnessGameManager& game, int contextId, uint64_t seed);
  ~InterviewHarness() override;
  InterviewHarness(const InterviewHarness&) = delete;
  InterviewHarness& operator=(const InterviewHarness&) = delete;

  bool Started() const { return started_; }  // false when the context cannot be played
  RecordedInterviewScreen& Screen() { return screen_; }
  RuntimeInterview& Interview() { return *interview_; }  // this contact's progress record
  VantorInterviewController& Controller() { return *controller_; }
  RuntimeChallenge& Challenge() { return *challenge_; }
  bool Left() const { return !challenge_->ActiveInterview(); }  // a goodbye line was chosen
  // Chooses the shown option index (an award is collected at once); false when it cannot be chosen.
  bool Choose(size_t index);

  std::vector<std::string> findings;  // finding ids awarded, in order
  std::vector<int> detourNodes;       // ids of the detour replies reached, in order

 private:
  void PushEvent(const std::string& name, const std::string& category, bool isOrdered,
                 const Engine::Guid& playthroughId, const std::vector<EventAttribute>& attributes) override;
  void PushUpdateStatEvent(const Tessary::BaseSaveState::StatCollection&, const Engine::Guid&) override {}
  HarnessGameManager& game_;
  RecordedInterviewScreen screen_;
  std::shared_ptr<RuntimeChallenge> challenge_;
  std::shared_ptr<RuntimeInterview> interview_;
  VantorInterviewController* controller_ = nullptr;
  IGameplayEvents* previousSink_ = nullptr;
  bool started_ = false;
};

}  // namespace Vantor
