// TransitionFaderManager: the full-screen input blocker and the screen fader of the core scene.
//
// The blocker counts its holders: it is shown while at least one InputBlockerHold (or an explicit
// SetInputBlockerActive(true)) is alive, so two overlapping transitions cannot switch input back on
// while one of them still runs.
#pragma once

#include <string>

#include "engine/object.h"

namespace Engine {
class Animator;
}

namespace Vantor {

class TransitionFaderManager : public Engine::Component {
 public:
  Engine::Weak<Engine::Animator> animatorPrimary;  // the fader's animation
  Engine::Weak<Engine::Object> inputBlocker;       // a full-screen object that swallows input while active
  std::string activeBool = "Active";               // the fader's bool parameter

  // true: one more holder; false: releases the holder an earlier true took (never below zero).
  void SetInputBlockerActive(bool active);
  void SetFader(bool active);  // the fader's bool parameter
  int InputBlockerHolders() const { return holders_; }
  bool IsInputBlocked() const { return holders_ > 0; }

 private:
  void Apply();
  int holders_ = 0;
};

// Keeps the input blocker up for as long as it lives (also when the routine holding it is stopped).
class InputBlockerHold {
 public:
  explicit InputBlockerHold(Engine::Weak<TransitionFaderManager> fader);
  ~InputBlockerHold();
  InputBlockerHold(const InputBlockerHold&) = delete;
  InputBlockerHold& operator=(const InputBlockerHold&) = delete;

 private:
  Engine::Weak<TransitionFaderManager> fader_;
};

}  // namespace Vantor
