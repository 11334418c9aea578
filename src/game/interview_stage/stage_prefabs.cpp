/*
 * Loads the picture catalogue from JSON and builds room objects out of it. StagePrefabs keeps one
 * parsed catalogue in a static, where BuildRoom looks rooms up, so the file is not parsed again
 * for each room. Entries of an unknown kind or the wrong shape are skipped, and a file that can't
 * be used yields an empty catalogue, so callers must cope with a name that isn't there.
 */
#include "game/interview_stage/stage_prefabs.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "game/interview_stage/character_view.h"

namespace Vantor {

namespace {

// Catalogue paths name files of the assets folder ("images/..."); pictures are loaded inside images/.
std::string InImages(const std::string& path) { return path.rfind("images/", 0) == 0 ? path.substr(7) : path; }

StagePrefabCatalogue Read() {
  StagePrefabCatalogue catalogue;
  std::string error;
  auto text = Engine::Files::ReadAllText(Engine::Files::ReadOnlyDataPath() / "images" / "prefabs.json", &error);
  if (!text) {
    Engine::Log::Warning("No picture prefabs (" + error + "); contacts are drawn without their art", "StagePrefabs");
    return catalogue;
  }
  // With exceptions turned off, broken JSON comes back as a discarded value, which is not an
  // object and so ends in the error below.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object() || !json.contains("prefabs") || !json["prefabs"].is_object()) {
    Engine::Log::Error("images/prefabs.json is not an object with \"prefabs\"", "StagePrefabs");
    return catalogue;
  }
  for (const auto& [name, entry] : json["prefabs"].items()) {
    if (!entry.is_object()) continue;
    std::string kind = entry.value("kind", "");
    if (kind == "character" && entry.contains("faces") && entry["faces"].is_object()) {
      Bust::Pictures pictures;
      // One missing face drops the whole character from the catalogue, while a missing talking
      // picture just leaves its slot unset.
      bool complete = true;
      for (size_t i = 0; i < CharacterView::kExpressionNames.size(); ++i) {
        const char* face = CharacterView::kExpressionNames[i];
        const auto& faces = entry["faces"];
        if (faces.contains(face) && faces[face].is_string()) pictures.faces[i] = InImages(faces[face].get<std::string>());
        else complete = false;
        if (entry.contains("talking") && entry["talking"].is_object() && entry["talking"].contains(face) &&
            entry["talking"][face].is_string())
          pictures.talking[i] = InImages(entry["talking"][face].get<std::string>());
      }
      if (complete) catalogue.characters[name] = pictures;
      else Engine::Log::Warning("Character prefab " + name + " lacks a face; it is drawn instead", "StagePrefabs");
    } else if (kind == "room" && entry.contains("layers") && entry["layers"].is_array()) {
      std::vector<std::string> layers;
      for (const auto& layer : entry["layers"])
        if (layer.is_string()) layers.push_back(InImages(layer.get<std::string>()));
      catalogue.rooms[name] = layers;
    }
  }
  return catalogue;
}

}  // namespace

const StagePrefabCatalogue& StagePrefabs() {
  static std::string readFrom;
  static StagePrefabCatalogue catalogue;
  std::string folder = Engine::Files::ReadOnlyDataPath().string();
  // The folder is remembered even when reading failed, so a missing file is not logged again on
  // each call. A changed folder replaces the catalogue in place, under references handed out
  // earlier.
  if (folder != readFrom) {
    catalogue = Read();
    readFrom = folder;
  }
  return catalogue;
}

Engine::Object* BuildRoom(Engine::Object* parent, const std::string& prefabName) {
  const auto& rooms = StagePrefabs().rooms;
  auto it = rooms.find(prefabName);
  if (it == rooms.end()) return nullptr;
  // The object takes the part after the last slash: "Rooms/Study" becomes "Study". Without a
  // slash, npos + 1 wraps to 0 and the whole name is kept.
  Engine::Object* room = Engine::Object::Create(prefabName.substr(prefabName.find_last_of('/') + 1), parent);
  room->Transform().Stretch();
  int index = 0;
  for (const std::string& layer : it->second) {
    Engine::Object* o = Engine::Object::Create("Layer" + std::to_string(++index), room);
    o->Transform().Stretch();
    auto* image = o->AddComponent<Engine::Image>();
    image->SetPicture(layer);
    image->raycastTarget = false;
  }
  return room;
}

}  // namespace Vantor
