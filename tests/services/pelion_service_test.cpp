// The partner platform client against a scripted partner site.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "analytics/not_implemented_error.h"
#include "engine/base64.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "saving/serializer.h"
#include "services/pelion_service.h"
#include "services_test_support.h"

using namespace Tessary;
using ServicesTest::Answer;
using ServicesTest::HeaderOf;

namespace {

// Drives the partner platform client through its tasks against scripted web answers, so no request
// needs the partner's site. Fixed cookies, a fixed platform and a page that records images stand
// in for the hosting site, and the fixture joins them into one service. Route answers by address
// and method, and a test may swap in its own handler. Tests that save log in first, because the
// login finds the player and any stored session; they then check the task results, the service's
// state and the recorded requests.
class FixedSessions : public ISessionProvider {
 public:
  std::string GetPelion() const override { return "P"; }
  std::string GetUser() const override { return "U"; }
};

// Keeps the images in the order they arrive, so a test can count them and compare their text.
class QuietPage : public IPelionPage {
 public:
  void EnableImageCapture() override {}
  void SendImage(const std::string& image) override { images.push_back(image); }
  std::vector<std::string> images;
};

// Pins the platform the service is told about, whatever the application's own setting is.
class DesktopPlatform : public IPlatformProvider {
 public:
  Engine::RuntimePlatform Platform() const override { return Engine::RuntimePlatform::Linux; }
};

// Builds the data text of a stored session: state, format 3 and serial are serialized together,
// then put in Base64. That alphabet has no quotes or backslashes, so tests can splice the result
// into a JSON literal without escaping.
std::string SessionData(const std::string& state, int serial) {
  return Engine::Base64::Encode(Serializer::Write(PelionServerState{state, 3, serial}));
}

// A form body decoded the standard way: "+" is a space, "%XX" a byte.
std::map<std::string, std::string> DecodeForm(const std::string& body) {
  auto decode = [](const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '+') out += ' ';
      else if (text[i] == '%' && i + 2 < text.size()) {
        // For "%2B" the digits "2B" read in base 16 give 43, the code of "+". Skipping two
        // characters here and one in the loop header passes the whole group.
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else out += text[i];
    }
    return out;
  };
  std::map<std::string, std::string> form;
  std::stringstream pairs(body);
  for (std::string pair; std::getline(pairs, pair, '&');) {
    // Splitting comes before decoding, so an encoded "&" or "=" inside a value is not taken for a
    // separator. Only the first "=" divides the pair, which leaves Base64 padding in the value; a
    // pair without one gets an empty value.
    auto eq = pair.find('=');
    form[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
  }
  return form;
}

// A save text whose Base64 form holds "+" and "/", the characters form encoding changes.
std::string StateWithFormSensitiveBase64(int serial) {
  // The last Base64 character of a three-byte group is the low six bits of its third byte: "?"
  // (0x3F) gives 63, which is "/", and ">" (0x3E) gives 62, which is "+". Growing the run of "~"
  // shifts the text within the groups until both appear.
  for (int i = 0; i < 300; ++i) {
    std::string state = "{\"t\":\"" + std::string(static_cast<size_t>(i), '~') + "?\?\?>>>~~~\"}";
    std::string data = Engine::Base64::Encode(Serializer::Write(PelionServerState{state, 3, serial}));
    if (data.find('+') != std::string::npos && data.find('/') != std::string::npos) return state;
  }
  // ADD_FAILURE records the failure and goes on; FAIL or an ASSERT would not compile in a function
  // that returns a value.
  ADD_FAILURE() << "no state with \"+\" and \"/\" in its Base64 form";
  return "{}";
}

class ServicesPelion : public ::testing::Test {
 protected:
  ServicesPelion() {
    service = PelionService::Create(std::make_shared<DesktopPlatform>(), std::make_shared<FixedSessions>(), 852,
                                    "https://partner.example.org/site/", page);
    web->SetHandler([this](const Engine::WebRequest& r) { return Route(r); });
  }
  Engine::WebResponse Route(const Engine::WebRequest& r) {
    if (r.url.find("/api/players/logged-in") != std::string::npos)
      return Answer(200, R"({"EntryID":"12","player_type":"student","form_token":"T1"})");
    if (r.method == "GET") return Answer(200, sessions);
    return Answer(200, R"({"EntryID":"3"})");
  }
  Engine::Runtime runtime;
  ServicesTest::ScriptedWeb web;
  std::shared_ptr<QuietPage> page = std::make_shared<QuietPage>();
  std::shared_ptr<PelionService> service;
  std::string sessions = "[]";
};

TEST_F(ServicesPelion, LoginWithoutStoredSessionThenFirstSave) {
  LoginResult login = runtime.RunUntilComplete(service->Login());
  EXPECT_TRUE(login.Success);
  EXPECT_EQ(login.StatusCode, 200);
  EXPECT_EQ(service->UserId(), "12");
  EXPECT_TRUE(service->IsLoggedIn());
  EXPECT_FALSE(service->SaveId());
  EXPECT_EQ(web->Requests().at(0).url, "https://partner.example.org/api/players/logged-in");
  EXPECT_EQ(HeaderOf(web->Requests().at(0), "Cookie"), "user_session=U;pelion_session=P");
  EXPECT_FALSE(HeaderOf(web->Requests().at(0), "Authorization"));
  EXPECT_EQ(web->Requests().at(1).url,
            "https://partner.example.org/api/players-game-sessions?player_id=12&player_type=student&game_id=852");

  IStateService::LoadResult load = runtime.RunUntilComplete(service->Load());
  EXPECT_TRUE(load.Success);
  EXPECT_EQ(load.StatusCode, 404);
  EXPECT_EQ(load.SerialNumber, 0);
  EXPECT_EQ(load.Message, PelionService::NO_SAVES);

  IStateService::SaveResult save = runtime.RunUntilComplete(service->Save("{\"a\":1}", 3, 1));
  EXPECT_TRUE(save.Success);
  const Engine::WebRequest& post = web->Requests().back();
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.url, "https://partner.example.org/api/players-game-sessions");
  EXPECT_EQ(post.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(DecodeForm(post.body), (std::map<std::string, std::string>{
                                       {"game_id", "852"}, {"data", SessionData("{\"a\":1}", 1)}, {"token", "T1"}}));
}

TEST_F(ServicesPelion, FormValuesSurviveStandardFormDecoding) {
  runtime.RunUntilComplete(service->Login());
  const std::string state = StateWithFormSensitiveBase64(1);
  ASSERT_TRUE(runtime.RunUntilComplete(service->Save(state, 3, 1)).Success);
  // A "+" sent without escaping would decode to a space and break this match. The serial must be 1
  // in all three places, since it is part of the encoded text.
  EXPECT_EQ(DecodeForm(web->Requests().back().body)["data"], SessionData(state, 1));
}

TEST_F(ServicesPelion, ASaveWhoseSerialCheckCannotLoadIsNotSent) {
  runtime.RunUntilComplete(service->Login());
  for (int status : {0, 500}) {
    SCOPED_TRACE(status);
    // Only GET fails here. An upload would still get a good answer from Route, so a save sent in
    // spite of the failed check would show up as a success.
    web->SetHandler([&](const Engine::WebRequest& r) { return r.method == "GET" ? Answer(status, "") : Route(r); });
    size_t before = web->Requests().size();
    IStateService::SaveResult save = runtime.RunUntilComplete(service->Save("{}", 3, 1));
    EXPECT_FALSE(save.Success);
    EXPECT_TRUE(save.Message && !save.Message->empty());
    ASSERT_EQ(web->Requests().size(), before + 1);  // the load that failed, and no upload
    EXPECT_EQ(web->Requests().back().method, "GET");
  }
}

TEST_F(ServicesPelion, StoredSessionRefusesAnOldSerialWithoutARequest) {
  // The stored session has serial 5, the number that the saves below are measured against.
  sessions = R"([{"EntryID":"3","d_last_updated":0,"data":")" + SessionData("{\"b\":2}", 5) + "\"}]";
  runtime.RunUntilComplete(service->Login());
  EXPECT_EQ(service->SaveId(), "3");

