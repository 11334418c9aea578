/*
 * Builds the front end's scenes for the tests and reaches into them by path. The constructor
 * points file loading at the assets and sets up the mixer groups; the destructor undoes the
 * process-wide state, so that one test does not leak into the next. A test first puts services in
 * the registry with UseFakes or UseServices, then calls LoadCore, and then LoadFrontend if it
 * needs the title, since that scene reuses the orientation LoadCore found. Find searches the
 * loaded scenes, and Shown and Press build on it.
 */
#include "engine/speech.h"
#include "frontend_fixture.h"

#include <cstdlib>

#include "engine/audio/audio_mixer.h"
#include "engine/files.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "services/session_manager.h"
#include "text_audio/language_manager.h"
#include "text_audio/localization_language.h"
#include "ui/frontend/frontend.h"
#include "ui/settings/self_voicing.h"

namespace FrontendTest {

namespace {
// A non-empty VANTOR_SOURCE_DIR wins over the folder fixed at build time; with "/src" the result
// is "/src/assets".
std::filesystem::path Assets() {
  const char* source = std::getenv("VANTOR_SOURCE_DIR");
  return std::filesystem::path(source && *source ? source : VANTOR_BUILT_FROM_SOURCE_DIR) / "assets";
}
}  // namespace

FrontendFixture::FrontendFixture() {
  Engine::Files::SetReadOnlyDataPath(Assets());
  Engine::AudioMixer::Main().Clear();
  // Each group is named after its parameter, so "MasterVolume" belongs to "MasterVolumeGroup".
  for (const char* parameter : {"MasterVolume", "VoiceVolume", "SoundEffectsVolume", "BGMVolume"})
    Engine::AudioMixer::Main().AddGroup(std::string(parameter) + "Group", {}, parameter);
}

// The members, the runtime among them, are still alive while this body runs.
FrontendFixture::~FrontendFixture() {
  Tessary::SelfVoicing::SetEnabled(false);
  Engine::Speech::SetSynthesizer(nullptr);
  Tessary::Services::Clear();
  Engine::AudioMixer::Main().Clear();
}

// Leaves the auth and remote members alone: a test that brings its own services must keep its own
// pointers to them. Both managers share one account service, and the session manager works on the
// same save manager the registry holds.
void FrontendFixture::UseServices(std::shared_ptr<Tessary::IAuthService> authService,
                                  std::shared_ptr<Tessary::IStateService> state) {
  auto saves = std::make_shared<Tessary::SaveManager>(authService, state, std::make_shared<ServicesTest::TestSaveState>());
  Tessary::Services::SaveManager = saves;
  Tessary::Services::SessionManager = std::make_shared<Tessary::SessionManager>(authService, analytics, saves);
}

void FrontendFixture::UseFakes() {
  auth = std::make_shared<ServicesTest::FakeAuthService>();
  remote = std::make_shared<ServicesTest::FakeStateService>();
  UseServices(auth, remote);
}

void FrontendFixture::LoadCore(const std::string& language) {
  // Read once, here, so the display must have its size before this call. A canvas of 1080 by 1920
  // is portrait; a square one counts as landscape.
  portrait = Engine::Display::CanvasSize().y > Engine::Display::CanvasSize().x;
  runtime.Scenes().Register("Core", [this, language](Engine::Scene& scene) {
    Engine::Object* canvas = scene.CreateRoot("Core");
    canvas->AddComponent<Engine::Canvas>()->sortOrder = 10;
    auto en = Brindle::LocalizationLanguage::Load("strings/en.json");
    auto es = Brindle::LocalizationLanguage::Load("strings/es.json");
    // Any language other than "es" starts in English.
    Engine::Object::Create("Languages", canvas)
        ->AddComponent<Brindle::LanguageManager>(std::vector<Brindle::LanguagePtr>{en, es}, language == "es" ? es : en);
    Engine::Object::Create("Directory", canvas)->AddComponent<Tessary::UIDirectory>();
    Tessary::ScreenCanvas where{canvas, portrait};
    Tessary::BuildLoader(where);
    dialogs = Tessary::BuildDialogs(where);
    Tessary::BuildSettings(where);
  });
  ASSERT_TRUE(runtime.Scenes().LoadNow("Core"));
  runtime.Step();
}

void FrontendFixture::LoadFrontend() {
  // Registered once, so a test can unload and load the scene again. Each load builds a new
  // controller and subscribes to it, while the counters go on from their old values.
  if (!runtime.Scenes().IsRegistered("Frontend"))
    runtime.Scenes().Register("Frontend", [this](Engine::Scene& scene) {
      Engine::Object* canvas = scene.CreateRoot("Frontend");
      canvas->AddComponent<Engine::Canvas>();
      frontEnd = Tessary::BuildFrontEnd({canvas, portrait});
      frontEnd.frontend->OnNewGame().Subscribe([this] { ++newGames; });
      frontEnd.frontend->OnContinueGame().Subscribe([this] { ++continues; });
      frontEnd.frontend->OnSaveRetrieved().Subscribe([this] { ++retrieved; });
    });
  ASSERT_TRUE(runtime.Scenes().LoadNow("Frontend"));
  runtime.Step();
}

void FrontendFixture::UnloadFrontend() {
  auto unload = runtime.Scenes().UnloadAsync("Frontend");
  runtime.RunUntilComplete(unload);
  runtime.Step();
}

void FrontendFixture::SaveWithProgress() {
  auto& saves = *Tessary::Services::SaveManager;
  runtime.RunUntilComplete(saves.Load());
  saves.SaveState().HasProgress = true;
  runtime.RunUntilComplete(saves.Save());
}

// The first match in scene order wins. Hidden objects are found too, which is why Shown and Press
// check the hierarchy themselves.
Engine::Object* FrontendFixture::Find(const std::string& path) const {
  for (Engine::Scene* scene : Engine::Scenes().LoadedScenes())
    for (Engine::Object* root : scene->RootObjects())
      if (Engine::Object* found = root->Find(path)) return found;
  return nullptr;
}

bool FrontendFixture::Shown(const std::string& path) const {
  Engine::Object* o = Find(path);
  return o && o->ActiveInHierarchy();
}

// Checks what a player would need, a visible and usable button, before pressing. A failed
// assertion leaves only this function; the calling test is marked failed but goes on.
void FrontendFixture::Press(const std::string& path) {
  Engine::Object* o = Find(path);
  ASSERT_TRUE(o) << path;
  auto* button = o->GetComponent<Engine::Button>();
  ASSERT_TRUE(button) << path;
  ASSERT_TRUE(o->ActiveInHierarchy()) << path << " is hidden";
  ASSERT_TRUE(button->IsInteractable()) << path << " is not interactable";
  button->Press();
}

}  // namespace FrontendTest
