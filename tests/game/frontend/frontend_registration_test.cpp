// The front end's scene parts as the game's scene builders use them: autoplay hints on the controls
// the run presses, and the dialog hooks of the save wrapper and the director.
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "game/contracts/autoplay_hint.h"
#include "game/contracts/dialog_hooks.h"
#include "game/contracts/screen_registry.h"
#include "game/frontend/frontend_registration.h"
#include "text_audio/language_manager.h"
#include "ui/dialogs/disconnected_ui.h"
#include "ui/dialogs/resolve_save_conflict_ui.h"
#include "ui/frontend/frontend.h"
#include "ui/ui_directory.h"
#include "ui/frontend/frontend_fixture.h"

namespace {

using namespace Vantor;

// Builds the core and front-end scenes from registered scene parts and checks the hints and dialog
// hooks found there afterwards. SetUp fills the registry first, then registers a builder for each
// scene and loads Core before Frontend; the builder makes a canvas and adds the parts the registry
// names for its scene. The tests look objects up by path, press controls and call the hooks, which
// are static state shared between tests.
class FrontendRegistration : public FrontendTest::FrontendFixture {
 protected:
  void SetUp() override {
    UseFakes();
    RegisterFrontendScreens(registry);
    // The builder runs later, when the scene is loaded, so it copies the name pointer; the loop
    // variable is gone by then.
    for (const char* name : {SceneNames::Core, SceneNames::Frontend})
      runtime.Scenes().Register(name, [this, name](Engine::Scene& scene) {
        Engine::Object* canvas = scene.CreateRoot(name);
        // The name is a const char*, so it is wrapped in std::string to compare the text and not
        // the addresses.
        canvas->AddComponent<Engine::Canvas>()->sortOrder = std::string(name) == SceneNames::Core ? 10 : 0;
        if (std::string(name) == SceneNames::Core) {
          // Languages and the UI directory are created before Core's own parts, and Core is loaded
          // before Frontend, so the parts of both scenes are built with them in place.
          auto en = Brindle::LocalizationLanguage::Load("strings/en.json");
          Engine::Object::Create("Languages", canvas)
              ->AddComponent<Brindle::LanguageManager>(std::vector<Brindle::LanguagePtr>{en}, en);
          Engine::Object::Create("Directory", canvas)->AddComponent<Tessary::UIDirectory>();
        }
        for (const std::string& part : registry.ScenePartNamesOf(name))
          registry.BuildScenePart(name, part, {&scene, canvas, false});
      });
    runtime.Scenes().LoadNow(SceneNames::Core);
    runtime.Scenes().LoadNow(SceneNames::Frontend);
    runtime.Step();
  }
  // Without this the hooks would stay set after the fixture's scenes and runtime are gone.
  void TearDown() override { DialogHooks::Clear(); }
  // Null both when the path leads to no object and when the object has no hint.
  const AutoplayHint* HintAt(const std::string& path) {
    Engine::Object* o = Find(path);
    return o ? o->GetComponent<AutoplayHint>() : nullptr;
  }
  ScreenRegistry registry;
};

TEST_F(FrontendRegistration, TheControlsTheAutoplayPressesCarryHints) {
  struct Case {
    const char* path;
    const char* stage;
    const char* action;
  };
  // The three title controls need an action each, while the dialogs share one stage and one
  // action.
  for (Case c : {Case{"Titlescreen/Menu/NewGame", AutoplayStage::Title, AutoplayAction::NewGame},
                 Case{"Titlescreen/Menu/Continue", AutoplayStage::Title, AutoplayAction::Continue},
                 Case{"Titlescreen/ConfirmNewGame/Card/Confirm", AutoplayStage::Title, AutoplayAction::Confirm},
                 Case{"LoginMobile/Card/Prompt/Skip", AutoplayStage::Dialog, AutoplayAction::Accept},
                 Case{"DisconnectedLoad/Card/Content/ContinueLocal", AutoplayStage::Dialog, AutoplayAction::Accept},
                 Case{"ResolveSaveConflict/Card/Actions/ChooseLocal", AutoplayStage::Dialog, AutoplayAction::Accept}}) {
    const AutoplayHint* hint = HintAt(c.path);
    ASSERT_TRUE(hint) << c.path;
    EXPECT_EQ(hint->stage, c.stage) << c.path;
    EXPECT_EQ(hint->action, c.action) << c.path;
  }
  EXPECT_TRUE(Tessary::FrontendBase::Instance());
}

TEST_F(FrontendRegistration, TheSaveConflictHookAsksOverwriteOrQuitAndAnswersOnce) {
  ASSERT_TRUE(DialogHooks::openSaveConflict);
  int resolved = 0, quits = 0;
  DialogHooks::openSaveConflict([&] { ++resolved; }, [&] { ++quits; });
  auto* dialog = Root<Tessary::ResolveSaveConflictUI>("ResolveSaveConflict");
  ASSERT_TRUE(dialog->IsOpen());
  EXPECT_EQ(dialog->Mode(), Tessary::ResolveSaveConflictUI::ModeEnum::OverwriteOrQuit);
  Press("ResolveSaveConflict/Card/Actions/Quit");
  ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->IsOpen(); }, 2));
  EXPECT_EQ(quits, 1);
  dialog->OnResolved.Raise();  // a later answer of another opener reaches nobody here
  // Stays 0 only if the Quit answer also dropped the resolve handler; one left behind would make
  // it 1.
  EXPECT_EQ(resolved, 0);
}

TEST_F(FrontendRegistration, TheUploadHookOffersRetryAndLogout) {
  ASSERT_TRUE(DialogHooks::openDisconnectedUpload);
  int retries = 0, logouts = 0;
  DialogHooks::openDisconnectedUpload([&] { ++retries; }, [&] { ++logouts; });
  Press("DisconnectedUpload/Card/Content/Retry");
  // The wait ends as soon as the retry arrives, so the logout check covers the time up to then.
  ASSERT_TRUE(runtime.RunUntil([&] { return retries == 1; }, 2));
  EXPECT_EQ(logouts, 0);
}

}  // namespace
