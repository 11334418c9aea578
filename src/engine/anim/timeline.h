// Timeline: plays a TimelineAsset on an object. Label tracks report to a TimelineLabelObserver,
// activation tracks keep their object active exactly while one of their clips plays, property tracks
// move their object (holding a clip's last value after it ends), sound tracks play their clips on an
// AudioSource (setting the clip and its volume there, and stopping it when the clip ends; an unbound
// sound track plays on a source of the timeline's own object). Time is game time (scaled); every clip
// is reported once even when a frame steps over it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_label.h"
#include "engine/event.h"
#include "engine/object.h"

namespace Engine {

class AudioSource;

class Timeline : public Component {
 public:
  Timeline() = default;
  explicit Timeline(std::shared_ptr<const TimelineAsset> asset) { SetAsset(std::move(asset)); }
  explicit Timeline(const std::filesystem::path& file) { SetAsset(file); }

  void SetAsset(std::shared_ptr<const TimelineAsset> asset);  // stops what plays
  bool SetAsset(const std::filesystem::path& file);           // false if the file failed (logged)
  const TimelineAsset* Asset() const { return asset_.get(); }

  void Play();    // starts (or resumes) from the current time; nothing while it plays; the first frame is evaluated on the next update
  void Stop();    // stops every clip, goes back to time 0 and raises Stopped (when it was playing or paused)
  void Pause();   // keeps the time and the clips' effects
  bool IsPlaying() const { return playing_; }
  double Time() const { return time_; }
  // Moves to a time; clips between the old and the new time are not reported.
  void SetTime(double seconds);
  double Duration() const { return asset_ ? asset_->duration : 0; }
  // Applies the current time at once (as a frame of playback does, without advancing).
  void Evaluate();

  // Binds a track by name to an object (a label track uses its TimelineLabelObserver, a sound track its
  // AudioSource), or to the object of a component. False when the timeline has no such track.
  bool SetTrackBinding(const std::string& trackName, Object* target);
  bool SetTrackBinding(const std::string& trackName, Component* target);
  Object* GetTrackBinding(const std::string& trackName) const;  // the bound or default object; null if none

  Event<Timeline*> Played;   // raised by Play when it starts or resumes
  Event<Timeline*> Stopped;  // raised when it stops: by Stop, or at the end without wrapping

 protected:
  void Update() override;
  void OnDisable() override;  // a timeline whose object goes inactive stops

 private:
  struct ClipRun {
    bool active = false;
    std::unique_ptr<Brindle::TimelineLabel::TimelineLabelBehavior> label;
  };
  void EvaluateRange(double from, double to, bool stepped);
  void StartClip(size_t track, size_t clip);
  void FrameClip(size_t track, size_t clip);
  void StopClip(size_t track, size_t clip);
  void StopAllClips();
  void ApplyTrackAt(size_t track, double time);
  Object* Bound(size_t track) const;
  std::shared_ptr<const TimelineAsset> asset_;
  std::vector<std::vector<ClipRun>> runs_;      // per track, per clip
  std::map<std::string, Weak<Object>> bindings_;
  double time_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool fresh_ = false;  // Play was called and the first frame is not evaluated yet
  uint64_t epoch_ = 0;  // changes on Stop, SetTime and SetAsset, so a pass a handler interrupted goes no further
};

}  // namespace Engine
