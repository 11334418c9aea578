/*
 * Pins down the JSON text of events, dimensions and journals by comparing it with literal strings,
 * and checks that reading it gives the same values back. An event has two forms: for the server
 * its attributes are one object keyed by name, while for the journal they are an array that keeps
 * order and duplicates. The last tests cover input that is incomplete, wrongly encoded or damaged.
 * Changing an expected string here means changing what the service receives or what journals
 * already on disk look like.
 */
#include <gtest/gtest.h>

#include "analytics/client_event_json.h"
#include "analytics/event_batch_journal.h"
#include "engine/runtime.h"
#include "saving/serializer.h"

using namespace Tessary;
using ValueType = ClientEvent::Attribute::ValueTypeEnum;
using Destination = ClientEventSerializationContext::DestinationEnum;

namespace {
// The time is fixed so that the expected texts can spell it out: these parts become
// 2024-03-05T14:07:09.123Z. The three attributes cover an integer, a decimal and a string type.
ClientEvent CompleteGame() {
  ClientEvent event(Engine::DateTime::FromParts(2024, 3, 5, 14, 7, 9, 123), "game", "completeGame");
  event.Attributes = {{"score", "250", ValueType::BIGINT},
                      {"durationSeconds", "612.5", ValueType::DOUBLE},
                      {"playthroughId", "0f8fad5b-d9cb-469f-a165-70867728950e", ValueType::VARCHAR}};
  return event;
}

// Sets only the three dimensions that are always written and leaves the others unset, so the
// upload text shows that unset ones are left out. One event has no attributes and the other has
// three.
ClientEventBatch SmallBatch() {
  ClientEventBatch batch;
  batch.Dimensions.AppName = "org.example.vantor";
  batch.Dimensions.AppVersion = "1.0";
  batch.Dimensions.SessionId = "5e2a4a6c-8f0d-4b7e-9d51-0c3f7d2a1b90";
  ClientEvent launch(Engine::DateTime::FromParts(2024, 3, 5, 14, 0, 0, 0), "game", "appLaunch");
  batch.UnorderedEvents.push_back(launch);
  batch.OrderedEvents.push_back(CompleteGame());
  return batch;
}
}  // namespace

TEST(ClientEventJson, UploadBodyHasAttributesAsObjectAndOnlyRequiredDimensions) {
  // The launch event has no attributes member at all, as an empty list is left out of the upload.
  // Values are quoted whatever their type; valueType is 1 for BIGINT and 3 for DOUBLE, and is
  // missing for VARCHAR, as with playthroughId.
  EXPECT_EQ(EventJson::WriteBatch(SmallBatch(), {Destination::Server}),
            R"({"__serializerVersion":2,"dimensions":{"appName":"org.example.vantor","appVersion":"1.0",)"
            R"("sessionId":"5e2a4a6c-8f0d-4b7e-9d51-0c3f7d2a1b90"},"unorderedEvents":[{"clientTimestamp":)"
            R"("2024-03-05T14:00:00.000Z","eventCategory":"game","eventName":"appLaunch"}],"orderedEvents":[)"
            R"({"clientTimestamp":"2024-03-05T14:07:09.123Z","eventCategory":"game","eventName":"completeGame",)"
            R"("attributes":{"score":{"value":"250","valueType":1},"durationSeconds":{"value":"612.5","valueType":3},)"
            R"("playthroughId":{"value":"0f8fad5b-d9cb-469f-a165-70867728950e"}}}]})");
}

TEST(ClientEventJson, JournalFormHasAttributeArrayAlwaysPresent) {
  // The same kind of event as in the upload test, but here the empty list is written as [] and not
  // dropped.
  ClientEvent launch(Engine::DateTime::FromParts(2024, 3, 5, 14, 0, 0, 0), "game", "appLaunch");
  EXPECT_EQ(EventJson::EventText(launch, {Destination::Journal}),
            R"({"clientTimestamp":"2024-03-05T14:00:00.000Z","eventCategory":"game","eventName":"appLaunch","attributes":[]})");
  ClientEvent flag(Engine::DateTime::FromParts(2024, 3, 5, 14, 0, 0, 0), "game", "updateStats");
  flag.Attributes = {{"isComplete", "True", ValueType::BOOLEAN}, {"president", "p1", ValueType::VARCHAR}};
  EXPECT_EQ(EventJson::EventText(flag, {Destination::Journal}),
            R"({"clientTimestamp":"2024-03-05T14:00:00.000Z","eventCategory":"game","eventName":"updateStats",)"
            R"("attributes":[{"name":"isComplete","value":"True","valueType":2},{"name":"president","value":"p1"}]})");
}

