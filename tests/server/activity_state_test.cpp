// The activity-state service: 404 before the first save, serial numbers, access rights, bad bodies.
#include <thread>

#include "server_test_client.h"

namespace Vantor::Testing {
namespace {

using Json = nlohmann::ordered_json;

// Saves and loads one user's activity state over HTTP and compares the answers with what
// Services().State finds in storage. SetUp gives each test a new user and session; Upload builds
// the body to post and LoadPath the address to read, both for activity 30 and, unless told
// otherwise, for that user. The rule behind the tests is that a save is taken only if its serial
// number is above the stored one, with 0 as the floor before the first save. A refused save must
// leave storage as it was.
class ActivityStateTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself
    // before it uses the services.
    if (IsSkipped()) return;
    static int next = 0;
    // The counter is static, so tests in one process get player1, player2 and so on; AddUser would
    // throw on a repeated name.
    name_ = "player" + std::to_string(++next);
    uid_ = Services().AddUser(name_, "pw");
    token_ = LoginToken(name_, "pw");
  }
  // A negative userId stands for the fixture's own user; another id lets a test upload on someone
  // else's behalf. The serial is 64 bits wide so that values past 2147483647 arrive unchanged.
  std::string Upload(int64_t serial, const std::string& state, int userId = -1) {
    return Json{{"userId", userId < 0 ? uid_ : userId}, {"activityId", 30}, {"stateFormat", 3},
                {"serialNumber", serial}, {"updated", nullptr}, {"state", state}}
        .dump();
  }
  std::string LoadPath(int userId = -1) const {
    return "/state/activityState/user/" + std::to_string(userId < 0 ? uid_ : userId) + "/activity/30";
  }
  std::string name_, token_;
  int uid_ = 0;
};

TEST_F(ActivityStateTest, FirstLoadIs404ThenSerialNumbersMustRise) {
  Reply first = Get(LoadPath(), Bearer(token_));
  EXPECT_EQ(first.status, 404);
  EXPECT_FALSE(first.Message().empty());

  EXPECT_EQ(Post("/state/activityState", Upload(0, "{}"), Bearer(token_)).status, 409);  // 0 is not above nothing
  // The state is JSON text sent inside a JSON string. Its escaped quotes and newline show whether
  // the server returns it character for character instead of parsing and rewriting it.
  const std::string state = R"({"__serializerVersion":2,"text":"a \"quoted\" line\n"})";
  Reply saved = Post("/state/activityState", Upload(1, state), Bearer(token_));
  ASSERT_EQ(saved.status, 200) << saved.body;
  std::string updated = saved.Json()["updated"];

  Reply loaded = Get(LoadPath(), Bearer(token_));
  ASSERT_EQ(loaded.status, 200);
  Json json = loaded.Json();
  EXPECT_EQ(json["state"], state);
  EXPECT_EQ(json["serialNumber"], 1);
  EXPECT_EQ(json["stateFormat"], 3);
  EXPECT_EQ(json["userId"], uid_);
  EXPECT_EQ(json["updated"], updated);
  // A form such as 2024-03-05T14:07:09.123Z has 24 characters: 10 for the date, 1 for the T, 12
  // for the time with milliseconds and 1 for the Z.
  EXPECT_TRUE(updated.size() == 24 && updated.back() == 'Z') << updated;

  // An equal serial is refused even though the content differs.
  Reply again = Post("/state/activityState", Upload(1, "{\"other\":1}"), Bearer(token_));
  EXPECT_EQ(again.status, 409);
  EXPECT_FALSE(again.Message().empty());
  EXPECT_EQ(Services().State(uid_, 30)->state, state);  // the refused upload changed nothing
  // Going from 1 to 7 is accepted: serials have to rise but may leave gaps.
  EXPECT_EQ(Post("/state/activityState", Upload(7, "{\"n\":7}"), Bearer(token_)).status, 200);
  EXPECT_EQ(Services().State(uid_, 30)->serialNumber, 7);
}