  IStateService::LoadResult load = runtime.RunUntilComplete(service->Load());
  EXPECT_EQ(load.SerialNumber, 5);
  EXPECT_EQ(load.State, "{\"b\":2}");
  EXPECT_EQ(load.StateFormat, 3);
  // The update time counts from the start of 1970, so 0 is that very day.
  EXPECT_EQ(load.Updated, Engine::DateTime::FromParts(1970, 1, 1));

  size_t before = web->Requests().size();
  // An equal serial is refused as well: 5 against a stored 5 gives a conflict, while 6 below goes
  // through.
  IStateService::SaveResult refused = runtime.RunUntilComplete(service->Save("{}", 3, 5));
  EXPECT_FALSE(refused.Success);
  EXPECT_EQ(refused.StatusCode, 409);
  EXPECT_EQ(refused.Message, "Serial number conflict!");
  EXPECT_EQ(web->Requests().size(), before + 1);  // only the load that checked the number

  EXPECT_TRUE(runtime.RunUntilComplete(service->Save("{}", 3, 6)).Success);
  // With a stored session the save goes to that session's own address, ending in its id.
  EXPECT_EQ(web->Requests().back().url, "https://partner.example.org/api/players-game-sessions/3");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(web->Requests().back().body.rfind("id=3&data=", 0), 0u);
}

