// Small helpers of the UI framework tests: timelines and animator graphs made in code.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/anim/timeline_asset.h"

namespace RegistryTest {

// A timeline with no tracks that plays for seconds.
inline std::shared_ptr<const Engine::TimelineAsset> Timeline(double seconds) {
  auto asset = Engine::TimelineAsset::FromJson(nlohmann::json{{"duration", seconds}, {"tracks", nlohmann::json::array()}});
  return std::make_shared<Engine::TimelineAsset>(*asset);
}

// Closed -> Opening (0.5 s) -> Open while "IsOpen" is set, and Open -> Closing (0.5 s) -> Closed when it is cleared.
inline std::shared_ptr<const Engine::AnimatorController> OpenCloseGraph() {
  auto json = nlohmann::json::parse(R"({
    "parameters": [{"name": "IsOpen", "type": "bool", "default": false}],
    "layers": [{"name": "Base Layer", "defaultState": "Closed",
      "states": [{"name": "Closed", "length": 1}, {"name": "Opening", "length": 0.5},
                 {"name": "Open", "length": 1}, {"name": "Closing", "length": 0.5}],
      "transitions": [
        {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "IsOpen", "mode": "If"}]},
        {"from": "Opening", "to": "Open", "exitTime": 1},
        {"from": "Open", "to": "Closing", "conditions": [{"parameter": "IsOpen", "mode": "IfNot"}]},
        {"from": "Closing", "to": "Closed", "exitTime": 1}]}]})");
  std::string error;
  auto controller = Engine::AnimatorController::FromJson(json, &error);
  return std::make_shared<Engine::AnimatorController>(*controller);
}

}  // namespace RegistryTest
