// The services in a browser build: a partner page that turns the organisation's login off logs the
// player in from its cookies, at the page's own site, and reaches the partner service's connector.
#include <gtest/gtest.h>

#include "engine/base64.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "fake_host_page.h"
#include "services/game_initializer.h"
#include "services/host_page_partner.h"
#include "services/services.h"
#include "services/session_manager.h"
#include "services_test_support.h"

using namespace Tessary;
using ServicesTest::Answer;
using ServicesTest::HeaderOf;

namespace {

// Starts the services through a game initializer on a fake browser page and checks which login the
// page's settings lead to. The page supplies an origin, a cookie text and a JSON game config. With
// displayLoginPromo false, Init picks the partner service and logs in from the cookies; with true,
// the partner is left alone. The last test reads the cookies directly, without an initializer.
class PageInitializer : public BaseGameInitializer {
 public:
  std::string GameIdentifier() const override { return "org.example.vantor"; }
  int32_t ActivityId() const override { return 30; }
  int32_t PelionGameId() const override { return 852; }
  std::shared_ptr<BaseSaveState> SaveState() const override { return std::make_shared<ServicesTest::TestSaveState>(); }

 protected:
  std::shared_ptr<ICredentialStore> CreateCredentialStore(const IPlatformProvider&) const override { return nullptr; }
};

class ServicesHostPage : public ::testing::Test {
 protected:
  // Services is shared by the whole process, so it is emptied before and after each test;
  // otherwise one test would find the managers of another.
  ServicesHostPage() { Services::Clear(); }
  ~ServicesHostPage() override { Services::Clear(); }
  Engine::Runtime runtime;
  ServicesTest::TempDataFolder folder;
  ServicesTest::ScriptedWeb web;
  TestSupport::ScopedHostPage page;
};

TEST_F(ServicesHostPage, ThePartnerHostingThePageLogsThePlayerInFromItsCookies) {
  page->origin = "https://partner.test";
  // The value U%3D1 is percent-encoded and must be decoded to U=1 before it is used.
  page->cookies = "theme=dark; pelion_session=P1; user_session=U%3D1";
  page->gameConfig = R"({"displayLoginPromo":false})";
  web->SetHandler([](const Engine::WebRequest& r) {
    // Only the login address gets a player; other requests get an empty list, which is enough for
    // Init to finish.
    return r.url.find("logged-in") != std::string::npos ? Answer(200, R"({"EntryID":"12","player_type":"student"})")
                                                        : Answer(200, "[]");
  });
  auto* initializer = runtime.Scenes().ActiveScene()->CreateRoot("Boot")->AddComponent<PageInitializer>();
  // Already known before Init, because it follows from the page's origin.
  EXPECT_EQ(initializer->PelionUrl(), "https://partner.test");
  runtime.RunUntilComplete(initializer->Init());

  ASSERT_TRUE(Services::SessionManager && Services::SaveManager);
  auto partner = std::dynamic_pointer_cast<PelionService>(Services::SessionManager->AuthService());
  ASSERT_TRUE(partner);
  EXPECT_EQ(partner->UserId(), "12");
  ASSERT_FALSE(web->Requests().empty());
  const Engine::WebRequest& login = web->Requests().front();
  EXPECT_EQ(login.url, "https://partner.test/api/players/logged-in");
  // Outside a browser the two cookies go in the header, as the page gave them (decoded).
  EXPECT_EQ(HeaderOf(login, "Cookie"), "user_session=U=1;pelion_session=P1");
  EXPECT_EQ(page->imageCaptureEnabled, 1);

  // The page's message reaches the connector, whose screenshot goes back to the page.
  Engine::Object* connector = runtime.Scenes().Persistent().Find(PelionService::CONNECTOR_NAME);
  ASSERT_NE(connector, nullptr);
  // Replaces the screen grab with fixed bytes, so the image sent to the page can be compared
  // exactly.
  connector->GetComponent<PelionConnector>()->SetScreenCapture([] { return std::string("\xff\xd8jpeg"); });
  EXPECT_TRUE(Engine::HostPage::Deliver(PelionService::CONNECTOR_NAME, "CaptureImage"));
  EXPECT_TRUE(page->images.empty());  // at the end of the frame
  // The capture waits for the end of a frame, so frames have to run before the image shows up.
  runtime.RunFrames(2);
  EXPECT_EQ(page->images, std::vector<std::string>{Engine::Base64::Encode("\xff\xd8jpeg")});
  // Deliver returns false when the named object exists but does not know the message.
  EXPECT_FALSE(Engine::HostPage::Deliver(PelionService::CONNECTOR_NAME, "Unknown"));
}

TEST_F(ServicesHostPage, WithoutTheOrganisationsLoginTurnedOffThePartnerIsNotAsked) {
  page->origin = "https://partner.test";
  page->gameConfig = R"({"displayLoginPromo":true})";
  auto* initializer = runtime.Scenes().ActiveScene()->CreateRoot("Boot")->AddComponent<PageInitializer>();
  runtime.RunUntilComplete(initializer->Init());
  ASSERT_TRUE(Services::SessionManager);
  EXPECT_FALSE(std::dynamic_pointer_cast<PelionService>(Services::SessionManager->AuthService()));
  EXPECT_EQ(page->imageCaptureEnabled, 0);
  // Looks at every request sent, since a single call to the players' address would mean the
  // partner had been asked.
  for (const Engine::WebRequest& r : web->Requests()) EXPECT_EQ(r.url.find("/api/players"), std::string::npos) << r.url;
}

TEST(ServicesHostPageCookies, SessionCookiesAsThePageCanReadThem) {
  TestSupport::FakeHostPage page;
  HostPageSessionProvider sessions(page);
  page.cookies = "user_session=u1; pelion_session=p%2B1";
  // Each getter finds its cookie by name, wherever it stands in the text, and decodes it: p%2B1
  // becomes p+1. A missing cookie gives an empty string.
  EXPECT_EQ(sessions.GetUser(), "u1");
  EXPECT_EQ(sessions.GetPelion(), "p+1");
  page.cookies = "theme=dark";  // HttpOnly cookies are not in the page's text
  EXPECT_EQ(sessions.GetUser(), "");
  EXPECT_EQ(sessions.GetPelion(), "");
}

}  // namespace
