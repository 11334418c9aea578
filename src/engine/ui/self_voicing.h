// SelfVoicing: with the speech setting on, says the control that takes keyboard focus (its name,
// role and state, in the current language) and each dialogue line a screen hands it. When a scene is
// unloaded it withdraws the lines said so far.
#pragma once

#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/object.h"

namespace Engine {

// Put one on a manager object of the running scenes; it listens while enabled.
class SelfVoicing : public Component {
 public:
  // Says a new dialogue line (interrupting whatever was being said), when speech is on.
  static void SpeakLine(std::string_view text);
  // Every line handed to SpeakLine, whether speech is on or not (the web page's live region shows them).
  static Event<const std::string&>& OnLine();
  // The lines said so far belong to a screen that is gone (a scene was unloaded): a live region that
  // keeps them empties itself, so later screens do not read them again.
  static Event<>& OnLinesWithdrawn();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;  // notices the end of an utterance
};

}  // namespace Engine
