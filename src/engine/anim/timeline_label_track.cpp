/*
 * Builds labels from a track's clips on each call, as copies that do not depend on the asset's
 * lifetime.
 */
#include "engine/anim/timeline_label_track.h"

namespace Brindle::TimelineLabel {

std::vector<TimelineLabel> TimelineLabelTrack::Labels(const Engine::TimelineTrack& track) {
  std::vector<TimelineLabel> labels;
  if (track.type != Engine::TimelineTrackType::Label) return labels;
  // Keeps the order of the clips, which TimelineAsset::FromJson has sorted by start.
  for (auto& clip : track.clips) labels.push_back({clip.name, clip.start, clip.end});
  return labels;
}

std::optional<TimelineLabel> TimelineLabelTrack::Find(const Engine::TimelineAsset& asset, const std::string& name) {
  // Later label tracks are not searched, even when the first one lacks the name.
  const Engine::TimelineTrack* track = asset.FirstLabelTrack();
  if (!track) return std::nullopt;
  for (auto& clip : track->clips)
    if (clip.name == name) return TimelineLabel{clip.name, clip.start, clip.end};
  return std::nullopt;
}

}  // namespace Brindle::TimelineLabel
