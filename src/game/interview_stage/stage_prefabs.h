// The picture prefabs the interview stage shows, read from assets/images/prefabs.json: a character's
// busts (a picture per face and a talking one per face) and a room's layers (back to front).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "game/interview_stage/bust_builder.h"

namespace Vantor {

struct StagePrefabCatalogue {
  std::map<std::string, Bust::Pictures> characters;       // by prefab name ("Characters/Whitcomb")
  std::map<std::string, std::vector<std::string>> rooms;  // by prefab name, picture paths back to front
};

// The catalogue of the read-only data folder, read on first use (a missing or broken file: empty, logged).
const StagePrefabCatalogue& StagePrefabs();
// A room's layers as full-screen pictures under parent; null when the catalogue has no such room.
Engine::Object* BuildRoom(Engine::Object* parent, const std::string& prefabName);

}  // namespace Vantor
