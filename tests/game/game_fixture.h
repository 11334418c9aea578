// A play-through on the mini assets: the content loaded, a game manager on the virtual clock
// holding a fresh challenge state, and a recorder of gameplay events.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "content/gameplay_events.h"
#include "content/runtime_challenge.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "game/vantor_game_manager.h"
#include "source_dir.h"

namespace VantorTest {

// Loads the mini assets into a game manager that tests can drive directly, and records the
// gameplay events raised on the way. The fixture hands the manager pointers into the loaded
// content and a callback to the challenge state, so both have to stay alive while the manager uses
// them. EventRecorder makes itself the event sink for its lifetime, and tests read its list back
// by event name.
inline std::filesystem::path MiniAssets() {
  return TestSupport::SourceDir() / "tests/content/fixtures/mini_assets";
}

struct RecordedEvent {
  std::string name;
  std::string category;
  bool isOrdered;
  Engine::Guid playthroughId;
  std::vector<Vantor::EventAttribute> attributes;
};

class EventRecorder : public Vantor::IGameplayEvents {
 public:
  EventRecorder() { Vantor::GameplayEvents::SetSink(this); }
  // Sets the sink to null whichever recorder is current, so only one recorder should be alive at a
  // time.
  ~EventRecorder() override { Vantor::GameplayEvents::SetSink(nullptr); }
  void PushEvent(const std::string& name, const std::string& category, bool isOrdered, const Engine::Guid& id,
                 const std::vector<Vantor::EventAttribute>& attributes) override {
    events.push_back({name, category, isOrdered, id, attributes});
  }
  void PushUpdateStatEvent(const Tessary::BaseSaveState::StatCollection& stats, const Engine::Guid& id) override {
    // Stat updates get an entry without attributes to keep their place among the events; lastStats
    // holds just the latest numbers.
    events.push_back({"updateStats", "game", false, id, {}});
    lastStats = stats;
  }
  Tessary::BaseSaveState::StatCollection lastStats;
  // Returns copies, so a result stays valid when more events are pushed.
  std::vector<RecordedEvent> Named(const std::string& name) const {
    std::vector<RecordedEvent> found;
    for (const auto& e : events)
      if (e.name == name) found.push_back(e);
    return found;
  }
  std::vector<RecordedEvent> events;
};

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Vantor::ContentProblems problems;
    content = Vantor::LoadGameContent(MiniAssets(), problems);
    // On a content problem SetUp returns here with the manager still null, and GoogleTest does not
    // run the test body.
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    challenge = std::make_shared<Vantor::RuntimeChallenge>();
    challenge->Reset();
    auto* object = Engine::Object::Create("GameManager");
    manager = object->AddComponent<Vantor::VantorGameManager>();
    manager->SetContentDatabase(&content->catalogue.catalogue);
    manager->SetInterviewData(&content->database, &content->settings);
    manager->presidents = content->catalogue.presidents;
    manager->SetSaveStateSource([this] { return challenge.get(); });
  }

  template <typename T>
  T* Find(const std::string& id) const {
    return content->catalogue.catalogue.Get<T>(id);
  }
  // Chooses the president and its first challenge ("bridge": contacts 1 and 2).
  void ChooseBridge() {
    manager->InitializeGameManager();
    manager->SelectPresident(*content->catalogue.presidents[0]);
    manager->SelectChallenge(0);
  }

  // Declared first, so it exists before the other members and is destroyed after them.
  Engine::Runtime runtime;
  EventRecorder events;
  std::unique_ptr<Vantor::GameContent> content;
  std::shared_ptr<Vantor::RuntimeChallenge> challenge;
  Vantor::VantorGameManager* manager = nullptr;
};

}  // namespace VantorTest
