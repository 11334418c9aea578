// The browser module: starts the engine with the web backend and opens the game at its start.
// The bundle's assets are preloaded at /assets; saves live under /data, kept in IndexedDB: the game
// starts once they are loaded.
#include <memory>
#include <string>

#include "engine/files.h"
#include "engine/host_page.h"
#include "engine/platform/web/aria_mirror.h"
#include "engine/platform/web/fetch_transport.h"
#include "engine/platform/web/host_page_web.h"
#include "engine/platform/web/persistent_storage.h"
#include "engine/platform/web/web_audio_output.h"
#include "engine/platform/web/web_audio_voice_files.h"
#include "engine/platform/web/web_platform.h"
#include "engine/runtime.h"
#include "game/scenes/game_scenes.h"
#include "text_audio/language_manager.h"

int main() {
  Engine::Files::SetReadOnlyDataPath("/assets");
  Engine::Files::SetPersistentDataPath("/data");
  Engine::Runtime::Options runtimeOptions;
  runtimeOptions.virtualClock = false;
  static Engine::Runtime runtime(runtimeOptions);  // lives on after main: the browser runs the loop
  static Engine::Web::Platform platform(runtime);
  Engine::Web::FetchTransport::Install();  // the services' requests go through the page's fetch
  Engine::HostPage::Install(std::make_shared<Engine::Web::BrowserHostPage>());
  Engine::Web::MirrorOptions mirrorOptions;
  mirrorOptions.language = [] {
    auto* languages = Brindle::LanguageManager::Instance();
    return languages && languages->Current() ? languages->Current()->GetLanguageCode().ToString() : std::string();
  };
  static Engine::Web::AriaMirror mirror(runtime, mirrorOptions);  // the accessibility tree as page elements
  Engine::Web::InstallWebAudio();
  Engine::Web::InstallVoiceFileFetch("/assets/VO", "VO/");  // voice files stay beside the page until needed
  Vantor::GameSceneOptions gameOptions;
  gameOptions.useSystemCredentialStore = false;  // the browser holds the session (cookies)
  Vantor::RegisterGameScenes(runtime.Scenes(), gameOptions);
  Engine::Web::PersistentStorage::Mount("/data", [] { runtime.Scenes().LoadNow("Boot"); });
  platform.RunMainLoop();
}
