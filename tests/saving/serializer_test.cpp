// The serializer's JSON rules: layout, numbers, strings, maps, arrays, optional fields, null,
// "__type", "__version", and what a read does with values it cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <unordered_map>

#include "saving_test_support.h"

namespace SavingTest {
namespace {

using Tessary::ReadResult;

// Wraps a value of any supported type under the key "v", so each rule can be tested on a short
// text. The {} gives numbers a defined start value of zero.
template <typename T>
struct One {
  T value{};
  void Serialize(Serializer& s) { s.Field("v", value); }
};

// Returns the whole document, which is why the expected texts begin with "__serializerVersion".
template <typename T>
std::string WriteOne(const T& value) {
  return Serializer::Write(One<T>{value});
}

// The record starts with the caller's value and is copied back even when the read fails. This lets
// a test see whether a failed read left the field alone.
template <typename T>
ReadResult ReadOne(const std::string& text, T& value) {
  One<T> record{value};
  ReadResult result = Serializer::Read(text, record, {{}, false});
  value = record.value;
  return result;
}

TEST(SerializerNumbers, AreWrittenFromTheirDoubleValue) {
  EXPECT_EQ(WriteOne<int32_t>(3), R"({"__serializerVersion":2,"v":3})");
  // The lowest int32 is spelled as a subtraction, because 2147483648 does not fit an int before
  // the minus sign is applied.
  EXPECT_EQ(WriteOne<int32_t>(-2147483647 - 1), R"({"__serializerVersion":2,"v":-2147483648})");
  EXPECT_EQ(WriteOne<double>(3.0), R"({"__serializerVersion":2,"v":3})");
  // Negative zero loses its sign and whole doubles lose their fraction, so 3.0 and the integer 3
  // give the same text.
  EXPECT_EQ(WriteOne<double>(-0.0), R"({"__serializerVersion":2,"v":0})");
  EXPECT_EQ(WriteOne<double>(2.5), R"({"__serializerVersion":2,"v":2.5})");
  EXPECT_EQ(WriteOne<double>(0.1), R"({"__serializerVersion":2,"v":0.1})");
  // The float is widened to a double before it is written. The nearest float to 0.8 is
  // 0.800000011920929 as a double, and that is the text, not 0.8.
  EXPECT_EQ(WriteOne<float>(0.8f), R"({"__serializerVersion":2,"v":0.800000011920929})");
  EXPECT_EQ(WriteOne<float>(1.0f), R"({"__serializerVersion":2,"v":1})");
  EXPECT_EQ(WriteOne<uint16_t>(65535), R"({"__serializerVersion":2,"v":65535})");
  // An enumeration is written as its number, so Results gives 3.
  EXPECT_EQ(WriteOne<Checkpoint>(Checkpoint::Results), R"({"__serializerVersion":2,"v":3})");
}

TEST(SerializerNumbers, DoublesSurviveTheRoundTripBitForBit) {
  // The list holds the hard cases: the smallest and largest doubles, a value that needs 17 digits,
  // and 9007199254740993, which has no double of its own and is already rounded to ...992 by the
  // compiler.
  const double cases[] = {1.0 / 3.0, 612.375, 1e-300, 5e-324, 1e300, std::numeric_limits<double>::max(), -123456.789e10,
                          9007199254740993.0, 0.30000000000000004};
  for (double original : cases) {
    double back = 0;
    ASSERT_TRUE(ReadOne(WriteOne(original), back)) << original;
    // Comparing the bytes is stricter than ==, which would accept zeros of different sign.
    EXPECT_EQ(std::memcmp(&original, &back, sizeof original), 0) << WriteOne(original);
  }
  float volume = 0;
  // The long text of 0.8f must narrow to the very same float, so widening on write loses nothing.
  ASSERT_TRUE(ReadOne(WriteOne(0.8f), volume));
  EXPECT_EQ(volume, 0.8f);
}

TEST(SerializerNumbers, ValuesAFieldCannotHoldAreReadErrors) {
  struct Case {
    const char* text;
    bool forFloat;
  };
  // For the integer, 2147483648 and -2147483649 lie one step outside the range, 1.5 has a fraction
  // and 1e400 is too large even for a double. For the float, 1e39 fits a double but is above the
  // float maximum of about 3.4e38. Numbers inside strings are not converted.
  const Case cases[] = {
      {R"({"v":99999999999999999999})", false}, {R"({"v":2147483648})", false}, {R"({"v":-2147483649})", false},
      {R"({"v":1.5})", false},                  {R"({"v":1e400})", false},      {R"({"v":"3"})", false},
      {R"({"v":true})", false},                 {R"({"v":null})", false},       {R"({"v":[3]})", false},
      {R"({"v":1e39})", true},                  {R"({"v":-1e39})", true},       {R"({"v":"0.5"})", true},
  };
  for (const Case& c : cases) {
    // Each case reads into one of the two. Neither start value appears in the texts, so a changed
    // value would show.
    int32_t number = 7;
    float volume = 0.25f;
    ReadResult result = c.forFloat ? ReadOne(c.text, volume) : ReadOne(c.text, number);
    EXPECT_FALSE(result.Success) << c.text;
    EXPECT_EQ(number, 7) << c.text;  // the field keeps its value
    EXPECT_EQ(volume, 0.25f) << c.text;
  }
  uint16_t version = 5;
  // Plain conversion would wrap -1 to 65535 and 65536 to 0. Both must be refused and leave 5 in
  // place.
  EXPECT_FALSE(ReadOne(R"({"v":-1})", version));
  EXPECT_FALSE(ReadOne(R"({"v":65536})", version));
  EXPECT_EQ(version, 5);
  int64_t whole = 0;
  EXPECT_TRUE(ReadOne(R"({"v":3.0e2})", whole));  // a whole number written with a fraction still reads
  EXPECT_EQ(whole, 300);
}

TEST(SerializerStrings, UseTheShortEscapesAndKeepUnicode) {
  // The input and the expected text look alike, but the second is a raw string: each control
  // character has become a backslash and a letter.
  EXPECT_EQ(WriteOne<std::string>("a\b\n\t\"\f\r\\z"), R"({"__serializerVersion":2,"v":"a\b\n\t\"\f\r\\z"})");
  std::string back;
  // The byte 0x01 has no short escape, so it tests the longer form, while the accented and
  // Japanese letters must come back unchanged.
  ASSERT_TRUE(ReadOne(WriteOne<std::string>("Señor presidente — 日本 \x01"), back));
  EXPECT_EQ(back, "Señor presidente — 日本 \x01");
  // Text that is not UTF-8 never makes writing fail; the bad bytes become U+FFFD.
  EXPECT_EQ(WriteOne<std::string>("ok\xff"), "{\"__serializerVersion\":2,\"v\":\"ok\xEF\xBF\xBD\"}");
}

TEST(SerializerStrings, AnyBytesWriteAsValidJsonThatReadsBack) {
  // The fixed seed gives the same strings on each run, so a failing round can be repeated.
  std::mt19937 random(7);
  const unsigned char interesting[] = {0x00, 0x01, 0x1f, '"', '\\', 0x7f, 0x80, 0xbf, 0xc0, 0xc2, 0xe0, 0xed,
                                       0xa0, 0xf0, 0xf4, 0x90, 0x8f, 0xf5, 0xff, 'a', '/'};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    // Lengths run from 0 to 11, so the empty string is covered too. With such a small pool of
    // bytes, both valid and broken sequences turn up.
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(interesting[random() % sizeof interesting]);
    const std::string text = WriteOne(bytes);
    std::string back;
    // The read has to succeed for each string, even when its bytes were not valid text.
    ASSERT_TRUE(ReadOne(text, back)) << text;
    bool wasUtf8 = true;  // the JSON library's own check, as an independent judge
    // By default dump throws a type_error when a string is not UTF-8.
    try {
      (void)nlohmann::json(bytes).dump();
    } catch (const nlohmann::json::type_error&) {
      wasUtf8 = false;
    }
    // Valid text must come back unchanged. Otherwise a U+FFFD must be present, and it can only
    // come from the writer, because its first byte, 0xEF, is not in the pool.
    if (wasUtf8) EXPECT_EQ(back, bytes) << text;
    else EXPECT_NE(back.find("\xEF\xBF\xBD"), std::string::npos) << text;
  }
  // A surrogate or an overlong form is not UTF-8 either.
  EXPECT_EQ(WriteOne<std::string>("\xed\xa0\x80"), "{\"__serializerVersion\":2,\"v\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}");
  // There is one U+FFFD for each bad byte, not one for each sequence: three for the surrogate
  // above and two here.
  EXPECT_EQ(WriteOne<std::string>("\xc0\xaf"), "{\"__serializerVersion\":2,\"v\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

TEST(SerializerValues, GuidsDatesAndEnumerations) {
  const auto guid = Engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e").value();
  EXPECT_EQ(WriteOne(guid), R"({"__serializerVersion":2,"v":"0f8fad5b-d9cb-469f-a165-70867728950e"})");
  Engine::Guid guidBack;
  // Hexadecimal digits are accepted in upper case, though they are written in lower case.
  ASSERT_TRUE(ReadOne(R"({"v":"0F8FAD5B-D9CB-469F-A165-70867728950E"})", guidBack));
  EXPECT_EQ(guidBack, guid);
  EXPECT_FALSE(ReadOne(R"({"v":"not-a-guid"})", guidBack));

  const auto when = Engine::DateTime::FromParts(2024, 3, 5, 14, 7, 9, 45);
  // The 45 milliseconds are padded to .045. Without the zero they would read as 450.
  EXPECT_EQ(WriteOne(when), R"({"__serializerVersion":2,"v":"2024-03-05T14:07:09.045Z"})");
  Engine::DateTime whenBack;
  ASSERT_TRUE(ReadOne(WriteOne(when), whenBack));
  EXPECT_EQ(whenBack, when);

  Checkpoint checkpoint = Checkpoint::GameStart;
  // The number 2 is turned back into the enumeration value that has it.
  ASSERT_TRUE(ReadOne(R"({"v":2})", checkpoint));
  EXPECT_EQ(checkpoint, Checkpoint::SuggestionSelection);
}

TEST(SerializerMaps, AreArraysOfKeyValueObjectsInMapOrder) {
  // This map keeps the order of insertion, so "z" stays ahead of "a" in the text.
  OrderedMap<std::string, int32_t> counts{{"z", 3}, {"a", 1}};
  EXPECT_EQ(WriteOne(counts), R"({"__serializerVersion":2,"v":[{"key":"z","value":3},{"key":"a","value":1}]})");
  EXPECT_EQ(WriteOne(OrderedMap<std::string, int32_t>{}), R"({"__serializerVersion":2,"v":[]})");

  // std::map sorts by key, so key 1 is written first although 2 was listed first. Keys that are
  // not strings keep their type, which a JSON object could not offer.
  std::map<int32_t, Discovery> records{{2, {"b", true}}, {1, {"a", false}}};
  EXPECT_EQ(WriteOne(records),
            R"({"__serializerVersion":2,"v":[{"key":1,"value":{"ahaMomentId":"a","isDiscovered":false}},)"
            R"({"key":2,"value":{"ahaMomentId":"b","isDiscovered":true}}]})");
  std::map<int32_t, Discovery> recordsBack;
  ASSERT_TRUE(ReadOne(WriteOne(records), recordsBack));
  ASSERT_EQ(recordsBack.size(), 2u);
  EXPECT_EQ(recordsBack[2].ahaMomentId, "b");

  // A list of pairs has the same layout as a map, so the text written from one can be read into
  // the other, as the hashed map below does.
  std::vector<std::pair<std::string, std::string>> pairs{{"k", "v"}};
  EXPECT_EQ(WriteOne(pairs), R"({"__serializerVersion":2,"v":[{"key":"k","value":"v"}]})");
  std::unordered_map<std::string, std::string> hashed;
  ASSERT_TRUE(ReadOne(WriteOne(pairs), hashed));
  EXPECT_EQ(hashed.at("k"), "v");

  // The repeated "q" takes the new value 3 but keeps its first place, ahead of "p".
  OrderedMap<std::string, int32_t> back;
  ASSERT_TRUE(ReadOne(R"({"v":[{"key":"q","value":1},{"key":"p","value":2},{"key":"q","value":3}]})", back));
  EXPECT_EQ(back, (OrderedMap<std::string, int32_t>{{"q", 3}, {"p", 2}}));  // a repeated key: the last value wins
}

TEST(SerializerMaps, BadEntriesAreReportedAndTheGoodOnesKept) {
  OrderedMap<std::string, int32_t> back;
  // Entry 1 has no key, entry 2 is no object and entry 3 has a string for a number. That makes
  // three errors, while entries 0 and 4 are kept.
  ReadResult result = ReadOne(R"({"v":[{"key":"a","value":1},{"value":2},7,{"key":"c","value":"x"},{"key":"d","value":4}]})", back);
  EXPECT_FALSE(result.Success);
  EXPECT_EQ(result.Errors.size(), 3u);
  EXPECT_EQ(back, (OrderedMap<std::string, int32_t>{{"a", 1}, {"d", 4}}));
  // The error names the place with its index, counted from zero, so one bad entry can be found in
  // a long save.
  EXPECT_NE(result.Errors[0].find("v[1].key"), std::string::npos) << result.Errors[0];
}

// The first three fields are required but may be null, and the last two may be missing altogether.
// The number starts at 5, so a value that was kept, cleared or read can be told apart.
struct Nullables {
  std::optional<std::string> text;
  std::shared_ptr<Discovery> record;
  std::optional<std::vector<int32_t>> list;
  std::optional<int32_t> optionalNumber = 5;
  std::optional<std::string> optionalText;
  void Serialize(Serializer& s) {
    s.Field("text", text);
    s.Field("record", record);
    s.Field("list", list);
    s.Field("optionalNumber", optionalNumber, FieldOptions::Optional);
    s.Field("optionalText", optionalText, FieldOptions::Optional);
  }
};

TEST(SerializerNulls, NullValuesAreWrittenAsNullAndOptionalOnesLeftOut) {
  Nullables empty;
  // The default 5 has to be removed first, or the key would be written.
  empty.optionalNumber.reset();
  EXPECT_EQ(Serializer::Write(empty), R"({"__serializerVersion":2,"text":null,"record":null,"list":null})");

  // The values follow the order in which the members are declared.
  Nullables full{"t", std::make_shared<Discovery>(Discovery{"a", true}), std::vector<int32_t>{1, 2}, 6, "o"};
  const std::string text = Serializer::Write(full);
  EXPECT_EQ(text, R"({"__serializerVersion":2,"text":"t","record":{"ahaMomentId":"a","isDiscovered":true},)"
                  R"("list":[1,2],"optionalNumber":6,"optionalText":"o"})");

  Nullables back;
  ASSERT_TRUE(Serializer::Read(text, back));
  EXPECT_EQ(back.text, "t");
  ASSERT_TRUE(back.record);
  EXPECT_TRUE(back.record->isDiscovered);
  EXPECT_EQ(back.list, (std::vector<int32_t>{1, 2}));

  // Missing optional keys keep what the record holds; nulls clear.
  ASSERT_TRUE(Serializer::Read(R"({"text":null,"record":null,"list":null})", back));
  EXPECT_FALSE(back.text);
  EXPECT_FALSE(back.record);
  EXPECT_FALSE(back.list);
  // The 6 and the "o" come from the read before, so a missing optional key does not bring back the
  // default 5 either.
  EXPECT_EQ(back.optionalNumber, 6);
  EXPECT_EQ(back.optionalText, "o");
}

// Records held through a base pointer carry "__type"; ones of the declared class do not.
struct Shape : Tessary::ISerializable {
  int32_t size = 0;
  void Serialize(Serializer& s) override { s.Field("size", size); }
};
struct Circle : Shape {
  double radius = 0;
  void Serialize(Serializer& s) override {
    // Calling the base first puts "size" ahead of "radius". Without the call, the size would be
    // lost from the text.
    Shape::Serialize(s);
    s.Field("radius", radius);
  }
};
struct Square : Shape {};  // never registered
// Registration ties the class to the name written as "__type" and lets a read create an object of
// that class from the name.
TESSARY_REGISTER_SERIALIZABLE(Shape, "SavingTest.Shape");
TESSARY_REGISTER_SERIALIZABLE(Circle, "SavingTest.Circle");

TEST(SerializerTypes, ObjectsOfAMoreSpecificClassCarryTheirClassName) {
  auto circle = std::make_shared<Circle>();
  circle->size = 2;
  circle->radius = 1.5;
  auto plain = std::make_shared<Shape>();
  plain->size = 1;
  // The list is declared for Shape, so the plain one needs no class name, the circle does, and the
  // empty pointer becomes null and keeps its place.
  One<std::vector<std::shared_ptr<Shape>>> shapes{{plain, circle, nullptr}};
  const std::string text = Serializer::Write(shapes);
  EXPECT_EQ(text, R"({"__serializerVersion":2,"v":[{"size":1},{"__type":"SavingTest.Circle","size":2,"radius":1.5},null]})");

  One<std::vector<std::shared_ptr<Shape>>> back;
  ASSERT_TRUE(Serializer::Read(text, back));
  ASSERT_EQ(back.value.size(), 3u);
  // typeid on the object gives its real class, so this would fail if a more specific class had
  // been created.
  EXPECT_EQ(typeid(*back.value[0]), typeid(Shape));
  auto* circleBack = dynamic_cast<Circle*>(back.value[1].get());
  ASSERT_NE(circleBack, nullptr);
  EXPECT_EQ(circleBack->radius, 1.5);
  EXPECT_FALSE(back.value[2]);

  // A Square held as a Shape needs a "__type", but it has no registered name. Writing throws,
  // since a text without the name would be read back as a plain Shape. Problems while reading are
  // reported in the result instead.
  One<std::shared_ptr<Shape>> unregistered{std::make_shared<Square>()};
  EXPECT_THROW(Serializer::Write(unregistered), std::logic_error);
}

TEST(SerializerTypes, AnUnknownOrUnfittingClassNameIsAReadError) {
  One<std::shared_ptr<Shape>> back;
  // The unknown name makes the read fail, yet the object is still created and its other fields are
  // read.
  ReadResult unknown = Serializer::Read(R"({"v":{"__type":"Nobody.Knows","size":4}})", back, {{}, false});
  EXPECT_FALSE(unknown.Success);
  ASSERT_TRUE(back.value);  // read as the declared class
  EXPECT_EQ(back.value->size, 4);

  // The name is registered here, but a Session is not a Shape and cannot be held by this pointer.
  ReadResult unfitting = Serializer::Read(R"({"v":{"__type":"SavingTest.Session","size":4}})", back, {{}, false});
  EXPECT_FALSE(unfitting.Success);
  // The class name has to be a string, so a number is an error and not the same as having no name.
  ReadResult unreadable = Serializer::Read(R"({"v":{"__type":12,"size":4}})", back, {{}, false});
  EXPECT_FALSE(unreadable.Success);
}

TEST(SerializerTypes, ANameOrClassNamesOneRegistrationOnly) {
  Engine::LogCapture log;
  // The same class with the same name is accepted again. The next two calls each break one half of
  // the pairing: a name that is taken, then a class that already has a name.
  EXPECT_TRUE(Tessary::SerializableTypes::Register<Circle>("SavingTest.Circle"));  // again: harmless
  EXPECT_FALSE(Tessary::SerializableTypes::Register<Square>("SavingTest.Circle"));
  EXPECT_FALSE(Tessary::SerializableTypes::Register<Circle>("SavingTest.Round"));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "SavingTest.Circle"));
  // The refused calls must leave the first registration as it was, and "SavingTest.Round" must not
  // have been stored halfway.
  EXPECT_EQ(*Tessary::SerializableTypes::NameOf(typeid(Circle)), "SavingTest.Circle");
  EXPECT_FALSE(Tessary::SerializableTypes::TypeOf("SavingTest.Round"));
  // Create returns a general pointer, so the cast shows that the object really is a Circle.
  EXPECT_TRUE(std::dynamic_pointer_cast<Circle>(Tessary::SerializableTypes::Create("SavingTest.Circle")));
}

