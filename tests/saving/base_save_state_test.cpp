// The save-state base: its two layouts, Reset, As<T>, the statistics, and writing and reading a
// whole game state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "saving_test_support.h"

namespace SavingTest {
namespace {

using Tessary::InvalidCastError;

TEST(BaseSaveState, AFreshResetStateBeginsWithTheBaseKeysInOrder) {
  Engine::Runtime runtime;
  Challenge state;
  state.Reset();
  const std::string text = state.ToString();
  // Reset generates the playthrough id, so it is spliced into the expected text. The expectation
  // stops after the base keys, because the subclass's own keys follow them.
  const std::string expected = R"({"__serializerVersion":2,"__type":"SavingTest.Challenge","__version":3,"playthroughId":")" +
                               state.PlaythroughId.ToString() +
                               R"(","score":0,"timePlayed":0,"isAudioEnabled":true,"voiceVolume":1,"sfxVolume":1,)"
                               R"("bgmVolume":1,"languageCode":null,"isGlossaryLinksEnabled":true,"hasPlayed":false,)"
                               R"("stats":{"intStats":[],"stringStats":[]},"challengeReferenceId":"")";
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  EXPECT_EQ(text, Serializer::Write<BaseSaveState>(state));  // ToString is the save text
}

TEST(BaseSaveState, ResetStartsANewPlaythroughAndKeepsTheSettings) {
  Engine::Runtime runtime;
  Challenge state;
  // Every field gets a value other than its reset value, so that both a field wrongly kept and a
  // setting wrongly cleared would show.
  state.Score = 9;
  state.TimePlayed = 30;
  state.HasProgress = true;
  state.Stats.SetInt("a", 1);
  state.VoiceVolume = 0.25f;
  state.SfxVolume = 0.5f;
  state.BgmVolume = 0.75f;
  state.IsAudioEnabled = false;
  state.IsGlossaryLinksEnabled = false;
  state.LanguageCode = "es";
  state.presidentId = "p";

  state.Reset();
  // Copies the first id, because the second Reset overwrites it; the two are then compared to show
  // that each Reset draws a new one.
  const Engine::Guid first = state.PlaythroughId;
  state.Reset();
  EXPECT_FALSE(first.IsEmpty());
  EXPECT_NE(state.PlaythroughId, first);
  EXPECT_EQ(state.Score, 0);
  EXPECT_EQ(state.TimePlayed, 0);
  EXPECT_FALSE(state.HasProgress);
  EXPECT_FALSE(state.Stats.HasAny("a"));
  EXPECT_EQ(state.resets, 2);  // the subclass cleared its fields too
  EXPECT_EQ(state.presidentId, "");
  EXPECT_EQ(state.VoiceVolume, 0.25f);
  EXPECT_EQ(state.SfxVolume, 0.5f);
  EXPECT_EQ(state.BgmVolume, 0.75f);
  EXPECT_FALSE(state.IsAudioEnabled);
  EXPECT_FALSE(state.IsGlossaryLinksEnabled);
  EXPECT_EQ(state.LanguageCode, "es");
}

TEST(BaseSaveState, AWrittenStateReadsBackEqual) {
  Engine::Runtime runtime;
  auto original = MakePlayedChallenge();
  const std::string text = original->ToString();

  // The holder already contains a Challenge, the class the text names, so Read can fill that
  // object and existing pointers to it stay valid.
  std::shared_ptr<BaseSaveState> held = std::make_shared<Challenge>();
  BaseSaveState* before = held.get();
  ASSERT_TRUE(Serializer::Read(text, held));
  EXPECT_EQ(held.get(), before);  // same class: read in place
  auto back = BaseSaveState::As<Challenge>(held);
  // Writing the state again and comparing the texts covers every saved field at once; the checks
  // below pick out single values.
  EXPECT_EQ(back->ToString(), text);
  EXPECT_EQ(back->PlaythroughId, original->PlaythroughId);
  EXPECT_EQ(back->Stats.Entries(), original->Stats.Entries());
  // An exact comparison: the number written for 0.8f has to read back as the very same float.
  EXPECT_EQ(back->VoiceVolume, 0.8f);
  ASSERT_TRUE(back->activeInterview && back->interviewsData);
  // Compares pointers, not contents. After reading, a change made through activeInterview does not
  // show up in the list's entry.
  EXPECT_NE(back->activeInterview, back->interviewsData->at(1));  // a separate copy
  ASSERT_TRUE(back->session);
  EXPECT_EQ(back->session->Interviews.at(0).Nodes.size(), 3u);
  EXPECT_EQ(back->session->GamePhase, Phase::Interview);
}

