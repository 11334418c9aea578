// The boot scene's start-up: the order of its steps, and a start that goes on anonymously with local
// saves when the services fail to initialise and no login dialog exists.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "engine/application.h"
#include "engine/files.h"
#include "fake_host_page.h"
#include "engine/http/http.h"
#include "engine/http/scripted_web_transport.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "game/contracts/screen_registry.h"
#include "game/frontend/frontend_registration.h"
#include "game/scenes/game_scenes.h"
#include "game/startup/startup.h"
#include "game/startup/vantor_game_initializer.h"
#include "game/vantor_game_manager.h"
#include "services/config_file.h"
#include "services/services.h"
#include "source_dir.h"
#include "temp_data_folder.h"
#include "engine/ui/event_system.h"
#include "text_audio/glossary/glossary_manager.h"
#include "ui/glossary_popup.h"
#include "ui/ui_directory.h"

using namespace Vantor;

namespace {

// An initializer whose every attempt fails before a service exists.
class BrokenInitializer : public VantorGameInitializer {
 protected:
  // Throwing here means the initializer gets no provider to build services on, so the start-up has
  // to fall back.
  std::shared_ptr<Tessary::IPlatformProvider> CreatePlatformProvider() const override {
    throw std::runtime_error("no platform today");
  }
};

class StartupTest : public testing::Test {
 protected:
  StartupTest() {
    Tessary::Services::Clear();
    Engine::Files::SetReadOnlyDataPath(TestSupport::SourceDir() / "assets");
    Engine::Http::SetTransport(web);
    RegisterFrontendScreens(ScreenRegistry::Instance());  // the shipped dialogs, whatever a test before put there
    RegisterGameScenes(runtime.Scenes(), options);
  }
  ~StartupTest() override {
    Tessary::Services::Clear();
    Engine::Http::SetTransport(nullptr);
  }
  // The boot scene again, with the services of a configuration file.
  void UseConfig(const std::string& text) {
    options.config = Tessary::ServiceConfigFile::Parse(text);
    RegisterGameScenes(runtime.Scenes(), options);
  }
  bool LoginOpen() {
    auto* directory = Tessary::UIDirectory::Instance();
    return directory && directory->Exists("LoginMobile") && directory->Get("LoginMobile")->IsOpen();
  }
  TestSupport::TempDataFolder data;
  Engine::Runtime runtime;
  std::shared_ptr<Engine::ScriptedWebTransport> web = std::make_shared<Engine::ScriptedWebTransport>();
  GameSceneOptions options = [] {
    GameSceneOptions o;
    o.useSystemCredentialStore = false;
    return o;
  }();
};

TEST_F(StartupTest, BrokenServicesAndNoLoginDialogStillReachTheTitleWithLocalSaves) {
  // The part is registered with a builder that creates nothing, which leaves the Core scene
  // without a login dialog to wait for.
  ScreenRegistry::Instance().RegisterScenePart(SceneNames::Core, ScenePartNames::Dialogs, [](const ScreenContext&) {});
  bool ready = false;
  runtime.Scenes().Register("BrokenBoot", [&](Engine::Scene& scene) {
    Engine::Object* boot = scene.CreateRoot("Boot");
    boot->AddComponent<BrokenInitializer>();
    auto* startup = boot->AddComponent<Startup>();
    // The hook is set once AddComponent has returned, so the test relies on Startup calling it
    // later than that.
    startup->onServicesReady = [&] { ready = true; };
  });
  runtime.Scenes().LoadNow("BrokenBoot");
  // Both halves matter: Frontend can be loaded while the boot scene is still there, and the start
  // is over when the boot scene has gone too.
  ASSERT_TRUE(runtime.RunUntil([&] { return runtime.Scenes().GetSceneByName("Frontend") &&
                                            !runtime.Scenes().GetSceneByName("BrokenBoot"); }, 30));
  EXPECT_TRUE(ready);
  // Stops the test here if a service is missing, since the next lines dereference them.
  ASSERT_TRUE(Tessary::Services::SaveManager && Tessary::Services::SessionManager && Tessary::Services::AnalyticsManager);
  EXPECT_FALSE(Tessary::Services::SessionManager->IsLoggedIn());
  EXPECT_EQ(runtime.Scenes().ActiveScene()->Name(), "Core");
  EXPECT_NE(VantorGameManager::VantorInstance()->ActiveChallenge(), nullptr);  // the game's own state
  // The save is run to its end, and its local half is what has to succeed.
  EXPECT_TRUE(runtime.RunUntilComplete(Tessary::Services::SaveManager->Save()).LocalSuccess);
}

// Once start-up has unloaded the boot scene, losing and regaining focus still counts: time away is
// not play time, and after a long absence a new analytics session begins.
TEST_F(StartupTest, FocusChangesAreHandledAfterTheBootSceneIsGone) {
  ScreenRegistry::Instance().RegisterScenePart(SceneNames::Core, ScenePartNames::Dialogs, [](const ScreenContext&) {});
  runtime.Scenes().LoadNow("Boot");
  ASSERT_TRUE(runtime.RunUntil([&] { return runtime.Scenes().GetSceneByName("Frontend") &&
                                            !runtime.Scenes().GetSceneByName("Boot"); }, 30));
  runtime.RunFrames(2);
  auto& saves = *Tessary::Services::SaveManager;
  saves.RecordPlaytimeStopwatch();
  saves.SaveState().TimePlayed = 0;
  const Engine::Guid session = Tessary::Services::AnalyticsManager->SessionId();
  Engine::Application::SetFocused(false);
  runtime.RunFrames(1);
  EXPECT_NE(Tessary::Services::suspendTime, Engine::DateTime());
  runtime.RunFor(301);
  Engine::Application::SetFocused(true);
  runtime.RunFrames(1);
  saves.RecordPlaytimeStopwatch();
  EXPECT_LT(saves.SaveState().TimePlayed, 1.0);
  EXPECT_NE(Tessary::Services::AnalyticsManager->SessionId(), session);
}

// Without a configured site (the built-in placeholders) there is no login to offer: none is shown or
// sent, and the game opens on the title with local saves. A configuration that names a site offers it.
TEST_F(StartupTest, WithoutAConfiguredSiteNoLoginIsOfferedOrSent) {
  runtime.Scenes().LoadNow("Boot");
  bool everShown = false;
  ASSERT_TRUE(runtime.RunUntil([&] {
    everShown |= LoginOpen();
    return runtime.Scenes().GetSceneByName("Frontend") && !runtime.Scenes().GetSceneByName("Boot");
  }, 30));
  EXPECT_FALSE(everShown);
  for (const auto& request : web->Requests()) EXPECT_EQ(request.url.find("service_"), std::string::npos) << request.url;
  EXPECT_TRUE(runtime.RunUntilComplete(Tessary::Services::SaveManager->Save()).LocalSuccess);
}

TEST_F(StartupTest, AConfiguredSiteIsOfferedForLogin) {
  UseConfig(R"({"api": {"restUrl": "https://school.example.net/services/rest/service_"}})");
  runtime.Scenes().LoadNow("Boot");
  EXPECT_TRUE(runtime.RunUntil([&] { return LoginOpen(); }, 30));
}

TEST_F(StartupTest, TheLoginDialogHoldsTheStartUntilItCloses) {
  Engine::Weak<Tessary::UIRoot> login;
  ScreenRegistry::Instance().RegisterScenePart(SceneNames::Core, ScenePartNames::Dialogs, [&](const ScreenContext& c) {
    Engine::Object* object = Engine::Object::Create("LoginMobile", c.canvas);
    object->SetActive(false);
    auto* root = object->AddComponent<Tessary::UIRoot>();
    root->m_id = "LoginMobile";
    login = root;
  });
  runtime.Scenes().LoadNow("Boot");
  ASSERT_TRUE(runtime.RunUntil([&] { return login && login->IsOpen(); }, 30));
  runtime.RunFor(10);
  EXPECT_EQ(runtime.Scenes().GetSceneByName("Frontend"), nullptr);  // nothing after the login yet
  EXPECT_NE(runtime.Scenes().GetSceneByName("Boot"), nullptr);
  // The prompt stands over the title's night scene, not a bare screen.
  Engine::Object* backdrop = runtime.Scenes().GetSceneByName("Boot")->Find("BootCanvas/Sky");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_TRUE(backdrop->ActiveInHierarchy());
  login->Close();
  EXPECT_TRUE(runtime.RunUntil([&] { return runtime.Scenes().GetSceneByName("Frontend") &&
                                           !runtime.Scenes().GetSceneByName("Boot"); }, 30));
}

TEST_F(StartupTest, APageWithItsOwnAccountPagesGetsTheWebLoginDialog) {
  EXPECT_STREQ(Startup::LoginDialogId(), "LoginMobile");  // no hosting page
  // The page lasts until the end of the test, so the start-up below sees it as well as these
  // direct checks.
  TestSupport::ScopedHostPage page;
  EXPECT_STREQ(Startup::LoginDialogId(), "LoginMobile");  // a page without account pages
  page->hasAccountPage = true;

  // Looking up an id that is not there yet inserts an empty handle, which tests as false, so the
  // wait below may run before the dialogs are built.
  std::map<std::string, Engine::Weak<Tessary::UIRoot>> dialogs;
  ScreenRegistry::Instance().RegisterScenePart(SceneNames::Core, ScenePartNames::Dialogs, [&](const ScreenContext& c) {
    // Both dialogs exist, so a wrong choice would show up as LoginMobile opening.
    for (const char* id : {"LoginMobile", "LoginWeb"}) {
      Engine::Object* object = Engine::Object::Create(id, c.canvas);
      object->SetActive(false);
      auto* root = object->AddComponent<Tessary::UIRoot>();
      root->m_id = id;
      dialogs[id] = root;
    }
  });
  runtime.Scenes().LoadNow("Boot");
  ASSERT_TRUE(runtime.RunUntil([&] { return dialogs["LoginWeb"] && dialogs["LoginWeb"]->IsOpen(); }, 30));
  EXPECT_FALSE(dialogs["LoginMobile"]->IsOpen());
  dialogs["LoginWeb"]->Close();
  EXPECT_TRUE(runtime.RunUntil([&] { return runtime.Scenes().GetSceneByName("Frontend") &&
                                           !runtime.Scenes().GetSceneByName("Boot"); }, 30));
  // Checked again after the start has finished, in case the mobile dialog followed the web one.
  EXPECT_FALSE(dialogs["LoginMobile"]->IsOpen());
}

}  // namespace

// Core is loaded on its own, without the boot scene. The term is requested from the glossary
// manager and not from the pop-up, so the test covers the way from the request to the opened
// dialog.
TEST_F(StartupTest, TheCoreScenesGlossaryPopUpAnswersATappedTermAndEscapeClosesIt) {
  runtime.Scenes().LoadNow("Core");
  runtime.Step();
  auto* glossary = Brindle::GlossaryManager::Instance();
  auto* directory = Tessary::UIDirectory::Instance();
  ASSERT_TRUE(glossary && directory && directory->Exists("GlossaryPopup"));
  auto* popup = directory->Get<Brindle::GlossaryPopup>("GlossaryPopup");
  glossary->RequestGlossary("quarantine");
  runtime.RunFor(1);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_FALSE(popup->termField->GetText().empty());
  EXPECT_FALSE(popup->definitionField->GetText().empty());
  // Calls the closing operation directly; no key press is simulated.
  EXPECT_TRUE(Engine::EventSystem::Current().CloseTopmostDialog());
  runtime.RunFor(1);
  EXPECT_FALSE(popup->IsOpen());
}

