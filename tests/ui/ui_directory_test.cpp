/*
 * Tests the directory that finds UI roots by id, from registration to the end of a root's life.
 * Scenes are described by builder functions and loaded through the runtime; a directory created
 * afterwards picks up the roots already there and then follows later scene loads and unloads.
 * Registered roots are initialized, closed and hidden. The answers worth telling apart are an id
 * that is unknown, one whose root is gone, and one whose root has another class. One directory at
 * a time acts as the instance, so the order in which directories are made and destroyed matters.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "ui/ui_directory.h"

namespace {

using namespace Tessary;
using Engine::Object;

// A root that counts its hooks, and one whose closing waits for a flag (as a hide animation would).
class CountingRoot : public UIRoot {
 public:
  int initializations = 0, opens = 0, closes = 0;

 protected:
  // The base is not called here, unlike in the open and close hooks, which count first and then
  // let UIRoot do its part.
  void HandleInitialize() override { ++initializations; }
  void HandleOpen() override {
    ++opens;
    UIRoot::HandleOpen();
  }
  void HandleClose() override {
    ++closes;
    UIRoot::HandleClose();
  }
};

// The close completes when UIRoot::HandleClose runs, and this class puts that off to a routine.
// The root stays open until hideDone is set and the runtime steps.
class SlowClosingRoot : public UIRoot {
 public:
  int closeStarts = 0;
  bool hideDone = false;

 protected:
  void HandleClose() override {
    ++closeStarts;
    StartRoutine(HideCR());
  }
  // Waits on a member through this, so it needs the root alive while it runs. Closing twice starts
  // two of these routines, both waiting for the same flag.
  Engine::Routine HideCR() {
    co_await Engine::Until([this] { return hideDone; });
    UIRoot::HandleClose();
  }
};

// Has no code of its own because its name is what counts: it becomes the id when the override is
// off.
class Credits : public UIRoot {};

// Sets the active flag before adding the component, so a root made with false does not wake up.
// The id is assigned last; a root added to a running scene by hand must be registered after this
// returns. A null parent gives an object with no parent.
template <typename T = CountingRoot>
T* AddRoot(Object* parent, const std::string& name, const std::string& id, bool active = true) {
  Object* o = Object::Create(name, parent);
  o->SetActive(active);
  auto* root = o->AddComponent<T>();
  root->m_id = id;
  return root;
}

class UIDirectoryTest : public testing::Test {
 protected:
  UIDirectory* MakeDirectory() { return Object::Create("Directory")->AddComponent<UIDirectory>(); }
  Engine::Runtime runtime;
};

TEST_F(UIDirectoryTest, RegistersEveryRootOfTheLoadedScenesHiddenAndClosed) {
  CountingRoot *settings = nullptr, *nested = nullptr, *hidden = nullptr;
  runtime.Scenes().Register("Core", [&](Engine::Scene& scene) {
    Object* top = scene.CreateRoot("Canvas");
    settings = AddRoot(top, "Settings", "Settings");
    // One root sits inside another and the next one is inactive, so the directory has to search
    // below roots it has found and through inactive objects too.
    nested = AddRoot(settings->GetObject(), "Inner", "Inner");
    hidden = AddRoot(top, "Loader", "Loader", false);
  });
  // Loaded before the directory exists, so these roots are found by a search when it starts and
  // not by a load notice.
  runtime.Scenes().LoadNow("Core");
  auto* directory = MakeDirectory();
  ASSERT_EQ(UIDirectory::Instance(), directory);
  for (auto* root : {settings, nested, hidden}) {
    EXPECT_TRUE(directory->Exists(root->m_id));
    EXPECT_EQ(directory->Get(root->m_id), root);
    EXPECT_TRUE(root->IsInitialized());
    EXPECT_FALSE(root->IsOpen());
    EXPECT_FALSE(root->GetObject()->ActiveSelf());
    EXPECT_EQ(root->initializations, 1);
  }
  EXPECT_EQ(directory->Get<CountingRoot>("Loader"), hidden);
  // Asking for the wrong class gives null, while asking for an unknown id throws.
  EXPECT_EQ(directory->Get<Credits>("Loader"), nullptr);  // another class
  try {
    directory->Get("Certificate");
    FAIL() << "Get of an unknown id must throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "UI with id 'Certificate' is not registered!");
  }

  // A scene loaded later is registered as it arrives.
  CountingRoot* later = nullptr;
  runtime.Scenes().Register("Game", [&](Engine::Scene& scene) { later = AddRoot(scene.CreateRoot("Canvas"), "Results", "Results"); });
  runtime.RunUntilComplete(runtime.Scenes().LoadAdditiveAsync("Game"));
  EXPECT_EQ(directory->Get("Results"), later);
  // Three roots came from Core and one from Game.
  EXPECT_EQ(directory->RegisteredUI().size(), 4u);
}

TEST_F(UIDirectoryTest, TheFirstRootKeepsADuplicateIdAndBothAreHidden) {
  CountingRoot *first = nullptr, *second = nullptr;
  runtime.Scenes().Register("Core", [&](Engine::Scene& scene) {
    Object* top = scene.CreateRoot("Canvas");
    // Both roots ask for the id "Dialog". A comes first under the canvas and wins; B is still
    // initialized and hidden, so it does not stay on screen unregistered.
    first = AddRoot(top, "A", "Dialog");
    second = AddRoot(top, "B", "Dialog");
  });
  // Capturing starts before the directory is made, because the warning is given while it searches
  // the loaded scene.
  Engine::LogCapture log;
  runtime.Scenes().LoadNow("Core");
  auto* directory = MakeDirectory();
  EXPECT_EQ(directory->Get("Dialog"), first);
  EXPECT_EQ(log.Matching(Engine::LogLevel::Warning, "UI with id Dialog was already registered!").size(), 1u);
  EXPECT_FALSE(second->GetObject()->ActiveSelf());
  EXPECT_TRUE(second->IsInitialized());

  // A scene bringing the same id again leaves the live root in place.
  CountingRoot* third = nullptr;
  runtime.Scenes().Register("Game", [&](Engine::Scene& scene) { third = AddRoot(scene.CreateRoot("Canvas"), "C", "Dialog"); });
  runtime.Scenes().LoadNow("Game");
  EXPECT_EQ(directory->Get("Dialog"), first);
  EXPECT_FALSE(third->GetObject()->ActiveSelf());

  // The loser going away must not take the winner's registration with it.
  third->Open();  // awake now, so its destruction is heard
  Object::Destroy(third->GetObject());
  EXPECT_EQ(directory->Get("Dialog"), first);
}

TEST_F(UIDirectoryTest, StaleRootsStayUntilTheirSceneUnloads) {
  CountingRoot *neverShown = nullptr, *shown = nullptr, *other = nullptr;
  runtime.Scenes().Register("Game", [&](Engine::Scene& scene) {
    Object* top = scene.CreateRoot("Canvas");
    // Created inactive, while the root after it is active when the scene loads. That difference
    // decides which of them hears its own destruction.
    neverShown = AddRoot(top, "Certificate", "Certificate", false);
    shown = AddRoot(top, "Interview", "Interview");
  });
  runtime.Scenes().Register("Core", [&](Engine::Scene& scene) { other = AddRoot(scene.CreateRoot("Canvas"), "Settings", "Settings"); });
  runtime.Scenes().LoadNow("Core");
  auto* directory = MakeDirectory();
  runtime.Scenes().LoadNow("Game");

  // A root that never became active does not hear its destruction: its entry goes stale.
  Object::Destroy(neverShown->GetObject());
  // Exists and Get disagree for a stale entry: the id is still known but the pointer is null. Code
  // that checks Exists must still check what Get returns.
  EXPECT_TRUE(directory->Exists("Certificate"));
  EXPECT_EQ(directory->Get("Certificate"), nullptr);
  // A root that ran unregisters itself when destroyed.
  Object::Destroy(shown->GetObject());
  EXPECT_FALSE(directory->Exists("Interview"));

  // Unloading the scene clears the stale entry that the destruction left behind.
  runtime.RunUntilComplete(runtime.Scenes().UnloadAsync("Game"));
  EXPECT_FALSE(directory->Exists("Certificate"));
  EXPECT_EQ(directory->Get("Settings"), other);  // live roots of other scenes stay

  // A stale entry gives way to a new root of the same id.
  CountingRoot* ghost = AddRoot(nullptr, "Ghost", "Ghost", false);
  directory->Register(ghost);
  Object::Destroy(ghost->GetObject());
  CountingRoot* fresh = AddRoot(nullptr, "Fresh", "Ghost");
  directory->Register(fresh);
  EXPECT_EQ(directory->Get("Ghost"), fresh);
}

TEST_F(UIDirectoryTest, OpenAndCloseRunOnceAndIdsFallBackToTheClassName) {
  auto* directory = MakeDirectory();
  // This root is never registered, so its single initialization comes from the first Open.
  CountingRoot* root = AddRoot(nullptr, "Panel", "Panel");
  int opened = 0, closed = 0;
  root->OnOpen.Subscribe([&] { ++opened; });
  root->OnClose.Subscribe([&] { ++closed; });
  // A close before any open must not raise OnClose, or the count checked at the end would be 2.
  root->Close();  // closed already: ignored
  root->Open();
  root->Open();
  EXPECT_EQ(root->initializations, 1);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(root->IsOpen());
  EXPECT_TRUE(root->GetObject()->ActiveSelf());
  root->Close();
  root->Close();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(root->GetObject()->ActiveSelf());

  auto* credits = AddRoot<Credits>(nullptr, "CreditsScreen", "ignored");
  // With the override off, Id() passes over m_id, here "ignored", and answers with the class name.
  credits->m_overrideId = false;
  EXPECT_EQ(credits->Id(), "Credits");
  directory->Register(credits);
  EXPECT_EQ(directory->Get<Credits>("Credits"), credits);
  directory->Unregister(credits);
  EXPECT_FALSE(directory->Exists("Credits"));
}

TEST_F(UIDirectoryTest, CloseAllRepeatsTheCloseOfAScreenStillHiding) {
  auto* directory = MakeDirectory();
  auto* slow = AddRoot<SlowClosingRoot>(nullptr, "Slow", "Slow");
  auto* plain = AddRoot(nullptr, "Plain", "Plain");
  directory->Register(slow);
  directory->Register(plain);
  slow->Open();
  plain->Open();
  // Starts the first hide routine, and the root stays open. CloseAll then calls the hook again
  // because the root still counts as open, which gives two close starts.
  slow->Close();
  EXPECT_TRUE(slow->IsOpen());  // still hiding
  directory->CloseAll();
  EXPECT_EQ(slow->closeStarts, 2);
  EXPECT_FALSE(plain->IsOpen());
  slow->hideDone = true;
  // The flag alone changes nothing; the waiting routine sees it when the runtime steps.
  runtime.Step();
  EXPECT_FALSE(slow->IsOpen());
}

TEST_F(UIDirectoryTest, ASecondDirectoryStaysInertUntilTheFirstIsGone) {
  auto* first = MakeDirectory();
  Engine::LogCapture log;
  // Logs an error and takes no part: the scene loaded below is registered by the first directory
  // alone.
  auto* second = MakeDirectory();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "There is already a UIDirectory instance!"));
  EXPECT_EQ(UIDirectory::Instance(), first);
  CountingRoot* root = nullptr;
  runtime.Scenes().Register("Core", [&](Engine::Scene& scene) { root = AddRoot(scene.CreateRoot("Canvas"), "S", "S"); });
  runtime.Scenes().LoadNow("Core");
  EXPECT_TRUE(first->Exists("S"));
  EXPECT_FALSE(second->Exists("S"));

  Object::Destroy(first->GetObject());
  // The second directory is still alive but is not promoted when the first goes. A new one has to
  // be made, and it finds the roots already loaded.
  EXPECT_EQ(UIDirectory::Instance(), nullptr);
  auto* third = MakeDirectory();
  EXPECT_EQ(UIDirectory::Instance(), third);
  EXPECT_EQ(third->Get("S"), root);
}

}  // namespace
