// AutoplayDriver: plays a whole play-through by itself, as a player would. Each turn it gathers the
// controls carrying an AutoplayHint that a player could press now (active, interactable, visible
// and hit by the pointer at their centre, so nothing covers them), lets the policy pick one and
// clicks it through the event system. It never calls game code.
//
// A control counts as pressable once it is mostly faded in (opacity 0.75 or more) and the set of
// pressable controls has stayed the same for settleSeconds; while other hinted controls are still
// fading in it waits for them (maxFadeWaitSeconds at most), so the run sees every option offered.
//
// It names the stage it is on after the hint of the control it sees, takes one screenshot per stage
// ("<stage>_<language>"; interviews as "interview<N>_first_<language>" and "..._last_..."), succeeds
// once a certificate control shows, and fails with the stage and the reason when nothing can be
// pressed for stuckSeconds of game time.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/object.h"
#include "game/autoplay/autoplay_policy.h"

namespace Vantor {

class AutoplayDriver : public Engine::Component {
 public:
  struct Outcome {
    bool finished = false;
    bool succeeded = false;
    std::string stage;   // the stage it was on at the end
    std::string reason;  // why it failed
  };

  explicit AutoplayDriver(AutoplayPolicy policy) : policy(std::move(policy)) {}

  AutoplayPolicy policy;
  std::string language = "en";
  double stuckSeconds = 30;    // game seconds without a pressable control before it gives up
  double pressInterval = 0.4;  // game seconds between two presses, as a quick player
  // Game seconds the pressable controls must stay the same before it presses, so options that come
  // in one after another are all seen before one is chosen.
  double settleSeconds = 0.8;
  double maxFadeWaitSeconds = 4;  // how long it waits for hinted controls that are still fading in
  // True while real-time work is under way (network transfers): the virtual clock runs far ahead of
  // it, so those frames do not count towards being stuck.
  std::function<bool()> busy;
  // Writes a screenshot now; hold renders one now and writes it only when flushHeld is called.
  std::function<void(const std::string& name)> takeScreenshot;
  std::function<void(const std::string& name)> holdScreenshot;
  std::function<void()> flushHeld;

  // The hinted controls a player could press right now, in every loaded scene.
  static std::vector<AutoplayCandidate> Pressable();
  // How many hinted controls are shown but still faded out (below the opacity of a pressable one).
  static int FadingIn();

  const Outcome& Result() const { return outcome_; }
  bool Finished() const { return outcome_.finished; }
  const std::vector<std::string>& Stages() const { return stages_; }   // in the order first seen
  const std::vector<std::string>& Presses() const { return presses_; } // "stage/action/value"

 protected:
  void Update() override;

 private:
  void EnterStage(const std::string& stage);
  void Finish(bool succeeded, std::string reason);

  Outcome outcome_;
  std::string stage_ = "start";
  std::vector<std::string> stages_;
  std::set<std::string> shot_;
  std::vector<std::string> presses_;
  double lastProgress_ = -1;  // game time of the last press (or of the start)
  double nextPress_ = 0;
  std::vector<const AutoplayHint*> lastSeen_;  // the pressable controls of the last frame
  double seenSince_ = 0;                        // since when they are the same
  int interviews_ = 0;
};

}  // namespace Vantor
