// Timeline labels: named spans of a timeline that tell code where playback is. A label track reports
// its clips to the TimelineLabelObserver it is bound to: while a clip plays the observer's label is
// that clip's, and it raises OnEnter once when playback enters a clip and OnExit once when it leaves.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace Brindle::TimelineLabel {

// A named span of a timeline, in seconds.
struct TimelineLabel {
  std::string Name;
  double Start = 0;
  double End = 0;

  static const TimelineLabel Empty;  // name "", start 0, end 0
  bool IsEmpty() const { return *this == Empty; }
  friend bool operator==(const TimelineLabel& a, const TimelineLabel& b) {
    return a.Name == b.Name && a.Start == b.Start && a.End == b.End;
  }
};

inline const TimelineLabel TimelineLabel::Empty{};

// The object a label track is bound to: the label playing now, and enter and exit events by label name.
class TimelineLabelObserver : public Engine::Component {
 public:
  // Handlers per label name.
  class LabelEvent {
   public:
    using Handler = std::function<void(const TimelineLabel&)>;
    using HandlerId = uint64_t;
    // Adds a handler for labels of that name; the id removes it again.
    HandlerId AddListener(const std::string& name, Handler handler);
    void RemoveListener(const std::string& name, HandlerId id);
    void RemoveAllListeners();
    // Calls the handlers registered for label.Name, in the order they were added; none: nothing.
    void Invoke(const TimelineLabel& label) const;

   private:
    struct Entry {
      HandlerId id;
      std::shared_ptr<Handler> handler;
    };
    std::map<std::string, std::vector<Entry>> handlers_;
    HandlerId nextId_ = 0;
  };

  LabelEvent OnEnter;
  LabelEvent OnExit;

  const TimelineLabel& Label() const { return label_; }
  // Makes label current: nothing if it is the current one; else OnExit for the old one (unless empty),
  // then OnEnter for the new one (unless empty).
  void SetLabel(const TimelineLabel& label);

 private:
  TimelineLabel label_;
};

// A clip of a label track: the label it reports while it plays.
class TimelineLabelBehavior {
 public:
  explicit TimelineLabelBehavior(TimelineLabel label) : label_(std::move(label)) {}
  const TimelineLabel& Label() const { return label_; }
  // While the clip plays: hands the label to the observer and remembers it.
  void ProcessFrame(TimelineLabelObserver* observer);
  // When the clip stops playing: sets the remembered observer's label to empty.
  void OnClipStop();
  bool IsPlaying() const { return playing_; }

 private:
  TimelineLabel label_;
  Engine::Weak<TimelineLabelObserver> observer_;
  bool playing_ = false;
};

}  // namespace Brindle::TimelineLabel