TEST_F(ServicesPelion, AStoredTimeOutsideTheCalendarIsRefusedLikeAMissingOne) {
  runtime.RunUntilComplete(service->Login());
  for (const char* seconds : {"1e300", "-1e300", "253402300800", "-62135596801"}) {
    SCOPED_TRACE(seconds);
    sessions = std::string(R"([{"EntryID":"3","d_last_updated":)") + seconds + R"(,"data":")" + SessionData("{}", 1) + "\"}]";
    IStateService::LoadResult load = runtime.RunUntilComplete(service->Load());
    EXPECT_FALSE(load.Success);
    EXPECT_EQ(load.StatusCode, 0);
  }
  sessions = R"([{"EntryID":"3","d_last_updated":253402300799.5,"data":")" + SessionData("{}", 1) + "\"}]";
  EXPECT_EQ(runtime.RunUntilComplete(service->Load()).Updated, Engine::DateTime::FromParts(9999, 12, 31, 23, 59, 59, 500));
}

TEST_F(ServicesPelion, FailuresBecomeStatusZeroResults) {
  struct Case {
    const char* name;
    std::function<Engine::WebResponse(const Engine::WebRequest&)> handler;
  };
  // The cases fail at successive stages: no connection, an error status, a body that does not
  // parse, and valid JSON that names no player. Each must end in an ordinary result, not a faulted
  // task.
  for (const Case& c : {Case{"no network", [](const Engine::WebRequest&) { return Answer(0); }},
                        Case{"error status", [](const Engine::WebRequest&) { return Answer(403, "{}"); }},
                        Case{"not JSON", [](const Engine::WebRequest&) { return Answer(200, "<html>"); }},
                        Case{"no player", [](const Engine::WebRequest&) { return Answer(200, "{}"); }}}) {
    SCOPED_TRACE(c.name);
    web->SetHandler(c.handler);
    LoginResult login = runtime.RunUntilComplete(service->Login());
    EXPECT_FALSE(login.Success);
    // Even the 403 case reports 0; the server's own status is not passed on.
    EXPECT_EQ(login.StatusCode, 0);
    EXPECT_FALSE(login.Message.empty());
    EXPECT_FALSE(service->IsLoggedIn());
    IStateService::LoadResult load = runtime.RunUntilComplete(service->Load());
    EXPECT_FALSE(load.Success);
    EXPECT_EQ(load.StatusCode, 0);
  }
}

TEST_F(ServicesPelion, LogoutKeepsTheSessionIdAndUnsupportedCallsSaySo) {
  // An update time with a fraction is accepted too: the entry is still read, as the id "3" after
  // the logout shows.
  sessions = R"([{"EntryID":"3","d_last_updated":1.5,"data":")" + SessionData("{}", 1) + "\"}]";
  runtime.RunUntilComplete(service->Login());
  service->Logout();
  EXPECT_EQ(service->UserId(), "-1");
  EXPECT_FALSE(service->IsLoggedIn());
  EXPECT_EQ(service->SaveId(), "3");
  EXPECT_FALSE(service->ShowLoginPrompt());
  EXPECT_THROW(service->UserDisplayName(), NotImplementedError);
  EXPECT_THROW(service->ActivityId(), NotImplementedError);
  // This overload reports through its task, whereas the two calls above throw directly.
  EXPECT_TRUE(service->Login("a", "b").IsFaulted());
}

TEST_F(ServicesPelion, ConnectorObjectAndPagelessBuild) {
  // Nothing in this test creates the object; it is there because the fixture created the service.
  Engine::Object* connector = runtime.Scenes().Persistent().Find(PelionService::CONNECTOR_NAME);
  ASSERT_NE(connector, nullptr);
  auto* component = connector->GetComponent<PelionConnector>();
  ASSERT_NE(component, nullptr);
  // Fixed bytes replace a real screen capture. The escape \xd8 ends before "j", which is not a
  // hexadecimal digit.
  component->SetScreenCapture([] { return std::string("\xff\xd8jpeg"); });
  component->CaptureImage();
  runtime.RunFrames(2);
  ASSERT_EQ(page->images.size(), 1u);
  // The page receives Base64 text, not the raw image bytes.
  EXPECT_EQ(page->images[0], Engine::Base64::Encode("\xff\xd8jpeg"));

  // Without a hosting page the service cannot be created, and the cookies cannot be read.
  EXPECT_THROW(PelionService::Create(std::make_shared<DesktopPlatform>(), std::make_shared<FixedSessions>(), 852,
                                     "https://partner.example.org"),
               NotImplementedError);
  EXPECT_THROW(SessionProvider().GetUser(), NotImplementedError);
}

}  // namespace