TEST(BaseSaveState, ReadingReplacesTheObjectWhenTheTextNamesAnotherClass) {
  Engine::Runtime runtime;
  OtherState other;
  other.Reset();
  other.level = 4;
  std::shared_ptr<BaseSaveState> held = std::make_shared<Challenge>();
  ASSERT_TRUE(Serializer::Read(other.ToString(), held));
  // Dereferencing gives the class of the object itself, not the declared base. The assertion comes
  // first because As throws on a mismatch.
  ASSERT_EQ(typeid(*held), typeid(OtherState));
  EXPECT_EQ(held->As<OtherState>()->level, 4);

  // An object that cannot change class reports it and still takes the base keys.
  Challenge inPlace;
  // Here Read gets the object and not a shared_ptr, so there is nothing it could swap. The false
  // result does not mean the object is untouched: the base keys, such as the playthrough id, have
  // already been taken over.
  EXPECT_FALSE(Serializer::Read(other.ToString(), inPlace, {{}, false}));
  EXPECT_EQ(inPlace.PlaythroughId, other.PlaythroughId);
}

TEST(BaseSaveState, ATextWithoutVersionIsReadInTheCurrentLayout) {
  Challenge state;
  // Without __version the flat key names of the current layout apply, with volumes as fractions
  // from 0 to 1.
  const std::string text =
      R"({"playthroughId":"0f8fad5b-d9cb-469f-a165-70867728950e","score":5,"timePlayed":1.5,"isAudioEnabled":false,)"
      R"("voiceVolume":0.5,"sfxVolume":0.25,"bgmVolume":0,"languageCode":"es","isGlossaryLinksEnabled":false,)"
      R"("hasPlayed":true,"stats":{"intStats":[{"key":"k","value":2}],"stringStats":[]},"challengeReferenceId":"c",)"
      R"("presidentId":"p","ahaMoments":null,"interviewsStarted":1,"interviewsData":null,"activeInterview":null,)"
      R"("checkpointID":1,"haldenSession":null})";
  ASSERT_TRUE(Serializer::Read(text, state));
  EXPECT_EQ(state.Score, 5);
  EXPECT_EQ(state.VoiceVolume, 0.5f);
  EXPECT_EQ(state.LanguageCode, "es");
  // HasProgress is saved under the key hasPlayed.
  EXPECT_TRUE(state.HasProgress);
  EXPECT_EQ(state.Stats.GetInt("k", 0), 2);
  EXPECT_EQ(state.checkpointID, Checkpoint::ContactList);
}

