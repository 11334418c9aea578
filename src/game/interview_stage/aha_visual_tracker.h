// AhaVisualTracker: one interview moment's line on the findings notepad. A pencil shows where the
// player is working, a first mark appears when a question is asked and a completion mark when the
// moment's key finding is found; each step is an animator parameter change and a wait.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "game/interview/interview_rule_ports.h"

namespace Vantor {

class AhaVisualTracker : public Engine::Component {
 public:
  Engine::Weak<Engine::Animator> trackerAnimator;  // the one on the same object when not set
  ISoundEffects* soundEffects = nullptr;           // the audio manager when not set

  std::string keyFindingsCompletionInt = "Completion";  // 0 none, 1 first progress, 2 completed
  std::string pencilVisibleBool = "PencilVisible";
  std::string pencilPositionLayer = "PencilPosition";
  std::string pencilVisibleLayer = "PencilVisibility";
  std::string baseLayer = "Base Layer", pencilWriteLayer = "PencilWrite", iconLayer = "Icon";
  std::string paperScribbleSFXId = "paperScribble";

  Engine::Animator* TrackerAnimator() const { return trackerAnimator.Get(); }
  bool IsPencilVisible() const { return isPencilVisible; }

  Engine::Routine SetPencilVisibility_CR(bool isVisible);
  Engine::Routine SetFirstCompletion_CR();
  Engine::Routine SetFinalCompletion_CR();
  Engine::Routine PlayKeyfindingAhaMomentFound();  // the completion mark, then the pencil hides

 protected:
  void Awake() override;

 private:
  Engine::Routine SetCompletion_CR(int completion);
  ISoundEffects& Sounds() const;
  bool isPencilVisible = false;
};

// Waits the length of the animator's current state on a layer, then the length of its current clip
// there, each measured when its wait begins.
Engine::Routine WaitForStateThenClip(Engine::Weak<Engine::Animator> animator, std::string layer);

}  // namespace Vantor
