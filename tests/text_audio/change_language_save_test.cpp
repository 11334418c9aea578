// The language button keeps the player's choice in the save state.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "saving/serializer.h"
#include "services/services.h"
#include "text_audio/language_controls.h"
#include "text_audio_fixture.h"
#include "fake_account.h"

namespace {

// Adds no fields of its own: the test reads only LanguageCode, which comes from the base class.
class LanguageSaveState : public Tessary::BaseSaveState {
 protected:
  void OnSerialize(Tessary::Serializer&) override {}
  void OnReset() override {}
};
TESSARY_REGISTER_SERIALIZABLE(LanguageSaveState, "Tests.LanguageSaveState");

// An anonymous player: the save manager only needs an id and an activity number.
struct AnonymousAccount : TestSupport::FakeAccount {
  AnonymousAccount() { activityId = 1; }
};

// Never reached: the test does not save.
class NoRemoteState : public Tessary::IStateService {
 public:
  // Both calls hand back finished tasks with default results, so nothing could wait on a server.
  Engine::Task<SaveResult> Save(const std::string&, int32_t, int64_t) override { return Engine::Task<SaveResult>::FromResult({}); }
  Engine::Task<LoadResult> Load() override { return Engine::Task<LoadResult>::FromResult({}); }
};

TEST(ChangeLanguageButton, WritesTheChosenCodeIntoTheSaveState) {
  TextAudioTest::Languages l;
  auto data = std::filesystem::temp_directory_path() / "vantor_language_save_test";
  // Clears what an interrupted earlier run may have left under this fixed name.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  // Set before the save manager is built, so that it never sees the player's real data folder.
  Engine::Files::SetPersistentDataPath(data);
  Tessary::Services::SaveManager =
      std::make_shared<Tessary::SaveManager>(std::make_shared<AnonymousAccount>(), std::make_shared<NoRemoteState>(), std::make_shared<LanguageSaveState>());
  auto* object = Engine::Object::Create("Lang");
  auto* button = object->AddComponent<Engine::Button>();
  object->AddComponent<Vantor::ChangeLanguageButton>(std::vector<Brindle::LanguagePtr>{l.english, l.spanish});
  // English is current and stands first in the list, so the first press chooses Spanish and the
  // second returns to English. Comparing with an optional also fails if no code was written.
  button->Press();
  EXPECT_EQ(Tessary::Services::SaveManager->SaveState().LanguageCode, std::optional<std::string>("es"));
  button->Press();
  EXPECT_EQ(Tessary::Services::SaveManager->SaveState().LanguageCode, std::optional<std::string>("en"));
  // The save manager is shared through Services, so it is dropped before its folder goes and
  // before another test starts.
  Tessary::Services::Clear();
  std::filesystem::remove_all(data);
}

}  // namespace
