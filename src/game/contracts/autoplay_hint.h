// AutoplayHint: what the autoplay run needs to know about a control it may press.
//
// THE RULE: every control a player must press to get through a play-through (buttons, toggles,
// option slots, dialog answers) carries an AutoplayHint on the same object as its Selectable. The
// autoplay run presses only controls that are active, interactable and hit by a pointer at their
// centre (nothing covers them, not even the input blocker), and only through the event system,
// exactly as a player would. Controls without a hint are never pressed by it.
//
//   auto* hint = button->GetObject()->AddComponent<AutoplayHint>();
//   hint->stage = AutoplayStage::Briefing;   // the stage the control belongs to (names its screenshot)
//   hint->action = AutoplayAction::Proceed;  // what pressing it does
//   hint->value = suggestion.Id;             // optional: which record it stands for
//
// When several hinted controls are pressable the run picks by action (see autoplay_policy.h): in
// "best" mode it takes the option, finding or suggestion worth most by `value`; in "random" mode it
// picks among equals with the seed. A control that the run should press only after everything else
// on its stage (a "done" button beside optional ones) sets `last = true`.
#pragma once

#include <string>

#include "engine/object.h"

namespace Vantor {

// Stage names: the screenshot of a stage is named "<stage>_<language>.png".
namespace AutoplayStage {
inline constexpr const char* Title = "title";
inline constexpr const char* Dialog = "dialog";            // a login or connection dialog
inline constexpr const char* President = "president";
inline constexpr const char* Challenge = "challenge";
inline constexpr const char* Introduction = "introduction";  // the challenge's report page
inline constexpr const char* Briefing = "briefing";
inline constexpr const char* ContactList = "contacts";
inline constexpr const char* Interview = "interview";
inline constexpr const char* Award = "award";              // the finding pop-up
inline constexpr const char* Suggestions = "suggestions";
inline constexpr const char* Submission = "submission";    // highlighting the finding in the room
inline constexpr const char* Conclusion = "conclusion";
inline constexpr const char* Comparison = "comparison";
inline constexpr const char* Results = "results";
inline constexpr const char* Certificate = "certificate";
}  // namespace AutoplayStage

// What pressing a control does.
namespace AutoplayAction {
inline constexpr const char* Proceed = "proceed";   // next page, next line, continue
inline constexpr const char* Select = "select";     // chooses a record (`value` = its Id): president, challenge, contact, suggestion, finding
inline constexpr const char* Confirm = "confirm";   // confirms the selection made
inline constexpr const char* Option = "option";     // an interview line (`value` = the line's content key)
inline constexpr const char* Award = "award";       // collects a finding
inline constexpr const char* NewGame = "newgame";
inline constexpr const char* Continue = "continue";
inline constexpr const char* Accept = "accept";     // a dialog's way forward (continue, skip login, keep going)
inline constexpr const char* Close = "close";       // closes a pop-up or page
inline constexpr const char* Finish = "finish";     // the end of the play-through (the certificate is shown)
}  // namespace AutoplayAction

class AutoplayHint : public Engine::Component {
 public:
  AutoplayHint() = default;
  AutoplayHint(std::string stageName, std::string actionName, std::string valueText = {})
      : stage(std::move(stageName)), action(std::move(actionName)), value(std::move(valueText)) {}

  std::string stage;   // an AutoplayStage name
  std::string action;  // an AutoplayAction name
  std::string value;   // the record or line it stands for, when it stands for one
  bool last = false;   // press only when nothing else on the stage can be pressed
};

}  // namespace Vantor