TEST(SerializerVersions, NestedVersionedRecordsChooseTheirLayout) {
  // "__version" comes first in the nested object and belongs to it alone. The document's
  // "__serializerVersion" is a separate number.
  One<Memento> memento{{Reference{7}, {{1, 2}}}};
  const std::string text = Serializer::Write(memento);
  EXPECT_EQ(text, R"({"__serializerVersion":2,"v":{"__version":2,"Context":{"id":7},"Nodes":[{"InterviewId":1,"NodeId":2}]}})");
  One<Memento> back;
  ASSERT_TRUE(Serializer::Read(text, back));
  EXPECT_EQ(back.value.Nodes.size(), 1u);

  // Older data (version 1, or no "__version") has no transcript; a stray one is not read.
  One<Memento> old;
  // "Nodes" is in the text, but version 1 makes the record skip it, so the version decides and not
  // the presence of the key.
  ASSERT_TRUE(Serializer::Read(R"({"v":{"__version":1,"Context":{"id":7},"Nodes":[{"InterviewId":1,"NodeId":2}]}})", old));
  EXPECT_EQ(old.value.Context.id, 7);
  EXPECT_TRUE(old.value.Nodes.empty());
  // Reads into the same record, so id 8 replaces 7. The missing version gives no error.
  ASSERT_TRUE(Serializer::Read(R"({"v":{"Context":{"id":8}}})", old));
  EXPECT_EQ(old.value.Context.id, 8);
  // A version written as a string is refused and not converted.
  EXPECT_FALSE(Serializer::Read(R"({"v":{"__version":"2","Context":{"id":8}}})", old, {{}, false}));
}

