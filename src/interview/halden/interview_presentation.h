// What the interview runtime asks of the interview screen, the character view and the nameplate.
// The screens implement these; tests and the terminal player use their own.
#pragma once

#include <functional>
#include <string>

#include "engine/event.h"
#include "interview/halden/interview_graph.h"

namespace Halden {

// The three presentations of the interview screen.
enum class TimelineType { Intro = 0, Transition = 1, ChangeOptions = 2 };

// The interview screen: callers queue one reply and some choices, then play a presentation that shows them.
class IInterviewScreen {
 public:
  virtual ~IInterviewScreen() = default;
  virtual void Open() = 0;                                  // shows the screen
  virtual void SetResponse(const std::string& content) = 0;  // queues the reply text (a key)
  // Queues a choice button showing content; onClick runs when it is chosen (only when available).
  virtual void AddAction(const std::string& content, bool isAvailable, std::function<void()> onClick) = 0;
  // Queues an award button (a finding to collect) that runs onClick when pressed.
  virtual void AddAward(const std::string& contentHeader, const Data::Token* token, std::function<void()> onClick) = 0;
  // Fills the opening banner: the name as text, occupation and location as keys.
  virtual void SetBanner(const std::string& characterName, const std::string& occupation,
                         const std::string& location) = 0;
  virtual void PlayTimeline(TimelineType type) = 0;  // shows what was queued
  virtual Engine::Event<>& OnCharTalk() = 0;         // raised when the character starts speaking
};

// The instantiated character view.
class ICharacterView {
 public:
  virtual ~ICharacterView() = default;
  virtual void SetExpression(Expression expression) = 0;
  virtual void PlayTalk() = 0;
};

// The character's nameplate.
class INameplate {
 public:
  virtual ~INameplate() = default;
  // Name as text, occupation as a key (when not empty), location as plain text.
  virtual void Refresh(const std::string& characterName, const std::string& occupation,
                       const std::string& location) = 0;
  // Name as text, occupation and location as keys.
  virtual void RefreshWithLocalizedLocation(const std::string& characterName, const std::string& occupationKey,
                                            const std::string& locationKey) = 0;
  virtual void SetVisible(bool visible) = 0;  // the "on" / "off" animation of a tap on the character
};

}  // namespace Halden
