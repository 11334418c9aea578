// The partner platform: the logged-in player from its two cookies, and its stored game sessions.
#include "engine/base64.h"
#include "engine/http/uri.h"
#include "server_test_client.h"

namespace Vantor::Testing {
namespace {

using Json = nlohmann::ordered_json;

class PartnerTest : public ServerTest {
 protected:
  // The form with the player's token from the logged-in answer, as the game sends it.
  Reply PostForm(const std::string& path, const std::string& form, const PartnerPlayer& player) {
    return PostRawForm(path, form + "&token=" + FormToken(player), player);
  }
  std::string FormToken(const PartnerPlayer& player) {
    return Get("/api/players/logged-in", {{"Cookie", player.CookieHeader()}}).Json()["form_token"];
  }
  Reply PostRawForm(const std::string& path, const std::string& form, const PartnerPlayer& player) {
    return Send(Port(), "POST", path, form, {{"Cookie", player.CookieHeader()}}, "application/x-www-form-urlencoded");
  }
  Reply List(const PartnerPlayer& player, const std::string& playerId) {
    return Get("/api/players-game-sessions?player_id=" + playerId + "&player_type=" + player.playerType + "&game_id=852",
               {{"Cookie", player.CookieHeader()}});
  }
};

TEST_F(PartnerTest, APlayerStoresAndReplacesItsGameSession) {
  PartnerPlayer player = Services().AddPartnerPlayer("pat", "teacher");
  Reply me = Get("/api/players/logged-in", {{"Cookie", player.CookieHeader()}});
  ASSERT_EQ(me.status, 200) << me.body;
  EXPECT_EQ(me.Json()["EntryID"], player.playerId);
  EXPECT_EQ(me.Json()["player_type"], "teacher");

  Reply none = List(player, player.playerId);
  ASSERT_EQ(none.status, 200);
  EXPECT_EQ(none.Json(), Json::array());

  // A save larger than a small form limit, whose Base64 holds "+" and "/": kept exactly when the
  // form is encoded the standard way; sent raw, "+" reads as a space and the data is refused.
  std::string state = Json{{"state", std::string(20000, '~') + "?\?\?>>>"}, {"stateFormat", 3}, {"serialNumber", 1}}.dump();
  std::string data = Engine::Base64::Encode(state);
  // The premise of the next two posts: "~~~" encodes to "fn5+", so the long run of "~" fills the
  // data with "+", and only escaping tells the two forms apart.
  ASSERT_NE(data.find_first_of("+/"), std::string::npos);
  EXPECT_EQ(PostForm("/api/players-game-sessions", "game_id=852&data=" + data, player).status, 400);
  Reply created = PostForm("/api/players-game-sessions", "game_id=852&data=" + Engine::Uri::EscapeComponent(data), player);
  ASSERT_EQ(created.status, 200) << created.body.substr(0, 200);
  std::string entry = created.Json()["EntryID"];

  Reply listed = List(player, player.playerId);
  // Stops the test here if the list is empty, since the next lines index its first element.
  ASSERT_EQ(listed.Json().size(), 1u);
  EXPECT_EQ(listed.Json()[0]["EntryID"], entry);
  EXPECT_EQ(listed.Json()[0]["data"], data);
  // 1.6e9 seconds after 1970 falls in September 2020, so a time left at zero fails.
  EXPECT_GT(listed.Json()[0]["d_last_updated"].get<double>(), 1.6e9);

  std::string next = Engine::Base64::Encode(R"({"state":"{}","stateFormat":3,"serialNumber":2})");
  Reply updated = PostForm("/api/players-game-sessions/" + entry, "id=" + entry + "&data=" + Engine::Uri::EscapeComponent(next), player);
  ASSERT_EQ(updated.status, 200) << updated.body;
  // Reads the store through the harness, not the API; a size of one shows that the update replaced
  // the session and did not add a second.
  auto stored = Services().PartnerSessions(player.playerId);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].data, next);
}

TEST_F(PartnerTest, PlayersReachOnlyTheirOwnSessions) {
  PartnerPlayer owner = Services().AddPartnerPlayer("owner");
  PartnerPlayer intruder = Services().AddPartnerPlayer("intruder");
  std::string data = Engine::Base64::Encode("{}");
  std::string entry = PostForm("/api/players-game-sessions", "game_id=852&data=" + data, owner).Json()["EntryID"];

  // A list that names another player is refused with 403, while another player's entry in the path
  // is answered as not found.
  EXPECT_EQ(List(intruder, owner.playerId).status, 403);
  EXPECT_EQ(PostForm("/api/players-game-sessions/" + entry, "id=" + entry + "&data=" + data, intruder).status, 404);
  PartnerPlayer forged = owner;
  forged.pelionSession = intruder.pelionSession;  // both cookies must belong to the same player
  EXPECT_EQ(Get("/api/players/logged-in", {{"Cookie", forged.CookieHeader()}}).status, 401);
  EXPECT_EQ(Get("/api/players/logged-in").status, 401);
  EXPECT_EQ(Services().PartnerSessions(owner.playerId)[0].data, data);
}

TEST_F(PartnerTest, BadFormsAre400) {
  PartnerPlayer player = Services().AddPartnerPlayer("forms");
  struct Case {
    const char* what;
    std::string form;
  } cases[] = {
      {"no data", "game_id=852"},
      {"data not Base64", "game_id=852&data=not*base64"},
      {"game not a number", "game_id=eight&data=e30="},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    Reply reply = PostForm("/api/players-game-sessions", c.form, player);
    EXPECT_EQ(reply.status, 400) << c.what;
    // Message() gives "" for a body that is not a JSON object with a "message" string, so this
    // also requires the refusal to be JSON.
    EXPECT_FALSE(reply.Message().empty()) << c.what;
  }
  // A valid session is needed first, so that the 400 below comes from the form's id, 999,
  // differing from the id in the path.
  std::string entry = PostForm("/api/players-game-sessions", "game_id=852&data=e30=", player).Json()["EntryID"];
  EXPECT_EQ(PostForm("/api/players-game-sessions/" + entry, "id=999&data=e30=", player).status, 400);
  // An id that is not a number is a bad request, unlike the 403 for another player's id.
  EXPECT_EQ(List(player, "abc").status, 400);
}

TEST_F(PartnerTest, AFormWithoutThePlayersTokenStoresNothing) {
  PartnerPlayer player = Services().AddPartnerPlayer("tokened");
  PartnerPlayer other = Services().AddPartnerPlayer("other");
  std::string entry = PostForm("/api/players-game-sessions", "game_id=852&data=e30=", player).Json()["EntryID"];
  for (const std::string& token :
       std::vector<std::string>{"", "&token=", "&token=" + FormToken(other), "&token=" + player.pelionSession}) {
    EXPECT_EQ(PostRawForm("/api/players-game-sessions", "game_id=852&data=e30=" + token, player).status, 403) << token;
    EXPECT_EQ(PostRawForm("/api/players-game-sessions/" + entry, "data=e30%3D" + token, player).status, 403) << token;
  }
  ASSERT_EQ(Services().PartnerSessions(player.playerId).size(), 1u);
  EXPECT_EQ(Services().PartnerSessions(player.playerId)[0].data, "e30=");
}

}  // namespace
}  // namespace Vantor::Testing