// A record with a free-form part: members keyed by data rather than by the record's fields.
struct Attributes {
  std::string name;
  OrderedMap<std::string, std::string> values;
  void Serialize(Serializer& s) {
    s.Field("name", name);
    // The two directions need separate code here, because the keys come from the data. The members
    // are added after the named field, which keeps "name" first in the text.
    if (s.IsWriting()) {
      for (const auto& [key, value] : values) s.WriteNode()[key] = value;
      return;
    }
    // The node holds all members, the named field included, so "name" is skipped. The string check
    // also drops "__serializerVersion", whose value is a number, and the size check in the test
    // below relies on that.
    for (const auto& [key, value] : s.ReadNode().items())
      if (key != "name" && value.is_string()) values.insert_or_assign(key, value.get<std::string>());
  }
};

TEST(SerializerFreeForm, RecordsMayAddMembersByDataAfterTheirKeys) {
  Attributes record{"event", {{"score", "250"}, {"quote", "say \"hi\""}}};
  const std::string text = Serializer::Write(record);
  EXPECT_EQ(text, R"({"__serializerVersion":2,"name":"event","score":"250","quote":"say \"hi\""})");
  Attributes back;
  ASSERT_TRUE(Serializer::Read(text, back));
  EXPECT_EQ(back.values.at("quote"), "say \"hi\"");
  EXPECT_EQ(back.values.size(), 2u);
}

