#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "analytics/analytics_manager.h"
#include "analytics/device_info_provider.h"
#include "engine/anim/timeline.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "text_audio/glossary/glossary_fixture.h"
#include "saving/manager/save_manager.h"
#include "services/platform_info.h"
#include "services/services.h"
#include "ui/glossary_popup.h"
#include "ui/ui_directory.h"
#include "fake_account.h"

namespace {

using namespace Brindle;

// Answers saves and loads with default results, so a SaveManager can be built without any backend
// or stored state.
class OfflineState : public Tessary::IStateService {
 public:
  Engine::Task<SaveResult> Save(const std::string&, int32_t, int64_t) override {
    return Engine::Task<SaveResult>::FromResult({});
  }
  Engine::Task<LoadResult> Load() override { return Engine::Task<LoadResult>::FromResult({}); }
};
// Reports a logged-out user and answers a batch with {false, 0, nullopt} without looking at it.
// The recorded events are therefore checked in the journal, not in anything sent.
class OfflineEvents : public Tessary::IUserEventService {
 public:
  bool IsLoggedIn() const override { return false; }
  std::string UserId() const override { return "-1"; }
  Engine::Task<Tessary::SendEventsResult> SendEvents(const Tessary::ClientEventBatch&) override {
    return Engine::Task<Tessary::SendEventsResult>::FromResult({false, 0, std::nullopt});
  }
};
class PlainState : public Tessary::BaseSaveState {
 protected:
  void OnSerialize(Tessary::Serializer&) override {}
  void OnReset() override {}
};

class GlossaryPopupTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // The random suffix keeps runs on the same machine from sharing a directory, which matters
    // because TearDown deletes it with its contents.
    data = std::filesystem::temp_directory_path() / ("vantor-glossary-test-" + std::to_string(rd()));
    std::filesystem::create_directories(data);
    // Set before the managers are built, so a path they derive from it already lies in the
    // temporary directory.
    Engine::Files::SetPersistentDataPath(data);
    auth = std::make_shared<TestSupport::FakeAccount>();
    Tessary::Services::SaveManager =
        std::make_shared<Tessary::SaveManager>(auth, std::make_shared<OfflineState>(), std::make_shared<PlainState>());
    Tessary::Services::AnalyticsManager = std::make_shared<Tessary::AnalyticsManager>(
        std::make_shared<OfflineEvents>(),
        std::make_shared<Tessary::DeviceInfoProvider>(std::make_shared<Tessary::BrowserInfoProvider>(),
                                                      std::make_shared<Tessary::PlatformProvider>()),
        "org.example.vantor");

    Engine::Object::Create("Directory")->AddComponent<Tessary::UIDirectory>();
    Engine::Object* o = Engine::Object::Create("Popup", world.canvas);
    // The object is inactive before the component is added, so the popup does not start while its
    // field pointers are still unset.
    o->SetActive(false);
    popup = o->AddComponent<GlossaryPopup>();
    popup->termField = Engine::Object::Create("Term", o)->AddComponent<Engine::Text>();
    popup->definitionField = Engine::Object::Create("Definition", o)->AddComponent<Engine::Text>();
    popup->closeButton = Engine::Object::Create("Close", o)->AddComponent<Engine::Button>();
    // The show takes 0.2 s and the hide 0.4 s. Running 0.2 s after a close therefore lands in the
    // middle of the hide.
    popup->toOnTimeline = o->AddComponent<Engine::Timeline>(Timeline(0.2));
    popup->toOffTimeline = o->AddComponent<Engine::Timeline>(Timeline(0.4));
    Tessary::UIDirectory::Instance()->Register(popup);  // initializes it: listening from now on
    runtime.Step();
  }
  void TearDown() override {
    // The managers sit in globals and would outlast the fixture. They are cleared first, before
    // the directory they were given is deleted.
    Tessary::Services::Clear();
    std::error_code ec;
    // The overload with an error code reports a failed delete there instead of throwing, so
    // leftovers on disk do not fail a test.
    std::filesystem::remove_all(data, ec);
  }
  static std::shared_ptr<const Engine::TimelineAsset> Timeline(double seconds) {
    auto asset = Engine::TimelineAsset::FromJson({{"duration", seconds}, {"tracks", nlohmann::json::array()}});
    return std::make_shared<Engine::TimelineAsset>(*asset);
  }
  std::string Term() { return popup->termField->GetText(); }
  std::string Definition() { return popup->definitionField->GetText(); }

  // Declared before world, so it is constructed first and destroyed last, while the objects of
  // world still have a runtime.
  Engine::Runtime runtime;
  GlossaryTest::World world;
  std::filesystem::path data;
  std::shared_ptr<TestSupport::FakeAccount> auth;
  // Not owned here: the component belongs to the object it was added to in SetUp.
  GlossaryPopup* popup = nullptr;
};

