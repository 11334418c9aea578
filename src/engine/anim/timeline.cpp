/*
 * Plays an asset by moving a clock once per update and comparing each clip's span with the new
 * time. Update chooses the range, EvaluateRange stops, starts and frames clips and then applies
 * the state of each track. runs_ mirrors the asset's tracks and clips by index, so the two must be
 * replaced together. Label and Stopped handlers may call back into Stop, SetTime or SetAsset;
 * these change epoch_, and a pass that sees a different value than it began with goes no further.
 */
#include "engine/anim/timeline.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/time.h"

namespace Engine {

using Brindle::TimelineLabel::TimelineLabel;
using Brindle::TimelineLabel::TimelineLabelBehavior;
using Brindle::TimelineLabel::TimelineLabelObserver;

void Timeline::SetAsset(std::shared_ptr<const TimelineAsset> asset) {
  // Must come before asset_ and runs_ change, because StopClip looks up the old clips in both. A
  // paused timeline counts too, as its clips are still active.
  if (playing_ || paused_) Stop();
  ++epoch_;
  asset_ = std::move(asset);
  runs_.clear();
  time_ = 0;
  if (!asset_) return;
  runs_.resize(asset_->tracks.size());
  for (size_t t = 0; t < asset_->tracks.size(); ++t) {
    auto& track = asset_->tracks[t];
    runs_[t].resize(track.clips.size());
    // FrameClip and StopClip use the label of a label track without a null check, so each of its
    // clips needs one here.
    if (track.type == TimelineTrackType::Label)
      for (size_t c = 0; c < track.clips.size(); ++c)
        runs_[t][c].label = std::make_unique<TimelineLabelBehavior>(
            TimelineLabel{track.clips[c].name, track.clips[c].start, track.clips[c].end});
  }
}

bool Timeline::SetAsset(const std::filesystem::path& file) {
  // A failed load passes null on, so the old asset is stopped and dropped rather than kept.
  auto asset = TimelineAsset::Load(file);
  SetAsset(asset);
  return asset != nullptr;
}

bool Timeline::SetTrackBinding(const std::string& trackName, Object* target) {
  if (!asset_ || !asset_->FindTrack(trackName)) return false;
  // Bindings are kept by name and outlive the asset: a later asset with a track of the same name
  // uses them again.
  bindings_[trackName] = target;
  return true;
}

bool Timeline::SetTrackBinding(const std::string& trackName, Component* target) {
  return SetTrackBinding(trackName, target ? target->GetObject() : static_cast<Object*>(nullptr));
}

Object* Timeline::GetTrackBinding(const std::string& trackName) const {
  if (!asset_) return nullptr;
  for (size_t t = 0; t < asset_->tracks.size(); ++t)
    if (asset_->tracks[t].name == trackName) return Bound(t);
  return nullptr;
}

Object* Timeline::Bound(size_t track) const {
  auto& data = asset_->tracks[track];
  // An entry wins over the track's default path even when it yields null, so binding null turns
  // the default off.
  if (auto it = bindings_.find(data.name); it != bindings_.end()) return it->second.Get();
  if (!GetObject()) return nullptr;
  return data.target.empty() ? nullptr : GetObject()->Find(data.target);
}

void Timeline::Play() {
  if (playing_ || !asset_) return;
  playing_ = true;
  paused_ = false;
  // A resumed timeline also gets this frame. It is needed at time 0: a stepped range only picks up
  // inactive clips that begin after its start or still run at its end, so a short clip starting at
  // 0 could be missed.
  fresh_ = true;
  Played.Raise(this);
}

void Timeline::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void Timeline::Stop() {
  // Changed before any handler runs, so an EvaluateRange further up the stack ends when control
  // returns to it.
  ++epoch_;
  bool wasRunning = playing_ || paused_;
  StopAllClips();
  playing_ = paused_ = fresh_ = false;
  time_ = 0;
  // Raised last, so a handler sees time 0 and a stopped timeline, and may call Play again.
  if (wasRunning) Stopped.Raise(this);
}

void Timeline::OnDisable() { Stop(); }

void Timeline::SetTime(double seconds) {
  // Clips left behind by the jump are not stopped here but by the next evaluated frame. Negative
  // times become 0; there is no upper limit.
  ++epoch_;
  time_ = std::max(0.0, seconds);
  fresh_ = true;  // the next frame starts from here, without reporting what lies between
}

void Timeline::Evaluate() {
  // With both ends equal and stepped false, only clips that contain the current time are started.
  // This works on a stopped timeline as well.
  if (asset_) EvaluateRange(time_, time_, false);
}

void Timeline::Update() {
  if (!playing_ || !asset_) return;
  if (fresh_) {
    fresh_ = false;
    EvaluateRange(time_, time_, false);
    return;
  }
  double from = time_;
  double to = time_ + Time::deltaTime;
  double duration = asset_->duration;
  if (to < duration) {
    // Set before the pass, so handlers read the new time and a SetTime made by one of them is not
    // overwritten.
    time_ = to;
    EvaluateRange(from, to, true);
    return;
  }
  switch (asset_->wrapMode) {
    case TimelineWrapMode::Hold:
      // playing_ stays true, so later updates evaluate the end again until something stops or
      // pauses the timeline.
      time_ = duration;
      EvaluateRange(from, duration, true);
      break;
    case TimelineWrapMode::Loop: {
      uint64_t epoch = epoch_;
      EvaluateRange(from, duration, true);
      if (epoch_ != epoch) return;  // a handler stopped or moved it
      // A clip that reaches past the duration is still active here; stopping it lets it start
      // afresh on the next lap.
      StopAllClips();
      // With duration 3, a step to 3.05 continues at 0.05. The test avoids fmod by zero, which
      // gives NaN.
      time_ = duration > 0 ? std::fmod(to, duration) : 0;
      EvaluateRange(0, time_, false);
      break;
    }
    case TimelineWrapMode::None: {
      uint64_t epoch = epoch_;
      EvaluateRange(from, duration, true);
      if (epoch_ == epoch) Stop();  // unless a handler already stopped or moved it
      break;
    }
  }
}

void Timeline::EvaluateRange(double from, double to, bool stepped) {
  auto asset = asset_;  // a handler may replace the asset; keep this one alive until the pass ends
  uint64_t epoch = epoch_;
  // Clips that are over first, so a label that follows another directly reports exit, then enter.
  for (size_t t = 0; t < asset->tracks.size() && epoch_ == epoch; ++t) {
    auto& clips = asset->tracks[t].clips;
    for (size_t c = 0; c < clips.size() && epoch_ == epoch; ++c) {
      // The end is exclusive: a clip from 0.5 to 0.6 is on at 0.5 and off at 0.6, so clips that
      // touch are never on together.
      bool now = clips[c].start <= to && to < clips[c].end;
      if (runs_[t][c].active && !now) StopClip(t, c);
    }
  }
  for (size_t t = 0; t < asset->tracks.size() && epoch_ == epoch; ++t) {
    auto& clips = asset->tracks[t].clips;
    for (size_t c = 0; c < clips.size() && epoch_ == epoch; ++c) {
      bool now = clips[c].start <= to && to < clips[c].end;
      // A step from 0.48 to 0.62 jumps over a clip from 0.5 to 0.6, which then gets start, one
      // frame and stop within this pass. A clip of zero length is never "now" and is reported only
      // this way.
      bool steppedOver = stepped && !runs_[t][c].active && from < clips[c].start && clips[c].end <= to;
      if (now) {
        if (!runs_[t][c].active) StartClip(t, c);
        if (epoch_ == epoch) FrameClip(t, c);
      } else if (steppedOver) {
        StartClip(t, c);
        if (epoch_ == epoch) FrameClip(t, c);
        if (epoch_ == epoch) StopClip(t, c);
      }
    }
    // Comes after the track's handlers; if one of them moved or stopped the timeline, "to" is out
    // of date and must not be applied.
    if (epoch_ == epoch) ApplyTrackAt(t, to);
  }
}

void Timeline::StartClip(size_t track, size_t clip) {
  runs_[track][clip].active = true;
  auto& data = asset_->tracks[track];
  if (data.type == TimelineTrackType::Sound) {
    auto& c = data.clips[clip];
    Object* target = Bound(track);
    AudioSource* source = target ? target->GetComponent<AudioSource>() : nullptr;
    // A bound object without an AudioSource stays silent; the fallback is only for a track with no
    // object at all.
    if (!source && !target && GetObject()) {  // an unbound sound track plays on the timeline's own object
      source = GetObject()->GetComponent<AudioSource>();
      if (!source) source = GetObject()->AddComponent<AudioSource>();
    }
    if (source && c.audio) {
      source->SetClip(c.audio);
      source->volume = c.volume;
      source->Play();
    }
  }
}

void Timeline::FrameClip(size_t track, size_t clip) {
  auto& data = asset_->tracks[track];
  if (data.type != TimelineTrackType::Label) return;
  Object* target = Bound(track);
  runs_[track][clip].label->ProcessFrame(target ? target->GetComponent<TimelineLabelObserver>() : nullptr);
}

void Timeline::StopClip(size_t track, size_t clip) {
  auto& run = runs_[track][clip];
  if (!run.active) return;
  // Cleared before OnClipStop, whose exit handlers may call Stop and so reach this clip again; the
  // check above then returns at once.
  run.active = false;
  auto& data = asset_->tracks[track];
  if (data.type == TimelineTrackType::Label) run.label->OnClipStop();
  if (data.type == TimelineTrackType::Sound) {
    Object* target = Bound(track);
    if (!target) target = GetObject();
    auto* source = target ? target->GetComponent<AudioSource>() : nullptr;
    // Another sound clip may have taken over the source since, and it must keep playing.
    if (source && source->Clip() == data.clips[clip].audio) source->Stop();
  }
}

void Timeline::StopAllClips() {
  if (!asset_) return;
  // Holding the old asset keeps its address from being reused, so the comparison in the loops
  // reliably notices a handler that replaced it.
  auto asset = asset_;
  for (size_t t = 0; t < runs_.size() && asset_ == asset; ++t)
    for (size_t c = 0; c < runs_[t].size() && asset_ == asset; ++c) StopClip(t, c);
}

void Timeline::ApplyTrackAt(size_t track, double time) {
  auto& data = asset_->tracks[track];
  if (data.type != TimelineTrackType::Activation && data.type != TimelineTrackType::Property) return;
  Object* target = Bound(track);
  if (!target) return;
  if (data.type == TimelineTrackType::Activation) {
    bool any = false;
    for (auto& c : data.clips) any |= c.start <= time && time < c.end;
    // A track without clips leaves the object's active flag alone.
    if (!data.clips.empty()) target->SetActive(any);
    return;
  }
  const TimelineClip* last = nullptr;  // the latest clip that has begun
  // Relies on clips being sorted by start; of clips with equal starts the later one in the list
  // wins. Before the first clip nothing is applied.
  for (auto& c : data.clips)
    if (c.start <= time) last = &c;
  if (!last) return;
  // A clip from 1 to 1.5 seen at time 4 gives 0.5, so its curves hold the values they had at its
  // end.
  double local = std::min(time, last->end) - last->start;
  for (auto& curve : last->curves) curve.Apply(*target, local);
}

}  // namespace Engine
