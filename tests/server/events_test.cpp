// The events service: batches stored with their dimensions, malformed batches refused with a message.
#include "server_test_client.h"

namespace Vantor::Testing {
namespace {

using Json = nlohmann::ordered_json;

// Posts event batches to the events service and reads the result back through Services().Events().
// Event and Batch build well-formed JSON, which the tests send as it is or damage in one place.
// Counts are taken relative to the number of events found at the start of a test, and new events
// are expected after those, in upload order with a batch's ordered events before its unordered
// ones. A caller has to present either a known session or the word anonymous as its bearer token.
class EventsTest : public ServerTest {};

// Without attributes the key is left out altogether, not sent as null.
Json Event(const std::string& name, Json attributes = nullptr) {
  Json event{{"clientTimestamp", "2024-03-05T14:07:09.123Z"}, {"eventCategory", "game"}, {"eventName", name}};
  if (!attributes.is_null()) event["attributes"] = attributes;
  return event;
}

// The ordered list comes first in the parameters but last in the JSON. Swapping the two arguments
// still gives a valid batch, only with the wrong ordered flags.
Json Batch(Json ordered, Json unordered, Json dimensions = nullptr) {
  if (dimensions.is_null()) dimensions = Json{{"appName", "vantor"}, {"appVersion", "1.0"}, {"sessionId", nullptr}};
  return Json{{"__serializerVersion", 2}, {"dimensions", dimensions}, {"unorderedEvents", unordered},
              {"orderedEvents", ordered}};
}

// A journal sent again because its answer was lost is stored once; other journals and other callers
// with the same id are stored as usual.
TEST_F(EventsTest, AJournalSentTwiceIsStoredOnce) {
  size_t before = Services().Events().size();
  auto withJournal = [](const std::string& id, const std::string& token) {
    auto headers = Bearer(token);
    headers.emplace("Idempotency-Key", id);
    return headers;
  };
  const std::string body = Batch(Json::array({Event("once")}), Json::array()).dump();
  const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  Services().AddUser("ivy", "pw");
  std::string token = LoginToken("ivy", "pw");
  for (int attempt = 0; attempt < 3; ++attempt) {
    Reply reply = Post("/events/clientUserEvents", body, withJournal(id, "anonymous"));
    ASSERT_EQ(reply.status, 200) << reply.body;
  }
  EXPECT_EQ(Post("/events/clientUserEvents", body, withJournal("another-journal", "anonymous")).status, 200);
  EXPECT_EQ(Post("/events/clientUserEvents", body, withJournal(id, token)).status, 200);
  EXPECT_EQ(Post("/events/clientUserEvents", body, Bearer("anonymous")).status, 200);  // no id: always stored
  EXPECT_EQ(Services().Events().size(), before + 4);
  for (const std::string& bad : {std::string(129, 'x'), std::string("\xff\xfe-journal"), std::string("\xc0\xafx"),
                                 std::string("tab\tin-id")})
    EXPECT_EQ(Post("/events/clientUserEvents", body, withJournal(bad, "anonymous")).status, 400) << bad;
}

TEST_F(EventsTest, ABatchIsStoredWithItsDimensionsAttributesAndUploader) {
  size_t before = Services().Events().size();
  int uid = Services().AddUser("eve", "pw");
  std::string token = LoginToken("eve", "pw");
  Json dimensions{{"appName", "vantor"}, {"appVersion", "2.1"}, {"deviceOS", "Linux 6.1"}, {"deviceVendor", "Unknown"},
                  {"utmTerm", nullptr}, {"sessionId", "0f8fad5b-d9cb-469f-a165-70867728950e"}};
  // Values travel as text with an optional valueType beside them; playthroughId leaves it out so
  // that the absent case is covered as well.
  Json completed = Event("completeGame", Json{{"score", {{"value", "120"}, {"valueType", 1}}},
                                              {"durationSeconds", {{"value", "61.5"}, {"valueType", 3}}},
                                              {"playthroughId", {{"value", "abc'); DROP TABLE events; --"}}}});
  Json batch = Batch(Json::array({Event("startGame"), completed}), Json::array({Event("poll")}), dimensions);
  Reply reply = Post("/events/clientUserEvents", batch.dump(), Bearer(token));
  ASSERT_EQ(reply.status, 200) << reply.body;
  Reply anonymous = Post("/events/clientUserEvents", Batch(Json::array({Event("anon")}), Json::array()).dump(),
                         Bearer("anonymous"));
  ASSERT_EQ(anonymous.status, 200) << anonymous.body;

  auto events = Services().Events();
  // startGame, completeGame, poll and anon make four. This is an ASSERT because e[0] to e[3] are
  // read below.
  ASSERT_EQ(events.size(), before + 4);
  // Points at the first new event, so e[0] is startGame whatever was stored earlier.
  const StoredEvent* e = &events[before];
  EXPECT_EQ(e[0].eventName, "startGame");
  EXPECT_TRUE(e[0].ordered);
  EXPECT_EQ(e[0].userId, uid);
  EXPECT_TRUE(e[0].attributes.empty());
  EXPECT_EQ(e[1].eventName, "completeGame");
  ASSERT_EQ(e[1].attributes.size(), 3u);
  EXPECT_EQ(e[1].attributes[0].name, "score");  // upload order, not alphabetical
  EXPECT_EQ(e[1].attributes[0].value, "120");
  EXPECT_EQ(e[1].attributes[0].valueType, 1);
  EXPECT_EQ(e[1].attributes[1].name, "durationSeconds");
  EXPECT_EQ(e[1].attributes[2].name, "playthroughId");
  EXPECT_EQ(e[1].attributes[2].value, "abc'); DROP TABLE events; --");  // stored as text, nothing run
  EXPECT_FALSE(e[1].attributes[2].valueType.has_value());
  EXPECT_EQ(e[1].clientTimestamp, "2024-03-05T14:07:09.123Z");
  EXPECT_EQ(e[1].eventCategory, "game");
  EXPECT_EQ(e[2].eventName, "poll");
  EXPECT_FALSE(e[2].ordered);
  EXPECT_EQ(e[1].appVersion, "2.1");
  EXPECT_EQ(e[1].deviceOS, "Linux 6.1");
  EXPECT_EQ(e[1].deviceVendor, "Unknown");
  // utmTerm was sent as null and browserName not at all; both must read back as absent, not as
  // empty text.
  EXPECT_FALSE(e[1].utmTerm.has_value());
  EXPECT_FALSE(e[1].browserName.has_value());
  EXPECT_EQ(e[1].sessionId, "0f8fad5b-d9cb-469f-a165-70867728950e");
  // The ordered and unordered events of one upload share a batch id, and the later upload has a
  // higher one.
  EXPECT_EQ(e[0].batchId, e[2].batchId);
  EXPECT_EQ(e[3].eventName, "anon");
  // An anonymous upload is stored without a user.
  EXPECT_FALSE(e[3].userId.has_value());
  EXPECT_GT(e[3].batchId, e[0].batchId);
}

TEST_F(EventsTest, MalformedBatchesAre400WithAMessageAndStoreNothing) {
  size_t before = Services().Events().size();
  Json journalForm = Event("x");
  // Gives the attributes as a list of name and value objects, where the service expects one object
  // keyed by attribute name.
  journalForm["attributes"] = Json::array({{{"name", "a"}, {"value", "1"}}});
  Json noTimestamp = Event("x");
  noTimestamp.erase("clientTimestamp");
  Json badTimestamp = Event("x");
  badTimestamp["clientTimestamp"] = "yesterday";
  // Built complete and then stripped of one key, so that this key is the only reason for the
  // refusal.
  Json missingDimensions = Batch(Json::array(), Json::array());
  missingDimensions.erase("dimensions");
  Json missingList = Batch(Json::array(), Json::array());
  missingList.erase("orderedEvents");
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"not JSON", "events!"},
      {"attributes in the journal's array form", Batch(Json::array({Event("ok"), journalForm}), Json::array()).dump()},
      {"event without timestamp", Batch(Json::array(), Json::array({noTimestamp})).dump()},
      {"unreadable timestamp", Batch(Json::array({badTimestamp}), Json::array()).dump()},
      {"empty event name", Batch(Json::array({Event("")}), Json::array()).dump()},
      {"unknown value type", Batch(Json::array({Event("x", {{"a", {{"value", "1"}, {"valueType", 9}}}})}), Json::array()).dump()},
      {"value not a string", Batch(Json::array({Event("x", {{"a", {{"value", 1}}}})}), Json::array()).dump()},
      {"event not an object", Batch(Json::array({"startGame"}), Json::array()).dump()},
      {"missing dimensions", missingDimensions.dump()},
      {"missing appName", Batch(Json::array(), Json::array(), {{"appVersion", "1"}, {"sessionId", nullptr}}).dump()},
      {"missing event list", missingList.dump()},
  };
  for (const auto& c : cases) {
    Reply reply = Post("/events/clientUserEvents", c.body, Bearer("anonymous"));
    EXPECT_EQ(reply.status, 400) << c.what;
    EXPECT_FALSE(reply.Message().empty()) << c.what << ": " << reply.body;
  }
  // One of the refused batches held the valid event "ok" before its bad one. An unchanged count
  // shows that a batch is taken whole or not at all.
  EXPECT_EQ(Services().Events().size(), before);
  // An empty batch is well formed, so the 401 here and below comes from the credentials and not
  // from the body.
  EXPECT_EQ(Post("/events/clientUserEvents", Batch(Json::array(), Json::array()).dump()).status, 401);
  EXPECT_EQ(Post("/events/clientUserEvents", Batch(Json::array(), Json::array()).dump(), Bearer("feedface")).status, 401);
}

}  // namespace
}  // namespace Vantor::Testing
