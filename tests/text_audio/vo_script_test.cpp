#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "vo_script.h"
#include "source_dir.h"

namespace {

std::filesystem::path Assets() {
  return TestSupport::SourceDir() / "assets";
}

std::vector<std::string> Segments(const std::string& key) {
  std::vector<std::string> parts;
  for (size_t start = 0, slash;; start = slash + 1) {
    slash = key.find('/', start);
    parts.push_back(key.substr(start, slash - start));
    if (slash == std::string::npos) return parts;
  }
}

// Gives the first match or null. The pointer refers into the vector, so it holds only while the
// vector is alive and unchanged.
const VoTool::VoiceLine* Find(const std::vector<VoTool::VoiceLine>& lines, const std::string& key) {
  auto it = std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l.key == key; });
  return it == lines.end() ? nullptr : &*it;
}

TEST(VoiceOverScript, CoversEveryKindOfLineInTheShippedContent) {
  std::vector<std::string> problems;
  auto lines = VoTool::CollectLines(Assets(), &problems);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  for (auto key : {"Content/Presidents/Kennedy/DecisionSupport", "Content/RaceToTheMoon/Welcome", "Content/RaceToTheMoon/Intro",
                   "Content/RaceToTheMoon/Contacts/Dawson/OccNameVO", "Content/RaceToTheMoon/Interviews/Dawson/Greeting/Reply"})
    EXPECT_TRUE(Find(lines, key)) << key;
  // The shared new-question replies: once per contact, with the contact's suffix and voice.
  auto* dawson = Find(lines, "Content/Interviews/NewQuestion/Reply1_Dawson");
  auto* marsh = Find(lines, "Content/Interviews/NewQuestion/Reply1_Marsh");
  ASSERT_TRUE(dawson && marsh);
  EXPECT_EQ(dawson->text, marsh->text);
  EXPECT_NE(dawson->voice.name, marsh->voice.name);
  EXPECT_EQ(dawson->fileName, "Content_Interviews_NewQuestion_Reply1_Dawson.ogg");
  EXPECT_FALSE(Find(lines, "Content/Interviews/NewQuestion/Reply1"));
  // The player's own lines are not voiced.
  EXPECT_FALSE(Find(lines, "Content/RaceToTheMoon/Interviews/Dawson/Greeting"));
}

// Every character of the shipped challenges is American: an American espeak-ng voice, slow enough for a
// 12-year-old (espeak's 130 comes out at about 150 spoken words a minute), and each contact of a
// challenge sounds unlike the others and unlike the president.
TEST(VoiceOverScript, ShippedVoicesAreAmericanUnhurriedAndDistinctWithinAChallenge) {
  auto lines = VoTool::CollectLines(Assets(), nullptr);
  ASSERT_FALSE(lines.empty());
  std::map<std::string, std::map<std::string, std::set<std::string>>> voicesBySpeaker;  // challenge -> speaker -> voices
  for (const auto& line : lines) {
    EXPECT_EQ(line.voice.name.rfind("en-us", 0), 0u) << line.key << " speaks " << line.voice.name;
    EXPECT_LE(line.voice.speed, 130) << line.key;
    auto parts = Segments(line.key);  // "Content/<challenge>/Interviews/<contact>/..." or "Content/<challenge>/Welcome"
    if (parts.size() < 3 || parts[1] == "Interviews" || parts[1] == "Presidents") continue;
    if (parts[2] == "Interviews" && parts.size() > 3) voicesBySpeaker[parts[1]][parts[3]].insert(line.voice.name);
    if (parts[2] == "Welcome") voicesBySpeaker[parts[1]]["the president"].insert(line.voice.name);
  }
  EXPECT_EQ(voicesBySpeaker["CubanMissileCrisis"].size(), 5u);  // four contacts and the president
  for (const auto& [challenge, speakers] : voicesBySpeaker) {
    std::map<std::string, std::string> owner;  // voice -> the speaker who has it
    for (const auto& [speaker, voices] : speakers) {
      EXPECT_EQ(voices.size(), 1u) << challenge << " " << speaker;
      for (const auto& voice : voices) {
        auto [it, fresh] = owner.emplace(voice, speaker);
        EXPECT_TRUE(fresh) << challenge << ": " << speaker << " and " << it->second << " share " << voice;
      }
    }
  }
}

TEST(VoiceOverScript, SpeaksTextWithoutMarkup) {
  // Tags vanish but their inner text stays, and the line break with its two spaces shrinks to one
  // space. A lone "<" is kept as text.
  EXPECT_EQ(VoTool::SpokenText("The <b>quarantine</b> of <link=cuba>Cuba</link>,\n  now."), "The quarantine of Cuba, now.");
  EXPECT_EQ(VoTool::SpokenText("a < b"), "a < b");
}

TEST(VoiceOverScript, ReportsKeysWithoutEnglishText) {
  auto dir = std::filesystem::temp_directory_path() / "vo_script_test";
  // Clears what an interrupted run may have left, so only the files written below are read.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "strings");
  std::filesystem::create_directories(dir / "content");
  std::filesystem::create_directories(dir / "interviews");
  // The unnamed stream closes at the end of its statement, so the text is on disk before the lines
  // are collected.
  std::ofstream(dir / "strings" / "en.json") << R"({"languageCode": "en", "entries": {"P/Return": "Welcome back."}})";
  std::ofstream(dir / "content" / "catalogue.json")
      << R"({"Objects": [{"type": "PresidentData", "Id": "p", "returnDialogue": "P/Return", "standardResponseDialogue": "P/Missing"}]})";
  std::vector<std::string> problems;
  auto lines = VoTool::CollectLines(dir, &problems);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Welcome back.");
  // Of the two keys only P/Return has a text and becomes a line; P/Missing must be the first
  // problem listed.
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("P/Missing"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