TEST_F(ActivityStateTest, OfUploadsRacingWithOneSerialNumberExactlyOneIsStored) {
  // Sized before the threads start, so each thread writes its own element and neither a lock nor a
  // reallocation is involved.
  std::vector<int> statuses(8);
  std::vector<std::thread> devices;
  for (int i = 0; i < 8; ++i)
    devices.emplace_back([&, i] {
      statuses[i] = Post("/state/activityState", Upload(1, "{\"device\":" + std::to_string(i) + "}"), Bearer(token_)).status;
    });
  for (auto& d : devices) d.join();
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), 7);
  // The position of the single 200 is the device number, so the stored text must come from the
  // very client that was told it had won.
  int winner = static_cast<int>(std::find(statuses.begin(), statuses.end(), 200) - statuses.begin());
  EXPECT_EQ(Services().State(uid_, 30)->state, "{\"device\":" + std::to_string(winner) + "}");
}

TEST_F(ActivityStateTest, OnlyTheSessionsOwnUserIsServed) {
  int other = Services().AddUser(name_ + "-other", "pw");
  // A valid session asking for another user gets 403; a caller without a valid session gets 401
  // further down.
  EXPECT_EQ(Get(LoadPath(other), Bearer(token_)).status, 403);
  EXPECT_EQ(Post("/state/activityState", Upload(1, "{}", other), Bearer(token_)).status, 403);
  EXPECT_EQ(Get(LoadPath(), Bearer("anonymous")).status, 401);
  EXPECT_EQ(Get(LoadPath(), Bearer("0123456789abcdef")).status, 401);
  EXPECT_EQ(Get(LoadPath()).status, 401);
  EXPECT_EQ(Post("/state/activityState", Upload(1, "{}"), Bearer("anonymous")).status, 401);
  EXPECT_FALSE(Services().State(other, 30).has_value());
}

TEST_F(ActivityStateTest, SerialNumbersGoOnPastThirtyTwoBits) {
  // The values cross the largest signed 32-bit number, 2147483647, and stand in rising order
  // because each save must exceed the one before.
  for (int64_t serial : {int64_t{2147483647}, int64_t{2147483648}, int64_t{2147483649}}) {
    Reply saved = Post("/state/activityState", Upload(serial, "{}"), Bearer(token_));
    EXPECT_EQ(saved.status, 200) << serial << ": " << saved.body;
    EXPECT_EQ(saved.Json()["serialNumber"], serial);
  }
  EXPECT_EQ(Get(LoadPath(), Bearer(token_)).Json()["serialNumber"], 2147483649);
}

TEST_F(ActivityStateTest, MalformedUploadsAre4xxWithAMessage) {
  std::string deep(5000, '[');
  struct Case {
    const char* what;
    std::string body;
    int status;
  } cases[] = {
      {"missing state", Json{{"userId", uid_}, {"activityId", 30}, {"stateFormat", 3}, {"serialNumber", 1}}.dump(), 400},
      {"serial as text", Json{{"userId", uid_}, {"activityId", 30}, {"stateFormat", 3}, {"serialNumber", "1"}, {"state", "{}"}}.dump(), 400},
      {"serial fractional", Json{{"userId", uid_}, {"activityId", 30}, {"stateFormat", 3}, {"serialNumber", 1.5}, {"state", "{}"}}.dump(), 400},
      {"serial beyond 2^53 - 1", Json{{"userId", uid_}, {"activityId", 30}, {"stateFormat", 3}, {"serialNumber", 9007199254740992}, {"state", "{}"}}.dump(), 400},
      {"serial negative", Json{{"userId", uid_}, {"activityId", 30}, {"stateFormat", 3}, {"serialNumber", -1}, {"state", "{}"}}.dump(), 400},
      {"state not a string", Json{{"userId", uid_}, {"activityId", 30}, {"stateFormat", 3}, {"serialNumber", 1}, {"state", Json::object()}}.dump(), 400},
      {"malformed JSON", "{\"userId\":", 400},
      {"nested too deeply", deep, 400},
      {"state holding a NUL", Upload(1, std::string("before\0after", 12)), 400},
      {"huge body", "{\"state\":\"" + std::string(9 * 1024 * 1024, 'x') + "\"}", 413},
  };
  for (const auto& c : cases) {
    Reply reply = Post("/state/activityState", c.body, Bearer(token_));
    EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.substr(0, 200);
    EXPECT_FALSE(reply.Message().empty()) << c.what;
  }
  EXPECT_FALSE(Services().State(uid_, 30).has_value());
}

}  // namespace
}  // namespace Vantor::Testing
