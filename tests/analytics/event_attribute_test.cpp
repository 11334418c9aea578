/*
 * Checks how an EventAttribute becomes the client attribute that carries a name, a value type and
 * text. Create picks the type from the C++ type of its argument, and ToClientAttribute yields the
 * text. An attribute built without a type is covered separately.
 */
#include <gtest/gtest.h>

#include "analytics/event_attribute.h"

using namespace Tessary;
using ValueType = ClientEvent::Attribute::ValueTypeEnum;

TEST(EventAttribute, CreateChoosesTheTypeAndTextFromTheValue) {
  struct Case {
    EventAttribute attribute;
    ValueType type;
    std::string text;
  };
  // The text is exact: 120.0 loses its fraction, 0.8f stays "0.8" instead of showing its widened
  // double digits, booleans are capitalised, and times keep milliseconds and end in Z.
  const std::vector<Case> cases = {
      {EventAttribute::Create("s", std::string("text")), ValueType::VARCHAR, "text"},
      {EventAttribute::Create("i", int32_t(-42)), ValueType::BIGINT, "-42"},
      {EventAttribute::Create("d", 612.5), ValueType::DOUBLE, "612.5"},
      {EventAttribute::Create("d0", 120.0), ValueType::DOUBLE, "120"},
      {EventAttribute::Create("f", 0.8f), ValueType::DOUBLE, "0.8"},
      {EventAttribute::Create("t", true), ValueType::BOOLEAN, "True"},
      {EventAttribute::Create("b", false), ValueType::BOOLEAN, "False"},
      {EventAttribute::Create("when", Engine::DateTime::FromParts(2024, 3, 5, 14, 7, 9, 123)), ValueType::TIMESTAMP,
       "2024-03-05T14:07:09.123Z"},
  };
  for (const Case& c : cases) {
    ClientEvent::Attribute out = c.attribute.ToClientAttribute();
    EXPECT_EQ(out.Name, c.attribute.Name);
    EXPECT_EQ(out.ValueType, c.type) << c.attribute.Name;
    EXPECT_EQ(out.Value, c.text) << c.attribute.Name;
  }
}

TEST(EventAttribute, UntypedGuidIsRecordedAsVarcharText) {
  // Parsed from upper case, yet expected in lower case below, so the text comes from the value and
  // not from the input.
  auto id = *Engine::Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
  EventAttribute attribute{"playthroughId", id, std::nullopt};
  EXPECT_EQ(attribute.ToClientAttribute(),
            (ClientEvent::Attribute{"playthroughId", "0f8fad5b-d9cb-469f-a165-70867728950e", ValueType::VARCHAR}));
}
