// Every front-end screen and dialog painted headless with real fonts, in English and Spanish, in
// landscape and portrait; the pictures are kept in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/display.h"
#include "engine/ui/input_field.h"
#include "frontend_fixture.h"
#include "ui/dialogs/disconnected_ui.h"
#include "saving/storage_problems.h"
#include "ui/dialogs/login_mobile.h"
#include "ui/dialogs/resolve_save_conflict_ui.h"
#include "ui/frontend/credits.h"
#include "ui/frontend/loader.h"
#include "ui/frontend/splash_sequence.h"
#include "ui/frontend/titlescreen.h"
#include "ui/settings/settings_panel.h"

namespace FrontendTest {
namespace {

// A non-empty VANTOR_SCREENSHOTS replaces the folder set at build time. The folder is created if
// it is missing, and an existing one is kept.
std::filesystem::path ShotsFolder() {
  const char* chosen = std::getenv("VANTOR_SCREENSHOTS");
  std::filesystem::path dir = chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(VANTOR_FRONTEND_SHOTS);
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs each test once per parameter: language, window width, window height.
class Screenshots : public FrontendFixture, public testing::WithParamInterface<std::tuple<const char*, int, int>> {
 protected:
  void SetUp() override {
    auto [language, w, h] = GetParam();
    Engine::Sdl::PlatformOptions options;
    options.headless = true;
    options.width = w;
    options.height = h;
    // Has to come before LoadCore, which reads the canvas size to choose between the portrait and
    // the landscape layout.
    platform = std::make_unique<Engine::Sdl::Platform>(runtime, options);
    UseFakes();
    LoadCore(language);
  }
  void TearDown() override {
    // The platform goes first, then the shared display gets its usual size back, so that a
    // portrait run does not change the layout of later tests in the same process.
    platform.reset();
    Engine::Display::SetWindowSize(1920, 1080);
  }
  void Shot(const std::string& name) {
    runtime.RunFor(0.4);  // past every appearing animation
    auto [language, w, h] = GetParam();
    // Shot("title") in English at 1920 by 1080 writes title_en_landscape.png. Language and
    // orientation are part of the name, so the four runs do not overwrite each other.
    auto path = ShotsFolder() / (name + "_" + language + "_" + (w > h ? "landscape" : "portrait") + ".png");
    ASSERT_TRUE(Engine::Display::SaveFramePng(path)) << path;
  }
  template <typename T>
  T* OpenRoot(const char* id) {
    auto* root = Root<T>(id);
    root->Open();
    return root;
  }
  void CloseRoot(const char* id) {
    Root<Tessary::UIRoot>(id)->Close();
    // Lets the closing dialog disappear, so it is not in the next picture.
    runtime.RunFor(0.6);
  }
  std::unique_ptr<Engine::Sdl::Platform> platform;
};

TEST_P(Screenshots, TitleAndFrontEnd) {
  SaveWithProgress();
  LoadFrontend();
  runtime.RunFor(1.2);
  Shot("splash");
  ASSERT_TRUE(runtime.RunUntil([&] { return !Root<Tessary::SplashSequence>("Splash")->IsOpen(); }, 10));
  Shot("title");
  Press("Titlescreen/Menu/NewGame");
  Shot("title_confirm_new_game");
  Press("Titlescreen/ConfirmNewGame/Card/Cancel");
  Press("Titlescreen/Menu/Credits");
  runtime.RunFor(2);
  Shot("credits");
  // The roll names every library and typeface the game ships with, each with its licence, in the
  // language shown (no key is missing).
  std::string roll;
  for (auto* text : Root<Tessary::Credits>("Credits")->GetObject()->GetComponentsInChildren<Engine::Text>(true)) {
    roll += text->GetText() + "\n";
    EXPECT_EQ(text->GetText().find('<'), std::string::npos) << text->GetText();
  }
  for (const char* shipped : {"SDL2", "FreeType", "HarfBuzz", "libpng", "zlib", "libcurl", "OpenSSL", "nlohmann", "libsecret",
                              "eSpeak NG", "DejaVu"})
    EXPECT_NE(roll.find(shipped), std::string::npos) << shipped;
  EXPECT_NE(roll.find(std::get<0>(GetParam()) == std::string("es") ? "Licencia MIT" : "MIT License"), std::string::npos);
  Press("Credits/Document/Close");
  Press("Titlescreen/Menu/Settings");
  Shot("settings_title");
  CloseRoot("Settings");
  auto* loader = OpenRoot<Tessary::Loader>("Loader");
  loader->SetProgress(Brindle::LocalizationKey("Core/Loading/Loading"), 0.375f);
  runtime.RunFor(0.6);
  Shot("loader");
}

TEST_P(Screenshots, Dialogs) {
  OpenRoot<Tessary::LoginMobile>("LoginMobile");
  Shot("login_prompt");
  Press("LoginMobile/Card/Prompt/Login");
  Find("LoginMobile/Card/Form/UserName")->GetComponent<Engine::InputField>()->SetText("ada");
  Find("LoginMobile/Card/Form/Password")->GetComponent<Engine::InputField>()->SetText("secret");
  Find("LoginMobile/Card/Form/LoginError")->SetActive(true);
  Shot("login_form_error");
  CloseRoot("LoginMobile");
  for (const char* id : {"DisconnectedLoad", "DisconnectedNew", "DisconnectedUpload", "DisconnectedVO", "LoginEnded", "LoginWeb"}) {
    if (std::string(id) == "LoginWeb") auth->userId = "-1";
    OpenRoot<Tessary::UIRoot>(id);
    Shot(std::string("dialog_") + id);
    CloseRoot(id);
  }
  SaveWithProgress();
  OpenRoot<Tessary::DisconnectedLoadUI>("DisconnectedLoad");
  Shot("dialog_DisconnectedLoad_with_progress");
  CloseRoot("DisconnectedLoad");
  auto* conflict = Root<Tessary::ResolveSaveConflictUI>("ResolveSaveConflict");
  conflict->SetContent(Tessary::ResolveSaveConflictUI::ModeEnum::RemoteOrLocal, Engine::DateTime::FromParts(2026, 3, 1, 9, 30),
                       Engine::DateTime::FromParts(2026, 3, 2, 18, 5));
  conflict->Open();
  Shot("dialog_conflict_remote_or_local");
  CloseRoot("ResolveSaveConflict");
  conflict->SetContent(Tessary::ResolveSaveConflictUI::ModeEnum::OverwriteOrQuit, std::nullopt, std::nullopt);
  conflict->Open();
  Shot("dialog_conflict_overwrite_or_quit");
  auth->userId = "7";
  remote->online = false;
  Press("ResolveSaveConflict/Card/Actions/Overwrite");
  ASSERT_TRUE(runtime.RunUntil([&] { return !conflict->IsResolving(); }, 5));
  Shot("dialog_conflict_failed");
  CloseRoot("ResolveSaveConflict");
  Tessary::StorageProblems::Report(std::string("cannot write data.json.new: ") + std::strerror(ENOSPC));
  runtime.RunFor(0.6);
  Shot("dialog_local_save_notice");
  Press("LocalSaveNotice/Card/Continue");
  runtime.RunFor(0.6);
  OpenRoot<Tessary::SettingsPanel>("Settings");
  Shot("settings_game");
  Press("Settings/Card/ExitToTitle");
  Shot("settings_exit_confirm");
}

// Each language is painted in both orientations, four runs for each test.
INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, Screenshots,
                         testing::Values(std::make_tuple("en", 1920, 1080), std::make_tuple("es", 1920, 1080),
                                         std::make_tuple("en", 1080, 1920), std::make_tuple("es", 1080, 1920)),
                         [](const auto& info) {
                           // Turns ("es", 1080, 1920) into "esPortrait". GoogleTest accepts only
                           // letters, digits and underscores here, and the names must differ from
                           // each other.
                           return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) > std::get<2>(info.param) ? "Landscape" : "Portrait");
                         });

}  // namespace
}  // namespace FrontendTest
