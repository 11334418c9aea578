// The decision, briefing and results screens' fixture: the shipped content and string tables, a
// game manager holding a fresh challenge state on the virtual clock, and a recorder of gameplay
// events. Kennedy's Race to the Moon is chosen; findings are discovered by id.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/content_loader.h"
#include "content/runtime_challenge.h"
#include "engine/files.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "game/vantor_game_manager.h"
#include "game/game_fixture.h"
#include "source_dir.h"
#include "text_audio/language_manager.h"
#include "text_audio/localization_language.h"

namespace VantorTest {

inline std::filesystem::path ShippedAssets() { return TestSupport::SourceDir() / "assets"; }

class DecisionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Files::SetReadOnlyDataPath(ShippedAssets());
    Vantor::ContentProblems problems;
    content = Vantor::LoadGameContent(ShippedAssets(), problems);
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    english = Brindle::LocalizationLanguage::Load("strings/en.json");
    spanish = Brindle::LocalizationLanguage::Load("strings/es.json");
    ASSERT_TRUE(english && spanish);
    Engine::Object::Create("LanguageManager")
        ->AddComponent<Brindle::LanguageManager>(std::vector<Brindle::LanguagePtr>{english, spanish}, english);
    challenge = std::make_shared<Vantor::RuntimeChallenge>();
    challenge->Reset();
    manager = Engine::Object::Create("GameManager")->AddComponent<Vantor::VantorGameManager>();
    manager->SetContentDatabase(&content->catalogue.catalogue);
    manager->SetInterviewData(&content->database, &content->settings);
    manager->presidents = content->catalogue.presidents;
    manager->SetSaveStateSource([this] { return challenge.get(); });
    manager->InitializeGameManager();
  }

  template <typename T>
  T* Find(const std::string& id) const {
    return content->catalogue.catalogue.Get<T>(id);
  }
  // Kennedy and the Race to the Moon.
  void ChooseMoon() {
    manager->SelectPresident(*content->catalogue.presidents[0]);
    manager->SelectChallenge(0);
  }
  void Discover(const std::vector<std::string>& ids) {
    for (const auto& id : ids) challenge->DiscoverMoment(Find<Vantor::AhaMomentData>(id));
  }
  std::string English(const std::string& key) const { return english->Get(key); }

  Engine::Runtime runtime;
  EventRecorder events;
  std::unique_ptr<Vantor::GameContent> content;
  Brindle::LanguagePtr english, spanish;
  std::shared_ptr<Vantor::RuntimeChallenge> challenge;
  Vantor::VantorGameManager* manager = nullptr;
};

}  // namespace VantorTest
