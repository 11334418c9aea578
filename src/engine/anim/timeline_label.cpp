/*
 * Carries label changes from playback to listeners. A behavior offers its label to the observer
 * every frame, and the observer raises events only when the label differs from the current one, so
 * repeated frames are silent.
 */
#include "engine/anim/timeline_label.h"

namespace Brindle::TimelineLabel {

TimelineLabelObserver::LabelEvent::HandlerId TimelineLabelObserver::LabelEvent::AddListener(const std::string& name, Handler handler) {
  // Ids start at 1 and are not reused, even across names or after removal.
  HandlerId id = ++nextId_;
  handlers_[name].push_back({id, std::make_shared<Handler>(std::move(handler))});
  return id;
}

void TimelineLabelObserver::LabelEvent::RemoveListener(const std::string& name, HandlerId id) {
  auto it = handlers_.find(name);
  if (it == handlers_.end()) return;
  std::erase_if(it->second, [id](const Entry& e) { return e.id == id; });
}

void TimelineLabelObserver::LabelEvent::RemoveAllListeners() { handlers_.clear(); }

void TimelineLabelObserver::LabelEvent::Invoke(const TimelineLabel& label) const {
  auto it = handlers_.find(label.Name);
  if (it == handlers_.end()) return;
  auto snapshot = it->second;  // handlers may add or remove listeners while they run
  // The snapshot shares ownership of the handlers, so one removed during this round still exists
  // and is still called.
  for (auto& e : snapshot) (*e.handler)(label);
}

void TimelineLabelObserver::SetLabel(const TimelineLabel& label) {
  if (label == label_) return;
  // Handlers get a copy, since a nested SetLabel would change label_ under them. Label() still
  // returns the old label during exit.
  if (!label_.IsEmpty()) OnExit.Invoke(TimelineLabel(label_));
  label_ = label;
  if (!label_.IsEmpty()) OnEnter.Invoke(TimelineLabel(label_));
}

void TimelineLabelBehavior::ProcessFrame(TimelineLabelObserver* observer) {
  playing_ = true;
  observer_ = observer;
  if (observer) observer->SetLabel(label_);
}

void TimelineLabelBehavior::OnClipStop() {
  playing_ = false;
  // The observer is held weakly because its object may go away while the clip plays.
  if (auto* observer = observer_.Get()) observer->SetLabel(TimelineLabel::Empty);
  observer_.Reset();
}

}  // namespace Brindle::TimelineLabel