// Has no fields and notes the document's version. The start value 0 is no version the test
// expects, so it would show if Serialize had not run.
struct SerializerVersionProbe {
  int seen = 0;
  void Serialize(Serializer& s) { seen = s.SerializerVersion(); }
};

TEST(SerializerDocuments, ATextWithoutSerializerVersionIsVersionOne) {
  SerializerVersionProbe probe;
  ASSERT_TRUE(Serializer::Read("{}", probe));
  EXPECT_EQ(probe.seen, 1);
  ASSERT_TRUE(Serializer::Read(R"({"__serializerVersion":2})", probe));
  EXPECT_EQ(probe.seen, 2);
  // The version must be a number. The text "2" makes the whole read fail.
  EXPECT_FALSE(Serializer::Read(R"({"__serializerVersion":"2"})", probe, {{}, false}));
}

// With three required fields, one can be wrong, one missing and one good in the same text.
struct Pair {
  int32_t a = 0;
  std::string b;
  int32_t c = 0;
  void Serialize(Serializer& s) {
    s.Field("a", a);
    s.Field("b", b);
    s.Field("c", c);
  }
};

TEST(SerializerErrors, EveryProblemIsCollectedWithItsPlaceLoggedOnceAndReadingGoesOn) {
  Pair record{1, "keep", 1};
  Engine::LogCapture log;
  // The good key comes last, so reading 9 into c proves that the two problems before it did not
  // stop the read.
  ReadResult result = Serializer::Read(R"({"a":"wrong","c":9})", record);
  EXPECT_FALSE(result.Success);
  ASSERT_EQ(result.Errors.size(), 2u);
  EXPECT_EQ(result.Errors[0], "a: expected a number, found a string");
  EXPECT_EQ(result.Errors[1], "b: the key is missing");
  EXPECT_EQ(record.a, 1);
  EXPECT_EQ(record.b, "keep");
  EXPECT_EQ(record.c, 9);  // read after the problems
  // Two problems give one log entry that holds both, so a badly damaged save does not flood the
  // log.
  EXPECT_EQ(log.Matching(Engine::LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "b: the key is missing"));
}

