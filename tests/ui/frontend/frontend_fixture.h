// The front end's screens on the virtual clock: a core scene (directory, languages, loader, dialogs,
// settings) and a front-end scene (controller, splash, title, credits), over a save manager and a
// session manager whose account and state services the test chooses.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "saving/manager/save_manager.h"
#include "services/fake_analytics.h"
#include "services/services.h"
#include "services/services_test_support.h"
#include "ui/screens/frontend_screens.h"

namespace FrontendTest {

class FrontendFixture : public testing::Test {
 protected:
  FrontendFixture();
  ~FrontendFixture() override;

  // Wires the registry: a save manager over these services, and a session manager.
  void UseServices(std::shared_ptr<Tessary::IAuthService> auth, std::shared_ptr<Tessary::IStateService> state);
  // The fake pair most tests use (set before the first scene loads).
  void UseFakes();
  void LoadCore(const std::string& language = "en");
  void LoadFrontend();
  void UnloadFrontend();
  // Loads the save, sets progress and saves (locally, and remotely when logged in).
  void SaveWithProgress();

  Engine::Object* Find(const std::string& path) const;  // "Titlescreen/Menu/NewGame", in any loaded scene
  bool Shown(const std::string& path) const;              // found and active in the hierarchy
  void Press(const std::string& path);                    // presses the button there (fails if not usable)
  template <typename T>
  T* Root(const std::string& id) const;

  Engine::Runtime runtime;
  ServicesTest::TempDataFolder data;
  std::shared_ptr<ServicesTest::FakeAuthService> auth;
  std::shared_ptr<ServicesTest::FakeStateService> remote;
  std::shared_ptr<ServicesTest::FakeAnalytics> analytics = std::make_shared<ServicesTest::FakeAnalytics>();
  Tessary::DialogScreens dialogs;
  Tessary::FrontEndScreens frontEnd;
  int newGames = 0, continues = 0, retrieved = 0;
  bool portrait = false;
};

}  // namespace FrontendTest

#include "ui/ui_directory.h"

template <typename T>
T* FrontendTest::FrontendFixture::Root(const std::string& id) const {
  auto* directory = Tessary::UIDirectory::Instance();
  return directory ? directory->Get<T>(id) : nullptr;
}