TEST(ClientEventJson, SameNameTwiceIsOneUploadMemberInFirstPlaceButTwoJournalEntries) {
  ClientEvent event("game", "x");
  // In the upload, the second "a" replaces the value and type of the first but keeps its place,
  // giving a with 2 and then b. The journal keeps all three entries, so nothing is lost before
  // sending.
  event.Attributes = {{"a", "1", ValueType::BIGINT}, {"b", "x", ValueType::VARCHAR}, {"a", "2", ValueType::VARCHAR}};
  std::string upload = EventJson::EventText(event, {Destination::Server});
  // Compares from the attributes onward, because this event was created without a fixed time and
  // its timestamp differs from run to run.
  EXPECT_EQ(upload.substr(upload.find("\"attributes\"")), R"("attributes":{"a":{"value":"2"},"b":{"value":"x"}}})");
  ClientEvent journaled;
  EventJson::Read(EventJson::EventText(event, {Destination::Journal}), journaled);
  EXPECT_EQ(journaled.Attributes, event.Attributes);
}

TEST(ClientEventJson, AllDimensionsKeepTheirOrderAndNullRequiredOnesAreWrittenAsNull) {
  ClientDimensions none;
  EXPECT_EQ(Serializer::Write(none), R"({"__serializerVersion":2,"appName":null,"appVersion":null,"sessionId":null})");
  // The values are assigned by position, in the order the fields are declared, and each is
  // different. Moving a field in ClientDimensions therefore shows up as a wrong member in the text
  // below.
  ClientDimensions all{"a", "v", "os", "osv", "vendor", "model", "bn", "bv", "s", "c", "m", "t", "ct", "id"};
  EXPECT_EQ(Serializer::Write(all),
            R"({"__serializerVersion":2,"appName":"a","appVersion":"v","deviceOS":"os","deviceOSVersion":"osv","deviceVendor":"vendor",)"
            R"("deviceModel":"model","browserName":"bn","browserVersion":"bv","utmSource":"s","utmCampaign":"c",)"
            R"("utmMedium":"m","utmTerm":"t","utmContent":"ct","sessionId":"id"})");
  ClientDimensions back;
  EventJson::Read(Serializer::Write(all), back);
  EXPECT_EQ(back, all);
}

