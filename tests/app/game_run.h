// The whole game in this process, headless on the virtual clock, as the vantor executable runs it:
// the real scenes from the boot scene on, a fresh data folder, the shipped assets, and either no
// network at all or the reference services on a loopback port. Records the checkpoint of data.json
// after every save.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_options.h"
#include "app/autoplay_run.h"
#include "engine/files.h"
#include "engine/http/http.h"
#include "engine/http/scripted_web_transport.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/display.h"
#include "engine/runtime.h"
#include "game/contracts/dialog_hooks.h"
#include "game/contracts/screen_registry.h"
#include "game/flow/save_game.h"
#include "game/scenes/game_scenes.h"
#include "services/services.h"
#include "source_dir.h"
#include "temp_data_folder.h"

namespace VantorTest {

class GameRun {
 public:
  // size: the frame in pixels; config: the services' configuration (none: offline).
  explicit GameRun(int width = 1920, int height = 1080, std::string language = "en",
                   std::optional<Tessary::ServiceConfigFile> config = std::nullopt,
                   std::shared_ptr<Engine::IWebTransport> transport = nullptr)
      : platform_(runtime, PlatformOptions(width, height)) {
    Tessary::Services::Clear();
    Vantor::DialogHooks::Clear();
    Engine::Files::SetReadOnlyDataPath(TestSupport::SourceDir() / "assets");
    Engine::Http::SetTransport(transport ? transport : std::make_shared<Engine::ScriptedWebTransport>());
    Vantor::GameSceneOptions options;
    options.language = std::move(language);
    options.config = std::move(config);
    options.useSystemCredentialStore = false;
    Vantor::RegisterGameScenes(runtime.Scenes(), options);
    saved_ = Vantor::SaveManager::OnSaveEnd.Scoped([this] { checkpoints.push_back(SavedCheckpoint()); });
  }
  ~GameRun() {
    Tessary::Services::Clear();
    Vantor::DialogHooks::Clear();
    Engine::Http::SetTransport(nullptr);
    Engine::Display::SetWindowSize(1920, 1080);
  }

  // Plays with the executable's autoplay run; its exit code.
  int Play(Vantor::App::AppOptions options) {
    options.headless = true;
    if (options.autoplay.empty()) options.autoplay = "best";
    out.str("");
    err.str("");
    return Vantor::App::RunAutoplay(runtime, options, out, err);
  }

  std::filesystem::path DataFolder() const { return data_.Path(); }
  // The checkpoint written in the current player's data.json; -1 when there is none.
  int SavedCheckpoint() const {
    if (!Tessary::Services::SaveManager) return -1;
    auto text = Engine::Files::ReadAllText(Tessary::Services::SaveManager->GetSaveDataPath());
    if (!text) return -1;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    return json.is_object() && json.contains("checkpointID") ? json["checkpointID"].get<int>() : -1;
  }
  // The events of every journal on disk, oldest journal first: unordered ones, then ordered ones.
  std::vector<std::string> JournalEventNames() const {
    std::vector<std::pair<std::string, std::vector<std::string>>> journals;
    for (const auto& file : Engine::Files::ListFiles(data_.Path() / "AnalyticsJournals", ".json")) {
      auto json = nlohmann::json::parse(*Engine::Files::ReadAllText(file));
      std::vector<std::string> names;
      for (const char* list : {"unorderedEvents", "orderedEvents"})
        for (const auto& event : json["batch"][list]) names.push_back(event["eventName"].get<std::string>());
      journals.emplace_back(json["createdTimestamp"].get<std::string>(), names);
    }
    std::sort(journals.begin(), journals.end());
    std::vector<std::string> all;
    for (auto& journal : journals) all.insert(all.end(), journal.second.begin(), journal.second.end());
    return all;
  }
  std::vector<std::string> LoadedSceneNames() {
    std::vector<std::string> names;
    for (Engine::Scene* scene : runtime.Scenes().LoadedScenes()) names.push_back(scene->Name());
    return names;
  }

  TestSupport::TempDataFolder data_;  // first: the data folder outlives the game
  Engine::Runtime runtime;
  std::vector<int> checkpoints;       // data.json's checkpoint after each save
  std::ostringstream out, err;

 private:
  static Engine::Sdl::PlatformOptions PlatformOptions(int width, int height) {
    Engine::Sdl::PlatformOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    return options;
  }
  Engine::Sdl::Platform platform_;
  Engine::Subscription saved_;
};

}  // namespace VantorTest
