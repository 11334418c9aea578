// Label tracks seen as their labels: each clip's label is (clip name, clip start, clip end).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/timeline_asset.h"
#include "engine/anim/timeline_label.h"

namespace Brindle::TimelineLabel {

struct TimelineLabelTrack {
  // The labels of a label track, in time order (empty for a track of another type).
  static std::vector<TimelineLabel> Labels(const Engine::TimelineTrack& track);
  // The first label called name on the timeline's first label track; nullopt when there is none.
  static std::optional<TimelineLabel> Find(const Engine::TimelineAsset& asset, const std::string& name);
};

}  // namespace Brindle::TimelineLabel
