// VantorInterviewUI: the interview screen, the UI root "Interview". The interview rules queue one
// reply and some choices, then play a presentation (a timeline); the timeline's labels make the
// queued content appear: "SwapResponse" shows the reply and speaks it, "CharTalk" makes the
// character talk, "SwapOptions" fills the three choice slots and turns input on, "Option2Mute",
// "Option3Mute", "Option2" and "Option3" silence and skip the entrances of missing choices,
// "ResetBindings" and "ResetPositions" put the slots back for the next entrance.
//
// A click on a choice performs it once, turns choice input off until the next "SwapOptions" and
// binds the transition's selected-choice tracks to the clicked slot. Visited lines show dimmed and
// cannot be chosen. From its first second on, a presentation can be skipped to the point where the
// choices are shown, by a tap or a key (SkipPresentation).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/timeline.h"
#include "engine/anim/timeline_label.h"
#include "engine/audio/audio_source.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "game/interview/interview_rule_ports.h"
#include "text_audio/localized_text.h"
#include "text_audio/vo_widget.h"
#include "ui/ui_root.h"

namespace Vantor {

class Nameplate;

class VantorInterviewUI : public Tessary::UIRoot, public IVantorInterviewUI {
 public:
  enum class OptionType { Deposit = 0, Action = 1, Award = 2 };
  struct Option {
    OptionType Type = OptionType::Action;
    std::string Content;
    bool IsAvailable = true;
    std::function<void()> OnClick;
    std::string ContentHeader;
    const Halden::Data::Token* Token = nullptr;
  };

  static constexpr const char* kId = "Interview";
  static constexpr const char* kAwardLabelKey = "TESTDISPLAYNAME";  // the award button's text

  VantorInterviewUI() { m_id = kId; }

  // ---- scene wiring ----
  Engine::Weak<Brindle::TimelineLabel::TimelineLabelObserver> labelObserver;
  Engine::Weak<Engine::Text> response;
  Engine::Weak<Brindle::LocalizedText> localizedResponse;
  Engine::Weak<Tessary::VOWidget> NPCVO;
  Engine::Weak<Nameplate> openingBanner;
  Engine::Weak<Engine::Timeline> introTimeline, introTransitionTimeline, transitionTimeline, optionChangeTimeline;
  std::vector<Engine::Weak<Engine::AudioSource>> timelineAudioSources;  // 1 and 2: the second and third choice
  std::vector<Engine::Weak<Engine::Object>> optionContainers;           // the three choice slots
  Engine::Weak<Engine::Object> skipShield;  // over the screen while a presentation can be skipped
  double skipAfterSeconds = 1;

  // ---- what the interview rules call ----
  void Open() override { Tessary::UIRoot::Open(); }
  void SetResponse(const std::string& content) override { newResponse = content; }
  void AddAction(const std::string& content, bool isAvailable, std::function<void()> onClick) override;
  void AddDeposit(const std::string& content, std::function<void()> onClick, const Halden::Data::Token* token,
                  std::function<void()> onDeposit);
  void AddAward(const std::string& contentHeader, const Halden::Data::Token* token, std::function<void()> onClick) override;
  void SetBanner(const std::string& characterName, const std::string& occupation, const std::string& location) override;
  void PlayTimeline(Halden::TimelineType type) override;
  Engine::Event<>& OnCharTalk() override { return onCharTalk; }
  void SetVOSuffix(const std::string& suffix) override;
  void PlayNPCVO();
  void PlayNPCVO(const std::string& suffix);

  // ---- the presentation ----
  void HandleTimelineEvent(const Brindle::TimelineLabel::TimelineLabel& label);
  // Jumps the active timeline to its "OptionsOff" clip (nothing without a label track or that clip).
  void SkipOptionOff();
  void ToggleOptionRaycast(bool enable);  // choice input on or off
  // Binds the selected-choice tracks of timeline to selected and the two others to the other slots.
  void RebindChoices(Engine::Timeline* timeline, Engine::Object* selected);
  void SetTrackBinding(Engine::Timeline* timeline, const std::string& trackName, Engine::Object* value);
  // Skips the playing presentation to where its choices are shown; false before its first second,
  // or when nothing plays.
  bool SkipPresentation();

  // ---- state ----
  bool IsIntro() const { return isIntro; }
  int CurrentOptionCount() const { return currentOptionCount; }
  Engine::Timeline* ActiveTimeline() const { return activeTimeline.Get(); }
  bool OptionInputEnabled() const { return optionInput_; }
  bool OptionsShown() const { return swappedThisPresentation_; }  // the last presentation has shown its choices
  const std::vector<Option>& QueuedOptions() const { return newOptions; }
  const std::string& ShownResponse() const { return shownResponse_; }

 protected:
  void HandleInitialize() override;  // subscribes to the labels, the skip keys and the slots' buttons
  void Update() override;            // the skip shield follows the presentation
  void OnDestroy() override;

 private:
  void ShowResponse();
  void SwapOptions();
  void MuteSound(size_t index, bool mute);
  void ChoiceClicked(size_t slot);
  Engine::Object* Slot(size_t index) const;
  Engine::Object* FadeContainerOf(Engine::Object* slot) const;
  bool CanSkip() const;

  bool isIntro = false;
  std::string newResponse;
  std::vector<Option> newOptions;
  Engine::Weak<Engine::Timeline> activeTimeline;
  int currentOptionCount = 0;
  Engine::Event<> onCharTalk;
  std::string shownResponse_;
  bool optionInput_ = false;
  bool swappedThisPresentation_ = false;
  std::vector<Brindle::TimelineLabel::TimelineLabelObserver::LabelEvent::HandlerId> labelHandlers_;
  Engine::Subscription keyDown_;
};

}  // namespace Vantor
