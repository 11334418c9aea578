// The hosting page's cookie text is read the way browsers write it; its messages reach the objects
// of the game by name.
#include "engine/host_page.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace {

TEST(HostPage, CookieValueReadsOneCookieOfThePageText) {
  struct Case {
    const char* cookies;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"pelion_session=abc; user_session=u%3D1", "user_session", "u=1"},  // percent-decoded
      {"pelion_session=abc; user_session=u%3D1", "pelion_session", "abc"},
      {" a = 1 ;b=2", "a", "1"},                                          // blanks around the pair
      {"xuser_session=9; user_session=7", "user_session", "7"},           // whole names only
      {"a=1; b=2", "c", ""},                                              // absent
      {"", "a", ""},
      {"flag; a=%zz%4", "a", "%zz%4"},                                    // broken escapes kept as they are
  };
  for (const Case& c : cases)
    EXPECT_EQ(Engine::HostPage::CookieValue(c.cookies, c.name), c.value) << c.cookies << " / " << c.name;
}

TEST(HostPage, NoPageOutsideABrowser) { EXPECT_EQ(Engine::HostPage::Current(), nullptr); }

}  // namespace

namespace {

// Records the messages it takes; knows only "Ping" and fails on "Fail".
class Receiver : public Engine::Component, public Engine::IPageMessageReceiver {
 public:
  std::vector<std::string> received;
  bool ReceivePageMessage(std::string_view method, std::string_view argument) override {
    if (method == "Fail") throw std::runtime_error("broken");
    if (method != "Ping") return false;
    received.push_back(std::string(argument));
    return true;
  }
};

TEST(HostPage, DeliverReachesTheReceiversOfActiveObjectsOfThatName) {
  Engine::Runtime runtime;
  Engine::Scene* scene = runtime.Scenes().ActiveScene();
  auto* top = scene->CreateRoot("Connector")->AddComponent<Receiver>();
  Engine::Object* holder = scene->CreateRoot("Holder");
  auto* nested = Engine::Object::Create("Connector", holder)->AddComponent<Receiver>();
  Engine::Object* hidden = Engine::Object::Create("Connector", holder);
  auto* inactive = hidden->AddComponent<Receiver>();
  hidden->SetActive(false);
  Engine::Object* kept = Engine::Object::Create("Kept");
  Engine::Object::DontDestroyOnLoad(kept);
  auto* persistent = kept->AddComponent<Receiver>();
  scene->CreateRoot("Plain");

  EXPECT_TRUE(Engine::HostPage::Deliver("Connector", "Ping", "1"));
  EXPECT_EQ(top->received, std::vector<std::string>{"1"});
  EXPECT_EQ(nested->received, std::vector<std::string>{"1"});
  EXPECT_TRUE(inactive->received.empty());
  EXPECT_TRUE(Engine::HostPage::Deliver("Kept", "Ping"));
  EXPECT_EQ(persistent->received, std::vector<std::string>{""});

  // Nobody takes it: no such object, an object without receivers, an unknown method, a failing receiver.
  EXPECT_FALSE(Engine::HostPage::Deliver("Missing", "Ping"));
  EXPECT_FALSE(Engine::HostPage::Deliver("Plain", "Ping"));
  EXPECT_FALSE(Engine::HostPage::Deliver("Connector", "Pong"));
  EXPECT_FALSE(Engine::HostPage::Deliver("Kept", "Fail"));
  EXPECT_EQ(top->received.size(), 1u);
}

}  // namespace