TEST(BaseSaveState, VersionZeroIsReadInTheLegacyLayout) {
  Challenge state;
  // The legacy text has no stats, so this entry shows whether reading clears what the object held
  // before.
  state.Stats.SetInt("old", 1);
  // This layout uses id for the playthrough, groups the options under Settings and gives volumes
  // in percent.
  const std::string text =
      R"({"__version":0,"id":"0f8fad5b-d9cb-469f-a165-70867728950e","timestamp":638000000000000000,)"
      R"("Settings":{"masterAudio":false,"voiceVolume":50,"soundEffectsVolume":25,"bgmVolume":80,)"
      R"("languageCode":"es","glossaryLinksEnabled":false,"screenReaderEnabled":true},"challengeReferenceId":"c",)"
      R"("presidentId":"p","ahaMoments":[],"interviewsStarted":0,"interviewsData":[],"activeInterview":null,)"
      R"("checkpointID":0,"haldenSession":null})";
  ASSERT_TRUE(Serializer::Read(text, state));  // "score" may be missing here
  EXPECT_EQ(state.PlaythroughId.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_FALSE(state.IsAudioEnabled);
  // Percent becomes a fraction, 50 to 0.5 and 80 to 0.8; the comparison allows for rounding in
  // that conversion.
  EXPECT_FLOAT_EQ(state.VoiceVolume, 0.5f);
  EXPECT_FLOAT_EQ(state.SfxVolume, 0.25f);
  EXPECT_FLOAT_EQ(state.BgmVolume, 0.8f);
  EXPECT_EQ(state.LanguageCode, "es");
  EXPECT_FALSE(state.IsGlossaryLinksEnabled);
  EXPECT_TRUE(state.HasProgress);  // whatever the data says
  EXPECT_FALSE(state.Stats.HasAny("old"));
}

TEST(BaseSaveState, TheLegacyLayoutWritesDefaultSettingsAndTakesThem) {
  Session session;
  session.PlaythroughId = Engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e").value();
  session.Score = 3;
  session.VoiceVolume = 0.2f;
  session.LanguageCode = "es";
  session.Stats.SetInt("x", 1);
  // Writing in this layout is not read-only: it puts the default settings into the text and into
  // the session as well. The 0.2 volume and "es" set above are gone afterwards, so take a copy
  // first if they still matter.
  const std::string text = Serializer::Write(session);
  // Cut before Interviews, where the session's own keys begin. The text has no __type key, unlike
  // the one ToString gives for a Challenge.
  EXPECT_EQ(text.substr(0, text.find(",\"Interviews\"")),
            R"({"__serializerVersion":2,"__version":0,"id":"0f8fad5b-d9cb-469f-a165-70867728950e","timestamp":0,)"
            R"("score":3,"Settings":{"masterAudio":true,"voiceVolume":100,"soundEffectsVolume":100,"bgmVolume":100,)"
            R"("languageCode":"en","glossaryLinksEnabled":true,"screenReaderEnabled":false})");
  EXPECT_EQ(session.VoiceVolume, 1.0f);
  EXPECT_EQ(session.LanguageCode, "en");
  // Progress was not set above and the statistics were filled, so these two checks show that
  // writing changes both.
  EXPECT_TRUE(session.HasProgress);
  EXPECT_FALSE(session.Stats.HasAny("x"));
}

TEST(BaseSaveState, AsChecksTheClass) {
  std::shared_ptr<BaseSaveState> state = std::make_shared<Challenge>();
  EXPECT_EQ(state->As<Challenge>(), state.get());
  EXPECT_TRUE(BaseSaveState::As<Challenge>(state));
  // A null pointer converts to null; the cast error is kept for an object of the wrong class.
  EXPECT_FALSE(BaseSaveState::As<Challenge>(nullptr));
  try {
    state->As<OtherState>();
    FAIL() << "no error";
  } catch (const InvalidCastError& e) {
    // The message uses the bare class names, without the namespace that __type carries.
    EXPECT_STREQ(e.what(), "Unable to cast object of type 'Challenge' to type 'OtherState'.");
  }
  EXPECT_THROW(BaseSaveState::As<OtherState>(state), InvalidCastError);
}

TEST(StatCollection, NumbersAndTextsKeepApartAndInOrder) {
  BaseSaveState::StatCollection stats;
  // Adding to a name that does not exist yet starts from zero, so this gives 2.
  stats.AddInt("x", 2);
  EXPECT_EQ(stats.GetInt("x", 0), 2);
  // A name belongs to one kind. The refused call must leave the number as it was and create no
  // text, which the checks after the catch confirm.
  try {
    stats.SetString("x", "a");
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "A key with the name x already exists as a int value!");
  }
  EXPECT_EQ(stats.GetInt("x", 0), 2);
  EXPECT_FALSE(stats.HasString("x"));

  stats.SetString("s", "t");
  try {
    stats.AddInt("s", 1);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "A key with the name s already exists as a string value!");
  }
  EXPECT_EQ(stats.GetString("s", ""), "t");
  EXPECT_EQ(stats.GetInt("missing", -4), -4);
  EXPECT_EQ(stats.GetString("missing", "d"), "d");

  stats.SetInt("b", 5);
  stats.AddInt("x", 3);
  using Entry = std::pair<std::string, std::variant<int32_t, std::string>>;
  // Numbers come before texts, each group in order of first insertion. x is 2 + 3 = 5 and keeps
  // its place ahead of b although it was changed later; s was added before b yet follows it.
  EXPECT_EQ(stats.Entries(), (std::vector<Entry>{{"x", 5}, {"b", 5}, {"s", std::string("t")}}));
}

TEST(StatCollection, ANameInBothMapsIsAReadErrorAndKeepsTheNumber) {
  BaseSaveState::StatCollection stats;
  // Read reports failure for the clash but keeps the number it has already stored, so a failed
  // read can leave a partly filled collection.
  ASSERT_FALSE(Serializer::Read(R"({"intStats":[{"key":"n","value":1}],"stringStats":[{"key":"n","value":"t"}]})", stats,
                                {{}, false}));
  EXPECT_EQ(stats.GetInt("n", 0), 1);
  EXPECT_FALSE(stats.HasString("n"));
}

}  // namespace
}  // namespace SavingTest
