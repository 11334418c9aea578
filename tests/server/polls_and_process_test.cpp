// Poll results, hostile addresses, and stopping and restarting the server on its port and database.
#include "server_test_client.h"

namespace Vantor::Testing {
namespace {

using Json = nlohmann::ordered_json;

class PollsAndProcessTest : public ServerTest {};

TEST_F(PollsAndProcessTest, PollResultsComeInTheOrderTheyWereSet) {
  Services().SetPollResult(5, "favourite", "lincoln", 12);
  Services().SetPollResult(5, "favourite", "adams", 0.25);
  Services().SetPollResult(5, "second", "yes", 3);
  // Belongs to another poll number and must not show up in the answer for 5.
  Services().SetPollResult(6, "elsewhere", "no", 1);
  Services().SetPollResult(5, "favourite", "lincoln", 13);  // replaces, keeps its place

  Reply reply = Get("/polls/pollResults/5");
  ASSERT_EQ(reply.status, 200);
  // ordered_json compares objects with the order of their keys, so a change of order fails here,
  // while 13 and 13.0 count as equal.
  Json expected = Json::parse(R"([{"id":"favourite","results":[{"name":"lincoln","value":13.0},{"name":"adams","value":0.25}]},
                                  {"id":"second","results":[{"name":"yes","value":3.0}]}])");
  EXPECT_EQ(reply.Json(), expected);
  // A number without results gives an empty array; an address part that is not a number is an
  // error.
  EXPECT_EQ(Get("/polls/pollResults/77").Json(), Json::array());
  EXPECT_EQ(Get("/polls/pollResults/five").status, 400);
}

TEST_F(PollsAndProcessTest, HostileAddressesAre4xxWithAMessage) {
  // The id of twenty nines is too large even for an unsigned 64-bit integer, so parsing it has to
  // fail cleanly and not wrap round.
  for (const std::string& path : std::vector<std::string>{"/state/activityState/user/../activity/30", "/%2e%2e/%2e%2e/etc/passwd",
                                 "/state/activityState/user/1%00/activity/30", "/polls/pollResults/1/../../x",
                                 "/state/activityState/user/99999999999999999999/activity/1",
                                 "/" + std::string(20000, 'a')}) {
    Reply reply = Get(path, Bearer("anonymous"));
    // The status is 0 when no answer came, so the lower bound also catches a dropped connection.
    EXPECT_GE(reply.status, 400) << path.substr(0, 80);
    EXPECT_LT(reply.status, 500) << path.substr(0, 80);
    EXPECT_FALSE(reply.Message().empty()) << path.substr(0, 80);
  }
}

TEST_F(PollsAndProcessTest, AStoppedServerRefusesConnectionsAndRestartsWithItsData) {
  Services().AddUser("restart", "pw");
  // Taken before the stop, because the last request must use a session made by the earlier run.
  std::string token = LoginToken("restart", "pw");
  int port = Port();
  Services().Stop();
  EXPECT_FALSE(Services().IsRunning());
  EXPECT_EQ(Post("/services/rest/system/connect", "", Bearer(token)).status, 0);
  // Also leaves the suite's shared server running for whichever test comes next.
  Services().Start();
  EXPECT_EQ(Port(), port);
  Reply reply = Post("/services/rest/system/connect", "", Bearer(token));
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.Json()["user"]["name"], "restart");  // the session survived the restart
}

}  // namespace
}  // namespace Vantor::Testing