struct Throwing {
  int32_t a = 0;
  void Serialize(Serializer& s) {
    s.Field("a", a);
    // Throws after the field was read, and not while writing, so the test can check what is left
    // of a read that was cut short.
    if (s.IsReading()) throw std::runtime_error("broken record");
  }
};

TEST(SerializerErrors, AnExceptionInsideARecordIsReportedNotThrown) {
  Throwing record;
  Engine::LogCapture log;
  // Declared outside the macro so that the result can still be checked after the call.
  ReadResult result;
  EXPECT_NO_THROW(result = Serializer::Read(R"({"a":4})", record));
  EXPECT_FALSE(result.Success);
  // The value read before the exception stays. A failed read is not rolled back.
  EXPECT_EQ(record.a, 4);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "broken record"));
}

TEST(SerializerErrors, EmptyAndForeignTextsAreLoggedAndReadNothing) {
  Pair record{1, "keep", 1};
  Engine::LogCapture log;
  // An empty text counts as a failed read but is logged as a warning, while a text in a foreign
  // format is logged as an error.
  EXPECT_FALSE(Serializer::Read("", record).Success);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "empty"));
  EXPECT_FALSE(Serializer::Read("<xml/>", record).Success);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no known format"));
  // Neither text changed the record, so a caller keeps the values it had before the read.
  EXPECT_EQ(record.b, "keep");
}

}  // namespace
}  // namespace SavingTest
