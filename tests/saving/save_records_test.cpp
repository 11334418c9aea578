// The small records of saving: the legacy settings record, a stored copy of a state and the local
// metadata file.
#include <gtest/gtest.h>

#include "saving/local_save_metadata.h"
#include "saving/raw_save_state.h"
#include "saving/saved_settings.h"
#include "saving_test_support.h"

namespace SavingTest {
namespace {

using Tessary::LocalSaveMetadata;
using Tessary::RawSaveState;
using Tessary::SavedSettings;

TEST(SavedSettings, DefaultsCustomValuesAndTheirKeys) {
  SavedSettings defaults;
  EXPECT_FALSE(defaults.IsCustom());
  // The key order and the number format are part of the expected text: a volume of 100 is written
  // without a fraction, even for the float bgmVolume. Whether the settings are custom is not
  // written.
  EXPECT_EQ(Serializer::Write(defaults),
            R"({"__serializerVersion":2,"masterAudio":true,"voiceVolume":100,"soundEffectsVolume":100,"bgmVolume":100,)"
            R"("languageCode":"en","glossaryLinksEnabled":true,"screenReaderEnabled":false})");

  // Building a record with values marks it as custom, while the factory below takes the same kind
  // of values and leaves the mark off. IsCustom therefore tells how a record was made, not whether
  // it differs from the defaults.
  SavedSettings custom(false, 10, 20, 30.5f, "es", false);
  EXPECT_TRUE(custom.IsCustom());
  EXPECT_EQ(custom.BgmVolume(), 30.5f);
  SavedSettings notCustom = SavedSettings::CreateDefaultSettings(false, 10, 20, 30, "es", false);
  EXPECT_FALSE(notCustom.IsCustom());
  EXPECT_EQ(notCustom.LanguageCode(), "es");
  EXPECT_FALSE(notCustom.MasterAudio());
}

TEST(SavedSettings, TheScreenReaderFlagNeverCarriesOver) {
  SavedSettings settings;
  // The text asks for the screen reader, yet the read succeeds and the flag stays off. The other
  // values differ from their defaults, so the checks show that they were really read.
  ASSERT_TRUE(Serializer::Read(
      R"({"masterAudio":false,"voiceVolume":5,"soundEffectsVolume":6,"bgmVolume":7,"languageCode":"es",)"
      R"("glossaryLinksEnabled":false,"screenReaderEnabled":true})",
      settings));
  EXPECT_FALSE(settings.ScreenReaderEnabled());
  EXPECT_FALSE(settings.MasterAudio());
  EXPECT_EQ(settings.VoiceVolume(), 5);
  EXPECT_EQ(settings.SoundEffectsVolume(), 6);
  EXPECT_FALSE(settings.GlossaryLinksEnabled());
  // Every key is required.
  EXPECT_FALSE(Serializer::Read(R"({"masterAudio":true})", settings, {{}, false}));
}

TEST(RawSaveState, EqualityComparesSerialTextAndTimeToTheSecondWithItsKind) {
  // Starting at 100 milliseconds leaves room inside the second: adding 500 gives 9.600 and still
  // compares equal, while adding 1000 gives 10.100 and does not.
  const auto when = Engine::DateTime::FromParts(2024, 3, 5, 14, 7, 9, 100);
  const RawSaveState base{4, "{}", when};
  struct Case {
    RawSaveState other;
    bool equal;
  };
  // Each unequal case changes one part. The state is compared as text, so "{ }" differs from "{}"
  // although both are the same JSON, and the last case has the same clock time with another kind.
  const Case cases[] = {
      {{4, "{}", when}, true},
      {{4, "{}", when.AddMilliseconds(500)}, true},  // the default date text has no milliseconds
      {{4, "{}", when.AddMilliseconds(1000)}, false},
      {{5, "{}", when}, false},
      {{4, "{ }", when}, false},
      {{4, "{}", when.WithKind(Engine::DateTime::Kind::Local)}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(base == c.other, c.equal) << c.other.ToString();
}

TEST(RawSaveState, HashingIsNotSupportedAndTheLogTextShowsEveryPart) {
  const RawSaveState state{4, "{\"a\":1}", Engine::DateTime::FromParts(2024, 3, 5, 14, 7, 9, 0)};
  // A try block is used because the text of the error is checked as well as its type.
  try {
    (void)state.GetHashCode();
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Not implemented");
  }
  // The order is serial number, kind, time to the second, and then the state on a line of its own.
  // FromParts was given no kind, and the text shows Utc.
  EXPECT_EQ(state.ToString(), "4 Utc 2024-03-05 14:07:09 \n {\"a\":1}");
}

TEST(LocalSaveMetadata, IsWrittenAfterTheSerializerVersionAndReadsBack) {
  const LocalSaveMetadata meta{7, "2024-03-05T14:07:09.045Z", std::nullopt};
  const std::string text = Serializer::Write(meta);
  EXPECT_EQ(text, R"({"__serializerVersion":2,"serialNumber":7,"updated":"2024-03-05T14:07:09.045Z"})");
  LocalSaveMetadata back;
  ASSERT_TRUE(Serializer::Read(text, back));
  EXPECT_EQ(back, meta);
  // A save the online store has not accepted yet says so.
  const LocalSaveMetadata pending{8, "2024-03-05T14:07:09.045Z", true};
  EXPECT_NE(Serializer::Write(pending).find(R"("pendingRemote":true)"), std::string::npos);
  ASSERT_TRUE(Serializer::Read(Serializer::Write(pending), back));
  EXPECT_EQ(back, pending);
}

}  // namespace
}  // namespace SavingTest
