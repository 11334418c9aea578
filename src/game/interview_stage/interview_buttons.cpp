#include "game/interview_stage/interview_buttons.h"

#include <utility>

namespace Vantor {

// ---- InterviewActionButton ----

void InterviewActionButton::Awake() {
  if (!button) button = GetComponent<Engine::Button>();
}

void InterviewActionButton::OnDestroy() {
  if (auto* b = button.Get()) b->onClick.UnsubscribeOwner(this);
}

Engine::Button* InterviewActionButton::TheButton() {
  if (!button) button = GetComponent<Engine::Button>();
  return button.Get();
}

void InterviewActionButton::Rewire(std::function<void()> onClick, bool isAvailable) {
  clickCallback = std::move(onClick);
  if (Engine::Button* b = TheButton()) {
    b->onClick.Clear();
    b->onClick.Subscribe([this] { HandleClick(); }, this);
    b->interactable = isAvailable;
  }
}

void InterviewActionButton::SetContent(const std::string& text, bool isAvailable, std::function<void()> onClick) {
  Rewire(std::move(onClick), isAvailable);
  if (auto* t = content.Get()) t->SetText(text);
}

void InterviewActionButton::HandleClick() {
  if (Engine::Button* b = TheButton()) b->onClick.Clear();
  // Taken out first: the callback may queue new content into this very button.
  if (auto callback = std::exchange(clickCallback, nullptr)) callback();
}

bool InterviewActionButton::IsAvailable() const {
  auto* b = button.Get();
  return b && b->interactable;
}

// ---- VantorInterviewActionButton ----

void VantorInterviewActionButton::SetContent(const std::string& contentKey, bool isAvailable,
                                             std::function<void()> onClick) {
  Rewire(std::move(onClick), isAvailable);
  if (auto* localized = localizedText.Get()) localized->SetKey(Brindle::LocalizationKey(contentKey));
  if (auto* image = background.Get()) image->color = isAvailable ? defaultBackgroundColor : dimmedBackgroundColor;
  if (auto* t = text.Get()) t->color = isAvailable ? defaultTextColor : dimmedTextColor;
  if (auto* mark = visitedMark.Get()) mark->SetActive(!isAvailable);
}

// ---- InterviewAcquisitionButton ----

void InterviewAcquisitionButton::Awake() {
  if (!button) button = GetComponent<Engine::Button>();
  if (auto* b = button.Get()) click_ = b->onClick.Scoped([this] { HandleClick(); });
}

void InterviewAcquisitionButton::OnDestroy() { click_.Reset(); }

void InterviewAcquisitionButton::SetContent(const std::string& headerText, const std::string& text,
                                            std::function<void()> callback) {
  onClick = std::move(callback);
  if (auto* h = header.Get()) h->SetText(headerText);
  if (auto* c = content.Get()) c->SetText(text);
}

void InterviewAcquisitionButton::HandleClick() {
  // Acts once: a finding is collected a single time, however often the button is pressed.
  if (auto callback = std::exchange(onClick, nullptr)) callback();
}

// ---- VantorInterviewAcquisitionButton ----

void VantorInterviewAcquisitionButton::SetContent(const std::string&, const std::string& contentKey,
                                                  std::function<void()> callback) {
  onClick = std::move(callback);
  if (auto* localized = localizedText.Get()) localized->SetKey(Brindle::LocalizationKey(contentKey));
}

}  // namespace Vantor
