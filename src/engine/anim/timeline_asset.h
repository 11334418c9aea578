// TimelineAsset: a sequence of tracks of clips, read from a JSON file under assets/timelines/.
//
// {
//   "duration": 3.0, "wrapMode": "None" | "Hold" | "Loop",
//   "tracks": [
//     {"name": "Labels", "type": "label", "clips": [{"name": "SwapResponse", "start": 0.5, "end": 0.6}]},
//     {"name": "PanelActivation", "type": "activation", "target": "Panel", "clips": [{"start": 0, "end": 1}]},
//     {"name": "PanelAnim", "type": "property", "target": "Panel",
//      "clips": [{"start": 0, "end": 0.5, "curves": [{"property": "opacity", "keys": [[0, 0], [0.5, 1]]}]}]},
//     {"name": "Whoosh", "type": "sound", "target": "Speaker", "clips": [{"start": 0.2, "end": 0.5, "sound": "audio/whoosh.wav"}]}
//   ]
// }
// A track's name is the name it is bound by; "target" (optional) is its default binding, a path below
// the object that plays the timeline. Curve times are seconds from the clip's start ("target" inside a
// curve is a path below the bound object). A sound clip's file is relative to the read-only data folder.
// Without "duration" the timeline lasts until its last clip ends.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/property_curve.h"
#include "engine/audio/audio_clip.h"

namespace Engine {

enum class TimelineTrackType { Label, Activation, Property, Sound };
enum class TimelineWrapMode { None, Hold, Loop };  // None: stops at the end; Hold: stays on the last frame

struct TimelineClip {
  std::string name;  // a label clip's label name
  double start = 0;
  double end = 0;
  std::vector<PropertyCurve> curves;  // property clips
  std::string sound;                  // sound clips: the file
  AudioClipPtr audio;                 // sound clips: the loaded sound (null when the file failed)
  float volume = 1;
};

struct TimelineTrack {
  std::string name;
  TimelineTrackType type = TimelineTrackType::Label;
  std::string target;
  std::vector<TimelineClip> clips;  // by start time
};

class TimelineAsset {
 public:
  std::string source;  // the file it came from, for log lines
  double duration = 0;
  TimelineWrapMode wrapMode = TimelineWrapMode::None;
  std::vector<TimelineTrack> tracks;

  const TimelineTrack* FindTrack(const std::string& name) const;
  const TimelineTrack* FirstLabelTrack() const;  // the first track that is a label track; null if none

  // Parses a timeline (sound files are not loaded); nullopt (with the reason) when the shape is wrong.
  static std::optional<TimelineAsset> FromJson(const nlohmann::json& json, std::string* error = nullptr);
  // Reads a file (relative: inside the read-only data folder) and loads its sounds; files are read
  // once and shared. Null, with an error logged that names the file, when it is missing or broken;
  // a sound file that cannot be read is logged and its clip stays silent.
  static std::shared_ptr<const TimelineAsset> Load(const std::filesystem::path& path);
  static void ClearCache();
};

}  // namespace Engine