TEST_F(GlossaryPopupTest, ShowsTheTappedTermInTheCurrentLanguageAndRecordsIt) {
  EXPECT_FALSE(popup->GetObject()->ActiveSelf());
  // The language changes before the request, so the Spanish text shows that the popup looks up the
  // language when it opens.
  world.languages->ChangeLanguage(world.es);
  world.glossary->RequestGlossary("satellite");
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(popup->toOnTimeline->IsPlaying());
  EXPECT_EQ(Term(), "satélite");
  EXPECT_EQ(Definition(), "Un objeto en órbita.");
  std::string journal = Tessary::Services::AnalyticsManager->CurrentJournal().ToJson();
  EXPECT_NE(journal.find("\"glossaryUsed\""), std::string::npos) << journal;
  EXPECT_NE(journal.find("\"satellite\""), std::string::npos);
  EXPECT_NE(journal.find(Tessary::Services::SaveManager->SaveState().PlaythroughId.ToString()), std::string::npos);

  // Switching back to English makes an ignored request visible: had the second one been handled,
  // the term would no longer read "satélite".
  world.languages->ChangeLanguage(world.en);
  world.glossary->RequestGlossary("satellite");  // open already: ignored
  EXPECT_EQ(Term(), "satélite");
}

TEST_F(GlossaryPopupTest, ClosesAfterItsHideTimelineAndIgnoresRepeatedCloses) {
  int closed = 0;
  popup->OnClose.Subscribe([&] { ++closed; });
  world.glossary->RequestGlossary("satellite");
  popup->closeButton->Press();
  EXPECT_TRUE(popup->IsClosing());
  EXPECT_TRUE(popup->toOffTimeline->IsPlaying());
  // Half of the 0.4 s hide has passed, so the next press meets a popup that is closing but still
  // open.
  runtime.RunFor(0.2);
  popup->closeButton->Press();  // already closing
  EXPECT_TRUE(popup->IsOpen());
  // The bound of 2 turns a close that never finishes into a failure instead of a hang. It is an
  // ASSERT because the later request needs a closed popup; an open one ignores requests.
  ASSERT_TRUE(runtime.RunUntil([&] { return !popup->IsOpen(); }, 2));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(popup->IsClosing());
  EXPECT_FALSE(popup->GetObject()->ActiveSelf());

  // An id the glossary lacks: the popup opens with the id and no definition, and says so in the log.
  Engine::LogCapture log;
  world.glossary->RequestGlossary("warp_drive");
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(Term(), "warp_drive");
  EXPECT_EQ(Definition(), "");
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "warp_drive"));
}

TEST_F(GlossaryPopupTest, LinksOfAnyTextOpenByKeyboardWhileLinksAreOn) {
  Engine::Object* notes = Engine::Object::Create("Notes", world.canvas);
  notes->Transform().Place({0, 0}, {1200, 80}, {100, 100});
  notes->Transform().pivot = {0, 0};
  auto* text = notes->AddComponent<Engine::Text>();
  text->SetText("A <link=satellite>satellite</link> circles the Earth.");
  text->raycastTarget = false;
  auto& events = Engine::EventSystem::Current();
  events.KeyDown(Engine::Key::Tab);
  ASSERT_EQ(events.FocusedLinkText(), text);
  events.KeyDown(Engine::Key::Enter);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(Term(), "satellite");
  popup->closeButton->Press();
  ASSERT_TRUE(runtime.RunUntil([&] { return !popup->IsOpen(); }, 2));

  world.glossary->SetLinksEnabled(false);
  events.SetFocus(nullptr);
  events.KeyDown(Engine::Key::Tab);
  EXPECT_EQ(events.FocusedLinkText(), nullptr);
  events.FocusLink(text, 0);
  events.KeyDown(Engine::Key::Enter);
  EXPECT_FALSE(popup->IsOpen());
}

}  // namespace
