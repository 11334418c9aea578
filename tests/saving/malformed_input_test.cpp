// Save texts come from disk and from the network and may be truncated, corrupted or hostile:
// each bad text must end in a reported failure and a state that still works.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "saving_test_support.h"

namespace SavingTest {
namespace {

using Tessary::ReadResult;

const Tessary::SerializerOptions kQuiet{{}, false};

// The state is still whole: it writes a text that reads back without a problem.
void ExpectUsable(const std::shared_ptr<BaseSaveState>& state, const std::string& what) {
  ASSERT_TRUE(state) << what;
  const std::string text = state->ToString();
  std::shared_ptr<BaseSaveState> again = std::make_shared<Challenge>();
  EXPECT_TRUE(Serializer::Read(text, again, kQuiet).Success) << what << "\n" << text;
}

class MalformedInput : public ::testing::Test {
 protected:
  Engine::Runtime runtime;
  std::string realSave = MakePlayedChallenge()->ToString();

  ReadResult ReadIntoFreshState(const std::string& text, std::shared_ptr<BaseSaveState>& state) {
    state = MakePlayedChallenge();
    return Serializer::Read(text, state, kQuiet);
  }
};

TEST_F(MalformedInput, BrokenTextsFailAndLeaveAUsableState) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string cases[] = {
      "",
      "   \n\t ",
      "not json",
      "[1,2,3]",
      "\"text\"",
      "42",
      "{",
      "{\"score\":",
      "{}}",
      "{\"score\":1,}",
      "{\"__serializerVersion\":2,\"__type\":\"Nobody.Knows\",\"__version\":3}",
      "{\"__type\":null}",
      "{\"__version\":70000}",
      "{\"__version\":-1}",
      "{\"score\":1e400}",
      "{\"score\":99999999999999999999}",
      "{\"timePlayed\":-1e400}",
      "{\"playthroughId\":\"" + std::string(5000, 'f') + "\"}",
      "{\"presidentId\":" + deep + "}",
      "{\"stats\":" + std::string(100000, '{') + "}",
      "{\"presidentId\":\"bad \xff\xfe utf-8\"}",
      "{\"presidentId\":\"cut \xe6\x97\"}",
      "{\"presidentId\":\"\\ud800 lone surrogate\"}",
      std::string("{\"presidentId\":\"nul\0inside\"}", 26),
      "\xEF\xBB\xBF{\"playthroughId\":7}",
  };
  for (const std::string& text : cases) {
    std::shared_ptr<BaseSaveState> state;
    ReadResult result = ReadIntoFreshState(text, state);
    EXPECT_FALSE(result.Success) << text.substr(0, 80);
    EXPECT_FALSE(result.Errors.empty()) << text.substr(0, 80);
    ExpectUsable(state, text.substr(0, 80));
  }
}

TEST_F(MalformedInput, ARealSaveCutAtEveryByteFails) {
  ASSERT_GT(realSave.size(), 1000u);
  for (size_t length = 0; length < realSave.size(); ++length) {
    std::shared_ptr<BaseSaveState> state;
    ASSERT_FALSE(ReadIntoFreshState(realSave.substr(0, length), state).Success) << length;
    ExpectUsable(state, "cut at " + std::to_string(length));
  }
  std::shared_ptr<BaseSaveState> state;
  EXPECT_TRUE(ReadIntoFreshState(realSave, state).Success);
}

// Replaces, one at a time, every value of a real save (all keys at all depths, and every array
// element) with values of each wrong kind, and checks that each is reported.
TEST_F(MalformedInput, AWrongKindOfValueForAnyKeyIsReported) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(realSave);
  auto wrongFor = [](const nlohmann::ordered_json& value) {
    std::vector<nlohmann::ordered_json> wrong;
    if (!value.is_string() && !value.is_null()) wrong.push_back("text");  // a null may be a null text
    if (!value.is_number()) wrong.push_back(12);
    if (!value.is_boolean()) wrong.push_back(true);
    if (!value.is_object()) wrong.push_back(nlohmann::ordered_json::object({{"a", 1}}));
    if (!value.is_array()) wrong.push_back(nlohmann::ordered_json::array({1}));
    return wrong;
  };
  std::set<std::string> visited;
  std::function<void(nlohmann::ordered_json&, const std::string&)> visit = [&](nlohmann::ordered_json& node,
                                                                               const std::string& path) {
    auto tryEach = [&](nlohmann::ordered_json& slot, const std::string& where) {
      visited.insert(where);
      const nlohmann::ordered_json saved = slot;
      for (const auto& wrong : wrongFor(saved)) {
        slot = wrong;
        std::shared_ptr<BaseSaveState> state;
        ReadResult result = ReadIntoFreshState(Serializer::Dump(doc), state);
        EXPECT_FALSE(result.Success) << where << " = " << wrong.dump();
        ExpectUsable(state, where);
      }
      slot = saved;
      visit(slot, where);
    };
    if (node.is_object()) {
      for (auto& [key, value] : node.items()) tryEach(value, path + "." + key);
    } else if (node.is_array()) {
      for (size_t i = 0; i < node.size(); ++i) tryEach(node[i], path + "[" + std::to_string(i) + "]");
    }
  };
  visit(doc, "");
  // The walk reached the keys of every layer: versions, maps, nested records, the legacy settings.
  for (const char* path : {".__serializerVersion", ".__type", ".__version", ".stats.intStats[0].value",
                           ".ahaMoments[0].value.isDiscovered", ".interviewsData[0].interviewMoments[1].ahaMomentId",
                           ".haldenSession.__version", ".haldenSession.Settings.screenReaderEnabled",
                           ".haldenSession.Interviews[0].Nodes[2].NodeId", ".haldenSession.timestamp"})
    EXPECT_TRUE(visited.count(path)) << path;
}

}  // namespace
}  // namespace SavingTest
