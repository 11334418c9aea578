/*
 * Writes the gallery's animations as JSON in code and has the engine's asset types parse them. The
 * public functions put together a description, with Curve for the property keys, and pass it to
 * Parse, which returns a shared asset or null. The object names and paths in the data have to
 * match the objects the scene builds, since nothing here checks them.
 */
#include "ui/gallery/gallery_motion.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace Vantor::Gallery {

namespace {
using nlohmann::json;

// Turns a description into a shared read-only asset. One that does not parse is logged under the
// name in what and gives null, so callers receive no asset rather than a partial one.
template <typename T>
std::shared_ptr<const T> Parse(const json& description, const char* what) {
  std::string error;
  auto parsed = T::FromJson(description, &error);
  if (!parsed) {
    Engine::Log::Error(std::string("The gallery's ") + what + " does not parse: " + error, "Gallery");
    return nullptr;
  }
  return std::make_shared<T>(std::move(*parsed));
}

// A key is a time followed by the property's values: {0.35, 1} is opacity 1 at 0.35 s, and {0, 0,
// 40} is an offset of (0, 40) at the start. Number-led lists stay JSON arrays; a brace list made
// of string-led pairs would become an object.
json Curve(const char* target, const char* property, json keys) {
  return json{{"target", target}, {"property", property}, {"keys", std::move(keys)}};
}
}  // namespace

std::shared_ptr<const Engine::AnimatorController> PanelAnimator() {
  // The one length goes to both the state and its clip, so the two cannot differ.
  auto state = [](const char* name, double length, json tracks) {
    return json{{"name", name}, {"length", length}, {"clip", {{"name", name}, {"length", length}, {"loop", false}, {"tracks", std::move(tracks)}}}};
  };
  // Opening and Closing have no transition on IsOpen, just an exit time. A change made during the
  // slide therefore waits until Open or Closed is reached, and the panel does not turn back
  // midway.
  json graph = {
      {"parameters", json::array({{{"name", "IsOpen"}, {"type", "bool"}, {"default", false}}})},
      {"layers",
       json::array({{{"name", "Base Layer"},
                     {"defaultState", "Closed"},
                     {"states", json::array({
                                    state("Closed", 0.1, json::array({Curve("Frame/Sheet", "opacity", {{0, 0}}), Curve("Frame/Sheet", "offset", {{0, 0, 40}})})),
                                    state("Opening", 0.35, json::array({Curve("Frame/Sheet", "opacity", {{0, 0}, {0.35, 1}}),
                                                                        Curve("Frame/Sheet", "offset", {{0, 0, 40}, {0.35, 0, 0}})})),
                                    state("Open", 0.1, json::array({Curve("Frame/Sheet", "opacity", {{0, 1}}), Curve("Frame/Sheet", "offset", {{0, 0, 0}})})),
                                    state("Closing", 0.3, json::array({Curve("Frame/Sheet", "opacity", {{0, 1}, {0.3, 0}}),
                                                                       Curve("Frame/Sheet", "offset", {{0, 0, 0}, {0.3, 0, 40}})})),
                                })},
                     {"transitions",
                      json::array({
                          {{"from", "Closed"}, {"to", "Opening"}, {"conditions", json::array({{{"parameter", "IsOpen"}, {"mode", "If"}}})}},
                          {{"from", "Opening"}, {"to", "Open"}, {"exitTime", 1}},
                          {{"from", "Open"}, {"to", "Closing"}, {"conditions", json::array({{{"parameter", "IsOpen"}, {"mode", "IfNot"}}})}},
                          {{"from", "Closing"}, {"to", "Closed"}, {"exitTime", 1}},
                      })}}})}};
  return Parse<Engine::AnimatorController>(graph, "panel animator");
}

std::shared_ptr<const Engine::TimelineAsset> StoryTimeline() {
  // The labels meet end to end, Briefing's end at 1 being the start of Interviews, and the
  // marker's keys span the same 0 to 3, so the move and the last label finish together.
  json timeline = {
      {"duration", 3.0},
      {"wrapMode", "None"},
      {"tracks",
       json::array({
           {{"name", "Labels"},
            {"type", "label"},
            {"target", "Labels"},
            {"clips", json::array({{{"name", "Briefing"}, {"start", 0.0}, {"end", 1.0}},
                                   {{"name", "Interviews"}, {"start", 1.0}, {"end", 2.0}},
                                   {{"name", "Decision"}, {"start", 2.0}, {"end", 3.0}}})}},
           {{"name", "MarkerMove"},
            {"type", "property"},
            {"target", "Track"},
            {"clips", json::array({{{"start", 0.0},
                                    {"end", 3.0},
                                    {"curves", json::array({Curve("Marker", "anchor", {{0, 0, 0.5}, {3, 1, 0.5}})})}}})}},
       })}};
  return Parse<Engine::TimelineAsset>(timeline, "timeline");
}

std::shared_ptr<const Engine::TimelineAsset> FadeTimeline(bool show, double seconds) {
  // Showing for 0.25 s gives the keys (0, 0) and (0.25, 1); hiding swaps the two opacities.
  json keys = show ? json{{0, 0}, {seconds, 1}} : json{{0, 1}, {seconds, 0}};
  json timeline = {{"duration", seconds},
                   {"tracks", json::array({{{"name", "Fade"},
                                            {"type", "property"},
                                            {"clips", json::array({{{"start", 0.0},
                                                                    {"end", seconds},
                                                                    {"curves", json::array({Curve("Card", "opacity", keys)})}}})}}})}};
  return Parse<Engine::TimelineAsset>(timeline, "fade timeline");
}

}  // namespace Vantor::Gallery