TEST(ClientEventJson, JournalRoundTripsAndStartsWithSerializerVersion) {
  Engine::Runtime runtime;
  EventBatchJournal journal = EventBatchJournal::Create("42");
  journal.Batch = SmallBatch();
  // A line break, quotes and a non-ASCII letter all need correct escaping or encoding to survive
  // the round trip.
  journal.Batch.OrderedEvents[0].Attributes.push_back({"note", "line\n\"quoted\" ñ", ValueType::VARCHAR});
  std::string text = journal.ToJson();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. The generated id follows the prefix and cannot be spelled out.
  EXPECT_EQ(text.rfind(R"({"__serializerVersion":2,"userId":"42","id":")", 0), 0u) << text;
  EventBatchJournal back = EventBatchJournal::FromJson(text);
  EXPECT_EQ(back.userId, "42");
  EXPECT_EQ(back.id, journal.id);
  EXPECT_EQ(back.createdTimestamp, journal.createdTimestamp);
  EXPECT_EQ(back.Batch, journal.Batch);
  EXPECT_EQ(back.Batch.OrderedEvents[0].clientTimestampString, "2024-03-05T14:07:09.123Z");
  EXPECT_EQ(back.ToJson(), text);
  EXPECT_EQ(JournalFileText(journal).Text(), text) << "the incremental file text is the same document";
}

// The counterpart of writing: VARCHAR is left out of the text, so an absent valueType has to be
// read as VARCHAR and not as an error.
TEST(ClientEventJson, MissingValueTypeReadsAsVarchar) {
  ClientEvent event;
  EventJson::Read(R"({"clientTimestamp":"2024-01-01T00:00:00.000Z","eventCategory":"game","eventName":"x",)"
                  R"("attributes":[{"name":"n","value":"v"},{"name":"k","value":"3","valueType":1}]})",
                  event);
  ASSERT_EQ(event.Attributes.size(), 2u);
  EXPECT_EQ(event.Attributes[0].ValueType, ValueType::VARCHAR);
  EXPECT_EQ(event.Attributes[1].ValueType, ValueType::BIGINT);
}

TEST(ClientEventJson, InvalidUtf8IsWrittenAsReplacementCharacterInsteadOfThrowing) {
  ClientEvent event("game", "glossaryUsed");
  // The byte C3 opens a two-byte UTF-8 character whose second byte is missing, as when a text is
  // cut in the middle of a letter.
  event.Attributes = {{"term", std::string("caf\xC3", 4), ValueType::VARCHAR}};
  std::string text;
  ASSERT_NO_THROW(text = EventJson::EventText(event, {Destination::Journal}));
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. The readable part before it
  // must be kept.
  EXPECT_NE(text.find("caf\xEF\xBF\xBD"), std::string::npos);
}

TEST(ClientEventJson, DamagedJournalTextsAreFormatErrors) {
  const std::string good =
      R"({"__serializerVersion":2,"userId":"-1","id":"0f8fad5b-d9cb-469f-a165-70867728950e",)"
      R"("createdTimestamp":"2024-01-01T00:00:00.000Z","batch":{"dimensions":{"appName":"a","appVersion":"1",)"
      R"("sessionId":"s"},"unorderedEvents":[],"orderedEvents":[{"clientTimestamp":"2024-01-01T00:00:00.000Z",)"
      R"("eventCategory":"game","eventName":"x","attributes":[{"name":"n","value":"v","valueType":1}]}]}})";
  // The control: the complete text must be accepted, so that its halved copy below fails because
  // of the cut and not because of something in the text itself.
  ASSERT_NO_THROW(EventBatchJournal::FromJson(good));
  // Goes from texts that are not a JSON object, through a cut-off document, to well-formed ones
  // with wrong content: a numeric userId, a malformed id or time, a missing batch, an object in
  // place of an array, an event lacking fields and a valueType of 99.
  const std::vector<std::string> damaged = {
      "",
      "   ",
      "not json",
      "[]",
      good.substr(0, good.size() / 2),
      R"({"userId":-1,"id":"0f8fad5b-d9cb-469f-a165-70867728950e","createdTimestamp":"2024-01-01T00:00:00.000Z","batch":null})",
      R"({"userId":"-1","id":"nope","createdTimestamp":"2024-01-01T00:00:00.000Z","batch":null})",
      R"({"userId":"-1","id":"0f8fad5b-d9cb-469f-a165-70867728950e","createdTimestamp":"yesterday","batch":null})",
      R"({"userId":"-1","id":"0f8fad5b-d9cb-469f-a165-70867728950e","createdTimestamp":"2024-01-01T00:00:00.000Z"})",
      R"({"userId":"-1","id":"0f8fad5b-d9cb-469f-a165-70867728950e","createdTimestamp":"2024-01-01T00:00:00.000Z",)"
      R"("batch":{"dimensions":{},"unorderedEvents":{},"orderedEvents":[]}})",
      R"({"userId":"-1","id":"0f8fad5b-d9cb-469f-a165-70867728950e","createdTimestamp":"2024-01-01T00:00:00.000Z",)"
      R"("batch":{"dimensions":{},"unorderedEvents":[],"orderedEvents":[{"eventName":"x"}]}})",
      R"({"userId":"-1","id":"0f8fad5b-d9cb-469f-a165-70867728950e","createdTimestamp":"2024-01-01T00:00:00.000Z",)"
      R"("batch":{"dimensions":{},"unorderedEvents":[],"orderedEvents":[{"clientTimestamp":"t","eventCategory":"game",)"
      R"("eventName":"x","attributes":[{"name":"n","value":"v","valueType":99}]}]}})",
  };
  // The exception type matters: any other, such as one thrown by a JSON parser itself, fails the
  // check. Callers can then handle every kind of damage with one catch.
  for (const std::string& text : damaged)
    EXPECT_THROW(EventBatchJournal::FromJson(text), EventRecordFormatError) << text;
}
