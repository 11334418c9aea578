/*
 * Checks loading and unloading of scenes by name or build index, along with named prefab factories
 * and the rule of one Runtime at a time. The scene tests register builder functions first, request
 * a load or unload that returns a task, and then step frames until the task completes. Load and
 * unload events are collected in a list, so their names and order can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefabs.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace {

// Counts Start calls, so a test can tell whether a component was started late or started twice.
struct Marker : Engine::Component {
  int started = 0;
  void Start() override { ++started; }
};

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& scenes = runtime.Scenes();
    // Registration order gives the build index: Boot becomes 0 and Game becomes 1, which later
    // tests rely on.
    scenes.Register("Boot", [](Engine::Scene& s) { s.CreateRoot("BootRoot"); });
    scenes.Register("Game", [](Engine::Scene& s) {
      auto* root = s.CreateRoot("Director");
      root->AddComponent<Marker>();
      Engine::Object::Create("Loose");  // roots made during a build land in the scene being built
    });
    scenes.OnSceneLoaded.Subscribe([this](Engine::Scene* s) { events.push_back("loaded " + s->Name()); });
    scenes.OnSceneUnloaded.Subscribe([this](Engine::Scene* s) { events.push_back("unloaded " + s->Name()); });
  }
  Engine::Runtime runtime;
  std::vector<std::string> events;
};

TEST_F(Scenes, AdditiveLoadCompletesOnALaterFrame) {
  auto task = runtime.Scenes().LoadAdditiveAsync("Game");
  EXPECT_FALSE(task.IsCompleted());
  // The request alone builds nothing; the scene can be found once a frame has run.
  EXPECT_EQ(runtime.Scenes().GetSceneByName("Game"), nullptr);
  runtime.Step();
  ASSERT_TRUE(task.IsCompleted());
  auto* game = runtime.Scenes().GetSceneByName("Game");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->BuildIndex(), 1);
  EXPECT_NE(game->Find("Loose"), nullptr);
  EXPECT_EQ(game->FindComponent<Marker>()->started, 1);  // started in the frame it loaded
  EXPECT_EQ(events, (std::vector<std::string>{"loaded Game"}));
}

TEST_F(Scenes, UnloadDestroysItsObjectsAndNotifies) {
  runtime.RunUntilComplete(runtime.Scenes().LoadAdditiveAsync("Boot"));
  runtime.RunUntilComplete(runtime.Scenes().LoadAdditiveAsync("Game"));
  // A weak reference can be tested after the unload has destroyed the object, where a plain
  // pointer would dangle.
  Engine::Weak<Engine::Object> director(runtime.Scenes().GetSceneByName("Game")->Find("Director"));
  runtime.RunUntilComplete(runtime.Scenes().UnloadAsync("Game"));
  EXPECT_FALSE(director);
  EXPECT_EQ(runtime.Scenes().SceneCount(), 1);
  // Boot was loaded first and is the one scene left, so it must be the active one.
  EXPECT_EQ(runtime.Scenes().ActiveScene()->Name(), "Boot");
  EXPECT_EQ(events.back(), "unloaded Game");
  runtime.RunUntilComplete(runtime.Scenes().UnloadAsync(0));  // by build index
  EXPECT_EQ(runtime.Scenes().SceneCount(), 0);
}

TEST_F(Scenes, UnknownOrUnloadedScenesFailTheirTask) {
  Engine::LogCapture log;
  auto load = runtime.Scenes().LoadAdditiveAsync("Nowhere");
  // An unregistered name fails at once, before any frame. The unload below names a registered
  // scene that is not loaded, and its failure is checked after a Step.
  EXPECT_TRUE(load.IsFaulted());
  auto unload = runtime.Scenes().UnloadAsync("Game");
  runtime.Step();
  EXPECT_TRUE(unload.IsFaulted());
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Nowhere"));
}

TEST_F(Scenes, DontDestroyOnLoadSurvivesUnload) {
  runtime.RunUntilComplete(runtime.Scenes().LoadAdditiveAsync("Game"));
  auto* director = runtime.Scenes().GetSceneByName("Game")->Find("Director");
  // Must come before the unload: it moves the object into the persistent scene, out of reach of
  // Game's destruction.
  Engine::Object::DontDestroyOnLoad(director);
  runtime.RunUntilComplete(runtime.Scenes().UnloadAsync("Game"));
  Engine::Weak<Engine::Object> weak(director);
  EXPECT_TRUE(weak);
  EXPECT_EQ(director->GetScene(), &runtime.Scenes().Persistent());
  runtime.RunFrames(2);
  // Still 1 after two more frames: moving between scenes does not start the component again.
  EXPECT_EQ(director->GetComponent<Marker>()->started, 1);
}

TEST(Prefabs, NamedFactoriesBuildUnderAParent) {
  Engine::Runtime runtime;
  Engine::Prefabs::Instance().Register("Card", [](Engine::Object* parent) {
    // The factory itself has to pass the parent on to Create for the card to end up under the
    // list.
    auto* card = Engine::Object::Create("Card", parent);
    card->AddComponent<Marker>();
    return card;
  });
  auto* list = Engine::Object::Create("List");
  auto* card = Engine::Prefabs::Instance().Instantiate("Card", list);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Parent(), list);
  Engine::LogCapture log;
  EXPECT_EQ(Engine::Prefabs::Instance().Instantiate("Missing"), nullptr);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Missing"));
  // The registry is reached through a static Instance, so the Card factory is removed here rather
  // than left for other tests.
  Engine::Prefabs::Instance().Clear();
}

TEST(RuntimeTest, OnlyOneAtATime) {
  Engine::Runtime runtime;
  EXPECT_THROW(Engine::Runtime second, std::logic_error);
  // The failed construction must leave the first runtime registered as the current one.
  EXPECT_EQ(Engine::Runtime::Current(), &runtime);
}

}  // namespace
