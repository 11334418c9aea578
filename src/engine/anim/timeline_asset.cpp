/*
 * Turns a JSON timeline file into a shared asset that is read-only once loaded. Load resolves the
 * path and asks the cache, then reads the file, has FromJson parse it, warns of overlapping
 * labels, loads the sounds and caches the result. FromJson opens no files: it works on parsed JSON
 * and leaves sounds as paths. Wrong shapes are thrown as exceptions inside it and leave it as
 * nullopt with a message.
 */
#include "engine/anim/timeline_asset.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/asset_file.h"
#include "engine/files.h"
#include "engine/log.h"

namespace Engine {
namespace {
// Being a std::exception, it is caught by the same handler in FromJson as the errors the JSON
// library throws.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A static inside a function is built on first use, so a Load during static initialisation finds
// it ready.
std::map<std::string, std::shared_ptr<const TimelineAsset>>& Cache() {
  static std::map<std::string, std::shared_ptr<const TimelineAsset>> cache;
  return cache;
}
}  // namespace

const TimelineTrack* TimelineAsset::FindTrack(const std::string& name) const {
  // The first match wins when names repeat. The pointer refers into tracks and is good only while
  // the asset lives and that vector is unchanged.
  for (auto& t : tracks)
    if (t.name == name) return &t;
  return nullptr;
}

const TimelineTrack* TimelineAsset::FirstLabelTrack() const {
  for (auto& t : tracks)
    if (t.type == TimelineTrackType::Label) return &t;
  return nullptr;
}

std::optional<TimelineAsset> TimelineAsset::FromJson(const nlohmann::json& json, std::string* error) {
  try {
    if (!json.is_object()) throw ParseError("the file must hold an object");
    TimelineAsset asset;
    // value() falls back only when the key is absent; a value of the wrong type throws, as at()
    // does for a missing key, and both end in the catch below.
    std::string wrap = json.value("wrapMode", "None");
    if (wrap == "None") asset.wrapMode = TimelineWrapMode::None;
    else if (wrap == "Hold") asset.wrapMode = TimelineWrapMode::Hold;
    else if (wrap == "Loop") asset.wrapMode = TimelineWrapMode::Loop;
    else throw ParseError("unknown wrapMode \"" + wrap + "\"");
    double lastEnd = 0;
    for (auto& t : json.value("tracks", nlohmann::json::array())) {
      TimelineTrack track;
      track.name = t.at("name").get<std::string>();
      std::string type = t.at("type").get<std::string>();
      if (type == "label") track.type = TimelineTrackType::Label;
      else if (type == "activation") track.type = TimelineTrackType::Activation;
      else if (type == "property") track.type = TimelineTrackType::Property;
      else if (type == "sound") track.type = TimelineTrackType::Sound;
      else throw ParseError("track \"" + track.name + "\" has unknown type \"" + type + "\"");
      track.target = t.value("target", "");
      for (auto& c : t.value("clips", nlohmann::json::array())) {
        TimelineClip clip;
        clip.name = c.value("name", "");
        clip.start = c.at("start").get<double>();
        clip.end = c.at("end").get<double>();
        // Equal start and end are accepted, giving a clip of zero length.
        if (clip.start < 0 || clip.end < clip.start)
          throw ParseError("a clip of track \"" + track.name + "\" ends before it starts");
        // Curves on other track types are ignored without an error, whereas a sound track's clip
        // must name its sound.
        if (track.type == TimelineTrackType::Property)
          for (auto& curve : c.value("curves", nlohmann::json::array())) {
            std::string why;
            auto parsed = PropertyCurve::FromJson(curve, &why);
            if (!parsed) throw ParseError("track \"" + track.name + "\": " + why);
            clip.curves.push_back(std::move(*parsed));
          }
        if (track.type == TimelineTrackType::Sound) {
          clip.sound = c.at("sound").get<std::string>();
          clip.volume = c.value("volume", 1.0f);
        }
        // Taken over all tracks: clips ending at 0.6, 1 and 0.5 give a default duration of 1, and
        // no clips give 0.
        lastEnd = std::max(lastEnd, clip.end);
        track.clips.push_back(std::move(clip));
      }
      // Timeline::ApplyTrackAt and the overlap check in Load depend on this order. A stable sort
      // keeps clips with equal starts in file order.
      std::stable_sort(track.clips.begin(), track.clips.end(), [](auto& a, auto& b) { return a.start < b.start; });
      asset.tracks.push_back(std::move(track));
    }
    asset.duration = json.value("duration", lastEnd);
    if (asset.duration < 0) throw ParseError("duration must not be negative");
    return asset;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::shared_ptr<const TimelineAsset> TimelineAsset::Load(const std::filesystem::path& path) {
  auto full = Anim::AssetPath(path);
  // Normalising lets spellings such as "a/../b.json" and "b.json" share one entry.
  auto key = full.lexically_normal().string();
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  auto json = Anim::ReadAssetJson(full, "Timeline");
  // Failures are not cached, here or below, so a later Load tries the file again.
  if (!json) return nullptr;
  std::string why;
  auto asset = FromJson(*json, &why);
  if (!asset) {
    Log::Error("Timeline file '" + full.string() + "' is not a valid timeline: " + why);
    return nullptr;
  }
  asset->source = full.string();
  // Labels of one track that overlap would hand the observer two labels in turn, every frame.
  for (auto& track : asset->tracks)
    if (track.type == TimelineTrackType::Label)
      for (size_t i = 1; i < track.clips.size(); ++i)
        if (track.clips[i].start < track.clips[i - 1].end)
          Log::Warning("Timeline file '" + full.string() + "': labels \"" + track.clips[i - 1].name + "\" and \"" +
                       track.clips[i].name + "\" overlap on track \"" + track.name + "\"");
  for (auto& track : asset->tracks)
    for (auto& clip : track.clips)
      if (!clip.sound.empty()) {
        auto soundPath = Files::ReadOnlyDataPath() / clip.sound;
        // A failure leaves audio null, which Timeline::StartClip skips, and the rest of the
        // timeline stays usable.
        clip.audio = AudioClip::Load(soundPath, &why);
        if (!clip.audio) Log::Error("Timeline file '" + full.string() + "': sound '" + soundPath.string() + "' cannot be used: " + why);
      }
  // The last point at which the asset may change: from here on, everyone who loads this path
  // shares the same const object.
  auto shared = std::make_shared<const TimelineAsset>(std::move(*asset));
  Cache()[key] = shared;
  return shared;
}

// Timelines that hold an asset keep it alive through their own pointer; only later loads read the
// file again.
void TimelineAsset::ClearCache() { Cache().clear(); }

}  // namespace Engine
