#include "game/interview_stage/interview_screen.h"

#include "game/contracts/autoplay_hint.h"

#include <array>

#include "engine/ui/rich_text.h"
#include "engine/ui/self_voicing.h"
#include "engine/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "game/interview_stage/interview_buttons.h"
#include "game/interview_stage/nameplate.h"

namespace Vantor {

namespace {
using Brindle::TimelineLabel::TimelineLabel;

constexpr std::array<const char*, 9> kLabels{"Option2Mute", "Option3Mute", "Option2",       "Option3",       "CharTalk",
                                             "SwapResponse", "SwapOptions", "ResetBindings", "ResetPositions"};
// Labels a skip still acts on; "Option2" and "Option3" only shorten an entrance the skip jumps over.
bool ActsOnSkip(const std::string& name) { return name != "Option2" && name != "Option3" && name != "OptionsOff"; }
}  // namespace

void VantorInterviewUI::HandleInitialize() {
  if (auto* observer = labelObserver.Get())
    for (const char* name : kLabels)
      labelHandlers_.push_back(
          observer->OnEnter.AddListener(name, [this](const TimelineLabel& label) { HandleTimelineEvent(label); }));
  keyDown_ = Engine::EventSystem::Current().OnKeyDown.Scoped([this](Engine::Key, Engine::KeyMods) {
    if (IsOpen() && !optionInput_) SkipPresentation();
  });
  for (size_t i = 0; i < optionContainers.size(); ++i)
    if (Engine::Object* slot = Slot(i)) {
      for (auto* button : slot->GetComponentsInChildren<InterviewActionButton>(true))
        button->GetObject()->SetActive(false);
      for (auto* button : slot->GetComponentsInChildren<InterviewAcquisitionButton>(true))
        button->GetObject()->SetActive(false);
    }
  ToggleOptionRaycast(false);
}

void VantorInterviewUI::OnDestroy() {
  if (auto* observer = labelObserver.Get())
    for (size_t i = 0; i < labelHandlers_.size() && i < kLabels.size(); ++i)
      observer->OnEnter.RemoveListener(kLabels[i], labelHandlers_[i]);
  labelHandlers_.clear();
  keyDown_.Reset();
  Tessary::UIRoot::OnDestroy();
}

void VantorInterviewUI::Update() {
  if (auto* shield = skipShield.Get()) {
    bool wanted = CanSkip() && !optionInput_;
    if (shield->ActiveSelf() != wanted) shield->SetActive(wanted);
  }
}

// ---- the queue ----

void VantorInterviewUI::AddAction(const std::string& content, bool isAvailable, std::function<void()> onClick) {
  newOptions.push_back({OptionType::Action, content, isAvailable, std::move(onClick), {}, nullptr});
}

void VantorInterviewUI::AddDeposit(const std::string& content, std::function<void()> onClick,
                                   const Halden::Data::Token* token, std::function<void()>) {
  newOptions.push_back({OptionType::Deposit, content, true, std::move(onClick), {}, token});
}

void VantorInterviewUI::AddAward(const std::string& contentHeader, const Halden::Data::Token* token,
                                 std::function<void()> onClick) {
  newOptions.push_back({OptionType::Award, {}, true, std::move(onClick), contentHeader, token});
}

void VantorInterviewUI::SetBanner(const std::string& characterName, const std::string& occupation,
                                  const std::string& location) {
  if (auto* banner = openingBanner.Get()) banner->RefreshWithLocalizedLocation(characterName, occupation, location);
}

void VantorInterviewUI::SetVOSuffix(const std::string& suffix) {
  if (auto* vo = NPCVO.Get()) vo->SetKeySuffix(suffix);
}

void VantorInterviewUI::PlayNPCVO() {
  if (auto* vo = NPCVO.Get()) vo->Play(Tessary::Gender::Unassigned);
}

void VantorInterviewUI::PlayNPCVO(const std::string& suffix) {
  SetVOSuffix(suffix);
  PlayNPCVO();
}

// ---- the presentation ----

void VantorInterviewUI::PlayTimeline(Halden::TimelineType type) {
  // Every presentation stops, the option change too: one left playing would report its labels into
  // the next presentation (its "Option3" would skip the new one past its choices).
  for (auto* timeline : {introTimeline.Get(), introTransitionTimeline.Get(), transitionTimeline.Get(), optionChangeTimeline.Get()})
    if (timeline) timeline->Stop();
  switch (type) {
    case Halden::TimelineType::Intro:
      activeTimeline = introTimeline;
      isIntro = true;
      break;
    case Halden::TimelineType::Transition:
      activeTimeline = isIntro ? introTransitionTimeline : transitionTimeline;
      isIntro = false;
      break;
    case Halden::TimelineType::ChangeOptions:
      activeTimeline = optionChangeTimeline;
      break;
  }
  for (size_t i = 0; i < timelineAudioSources.size(); ++i) MuteSound(i, false);
  swappedThisPresentation_ = false;
  if (auto* timeline = activeTimeline.Get()) timeline->Play();
  else Engine::Log::Warning("The interview screen has no timeline for this presentation", this);
}

void VantorInterviewUI::HandleTimelineEvent(const TimelineLabel& label) {
  const std::string& name = label.Name;
  if (name == "SwapResponse") ShowResponse();
  else if (name == "CharTalk") onCharTalk.Raise();
  else if (name == "SwapOptions") SwapOptions();
  else if (name == "Option2Mute") { if (currentOptionCount == 1) MuteSound(1, true); }
  else if (name == "Option3Mute") { if (currentOptionCount <= 2) MuteSound(2, true); }
  else if (name == "Option2") { if (currentOptionCount == 1) SkipOptionOff(); }
  else if (name == "Option3") { if (currentOptionCount < 3) SkipOptionOff(); }
  else if (name == "ResetBindings") RebindChoices(transitionTimeline.Get(), Slot(0));
  else if (name == "ResetPositions") {
    for (size_t i = 0; i < optionContainers.size(); ++i)
      if (Engine::Object* slot = Slot(i))
        if (Engine::Object* move = slot->Find("MoveContainer")) move->Transform().anchoredPosition = {0, 0};
  }
}

void VantorInterviewUI::ShowResponse() {
  shownResponse_ = newResponse;
  if (newResponse.empty()) return;  // the opening presentation has no reply yet
  if (auto* localized = localizedResponse.Get()) localized->SetKey(Brindle::LocalizationKey(newResponse));
  else if (auto* text = response.Get()) text->SetText(newResponse);
  if (auto* banner = openingBanner.Get()) banner->GetObject()->SetActive(false);
  // With the screen reader on, the new line is spoken (interrupting what was being said).
  Engine::Text* shown = localizedResponse ? localizedResponse->GetTextComponent() : response.Get();
  if (shown) Engine::SelfVoicing::SpeakLine(Engine::ParseRichText(shown->GetText(), 20).PlainText());
  PlayNPCVO();
}

void VantorInterviewUI::SwapOptions() {
  ToggleOptionRaycast(true);
  swappedThisPresentation_ = true;
  if (newOptions.size() > optionContainers.size())
    Engine::Log::Warning("The interview screen shows " + std::to_string(optionContainers.size()) + " choices; " +
                             std::to_string(newOptions.size() - optionContainers.size()) + " more are dropped",
                         this);
  for (size_t i = 0; i < optionContainers.size(); ++i) {
    Engine::Object* slot = Slot(i);
    if (!slot) continue;
    slot->SetActive(true);  // a slot the last transition left hidden comes back
    auto* choice = slot->GetComponentInChildren<InterviewActionButton>(true);
    auto* award = slot->GetComponentInChildren<InterviewAcquisitionButton>(true);
    if (choice) choice->GetObject()->SetActive(false);
    if (award) award->GetObject()->SetActive(false);
    if (i >= newOptions.size()) continue;
    Option& option = newOptions[i];
    if (option.Type == OptionType::Action && choice) {
      choice->GetObject()->SetActive(true);
      auto onClick = std::move(option.OnClick);
      choice->SetContent(option.Content, option.IsAvailable, [this, i, onClick] {
        if (onClick) onClick();
        ChoiceClicked(i);
      });
      if (auto* hint = choice->GetComponent<AutoplayHint>()) hint->value = option.Content;  // the line it stands for
    } else if (option.Type == OptionType::Award && award) {
      award->GetObject()->SetActive(true);
      award->SetContent(option.ContentHeader, kAwardLabelKey, std::move(option.OnClick));
    }
  }
  currentOptionCount = static_cast<int>(newOptions.size());
  newOptions.clear();
}

void VantorInterviewUI::ChoiceClicked(size_t slot) {
  ToggleOptionRaycast(false);
  RebindChoices(transitionTimeline.Get(), Slot(slot));
}

void VantorInterviewUI::MuteSound(size_t index, bool mute) {
  if (index < timelineAudioSources.size())
    if (auto* source = timelineAudioSources[index].Get()) source->mute = mute;
}

void VantorInterviewUI::SkipOptionOff() {
  Engine::Timeline* timeline = ActiveTimeline();
  const Engine::TimelineAsset* asset = timeline ? timeline->Asset() : nullptr;
  const Engine::TimelineTrack* labels = asset ? asset->FirstLabelTrack() : nullptr;
  if (!labels) return;
  for (const auto& clip : labels->clips)
    if (clip.name == "OptionsOff") {
      timeline->SetTime(clip.start);
      return;
    }
}

void VantorInterviewUI::ToggleOptionRaycast(bool enable) {
  optionInput_ = enable;
  if (auto* shield = skipShield.Get(); shield && enable) shield->SetActive(false);  // the choices take the taps now
  for (auto* group : GetObject()->GetComponentsInChildren<Engine::CanvasGroup>(true)) {
    group->interactable = enable;
    group->blocksRaycasts = enable;
  }
}

Engine::Object* VantorInterviewUI::Slot(size_t index) const {
  return index < optionContainers.size() ? optionContainers[index].Get() : nullptr;
}

Engine::Object* VantorInterviewUI::FadeContainerOf(Engine::Object* slot) const {
  return slot ? slot->Find("MoveContainer/FadeContainer") : nullptr;
}

void VantorInterviewUI::RebindChoices(Engine::Timeline* timeline, Engine::Object* selected) {
  if (!timeline || !selected) return;
  SetTrackBinding(timeline, "SelectedChoiceActivation", selected);
  SetTrackBinding(timeline, "SelectedChoiceAnim", FadeContainerOf(selected));
  const char* others[] = {"Choice2Anim", "Choice3Anim"};
  size_t next = 0;
  for (size_t i = 0; i < optionContainers.size() && next < 2; ++i) {
    Engine::Object* slot = Slot(i);
    if (!slot || slot == selected) continue;
    SetTrackBinding(timeline, others[next++], FadeContainerOf(slot));
  }
}

void VantorInterviewUI::SetTrackBinding(Engine::Timeline* timeline, const std::string& trackName, Engine::Object* value) {
  if (timeline && value) timeline->SetTrackBinding(trackName, value);
}

bool VantorInterviewUI::CanSkip() const {
  Engine::Timeline* timeline = ActiveTimeline();
  if (!timeline || !timeline->IsPlaying() || timeline->Time() < skipAfterSeconds) return false;
  const Engine::TimelineTrack* labels = timeline->Asset() ? timeline->Asset()->FirstLabelTrack() : nullptr;
  if (labels)
    for (const auto& clip : labels->clips)
      if (clip.name == "OptionsOff") return timeline->Time() < clip.start;
  return true;
}

bool VantorInterviewUI::SkipPresentation() {
  if (!CanSkip()) return false;
  Engine::Timeline* timeline = ActiveTimeline();
  double now = timeline->Time(), target = timeline->Duration();
  const Engine::TimelineTrack* labels = timeline->Asset()->FirstLabelTrack();
  std::vector<TimelineLabel> ahead;
  if (labels) {
    for (const auto& clip : labels->clips)
      if (clip.name == "OptionsOff") target = std::min(target, clip.start);
    for (const auto& clip : labels->clips)
      if (clip.start > now && clip.start < target && ActsOnSkip(clip.name)) ahead.push_back({clip.name, clip.start, clip.end});
  }
  for (const auto& label : ahead) HandleTimelineEvent(label);
  timeline->SetTime(target);
  timeline->Evaluate();
  return true;
}

}  // namespace Vantor
