// Loading authored content: the real loaders on small fixtures, and the problems they report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/content_loader.h"
#include "content/content_records.h"
#include "source_dir.h"

using namespace Vantor;
namespace fs = std::filesystem;

namespace {

fs::path MiniAssets() { return TestSupport::SourceDir() / "tests/content/fixtures/mini_assets"; }

// A copy of the mini assets in a temporary folder, with one file replaced.
class BrokenAssets {
 public:
  // Clears what an interrupted run may have left, since fs::copy fails on files that already
  // exist. The folder depends only on the name, so two objects with the same name must not be
  // alive together.
  explicit BrokenAssets(const std::string& name) : dir_(fs::temp_directory_path() / ("vantor_content_" + name)) {
    fs::remove_all(dir_);
    fs::copy(MiniAssets(), dir_, fs::copy_options::recursive);
  }
  ~BrokenAssets() { fs::remove_all(dir_); }
  // Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
  // the text is on disk before the loader runs.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(dir_ / relative) << text; }
  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
};

// Looks for a part of the message in any of the problems. One broken file can cause several
// reports, so the tests ask for the one they mean and ignore the rest.
bool HasProblem(const ContentProblems& problems, const std::string& text) {
  for (const auto& p : problems)
    if (p.ToString().find(text) != std::string::npos) return true;
  return false;
}

std::string All(const ContentProblems& problems) {
  std::string all;
  for (const auto& p : problems) all += p.ToString() + "\n";
  return all;
}

}  // namespace

TEST(ContentLoader, LoadsEveryRecordAndLinksThem) {
  ContentProblems problems;
  auto content = LoadGameContent(MiniAssets(), problems);
  // Fatal, because everything below follows pointers that are set only when the records were
  // loaded and linked.
  ASSERT_TRUE(problems.empty()) << All(problems);

  const auto& catalogue = content->catalogue.catalogue;
  auto* president = catalogue.Get<PresidentData>("pres");
  ASSERT_NE(president, nullptr);
  EXPECT_EQ(president->PresidentName(), "Jane Doe");
  ASSERT_NE(president->Challenge1(), nullptr);
  EXPECT_EQ(president->Challenge1()->Id, "bridge");
  // Compares addresses: the list holds exactly one president, and it is the same object the
  // catalogue returns, not a copy.
  EXPECT_EQ(content->catalogue.presidents, std::vector<PresidentData*>{president});

  ChallengeData* bridge = president->Challenge1();
  ASSERT_EQ(bridge->Suggestions.size(), 3u);
  // Links are checked by identity, here and below: the choice must be the second suggestion object
  // itself.
  EXPECT_EQ(bridge->HistoricalChoice(), bridge->Suggestions[1]);
  ASSERT_EQ(bridge->Interviews.size(), 2u);
  // The challenge names its interviews by number, and the link must lead to the context object
  // held in the database under number 1.
  EXPECT_EQ(bridge->Interviews[0], content->database.Get<Halden::Data::InterviewContext>(1));
  EXPECT_EQ(catalogue.Get<AhaMomentData>("cost")->ProCon(), AhaMomentProCon::CON);
  EXPECT_EQ(catalogue.Get<AhaMomentData>("safety")->ProCon(), AhaMomentProCon::PRO);
  EXPECT_EQ(catalogue.Count<AhaMomentData>(), 3u);
  EXPECT_EQ(catalogue.Get<SuggestionData>("bridge"), nullptr);  // ids are per kind
  // An empty id finds nothing; it does not fall back to some record.
  EXPECT_EQ(catalogue.Get<ChallengeData>(""), nullptr);

  auto* context = bridge->Interviews[0];
  // The context refers to its character through a more general type, and the cast gives null if
  // the loader built another kind.
  auto* ann = dynamic_cast<CharacterDataAdapter*>(context->Character);
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(ann->DisplayName(), "Ann Engineer");
  EXPECT_EQ(ann->VOSuffix(), "_ann");
  auto* finding = dynamic_cast<VantorResponseNode*>(context->Interview->GetNodeById(4));
  ASSERT_NE(finding, nullptr);
  EXPECT_EQ(finding->AhaMoment, catalogue.Get<AhaMomentData>("jobs"));  // the very record
  EXPECT_EQ(finding->Expression, Halden::Expression::Happy);
  // Root is given as a number in the file and must end up as the node object itself.
  EXPECT_EQ(context->Interview->Root, context->Interview->GetNodeById(1));

  ASSERT_EQ(content->settings.DynamicNodes.size(), 3u);
  EXPECT_EQ(content->settings.DynamicNodes[0]->Id, 101);
  EXPECT_EQ(content->english.Get("Ch/Ann/Location"), "D.C.");
  EXPECT_EQ(content->spanish.languageCode, "es");
  EXPECT_EQ(content->catalogue.score.AhaMomentDiscoveredScore(), 110);
}

TEST(ContentLoader, ReportsFileRecordAndFaultWithoutThrowing) {
  // One case: the file to replace, its entire new text, and a part of the problem that must be
  // reported.
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  // Each text breaks one rule or more, and the expected part pins the file or record together with
  // the fault. Some cases depend on the fixture files left in place: context 1 appears once in the
  // new text, so its double comes from another file. 1e10 is a whole number but exceeds the 32-bit
  // maximum of 2147483647. "AhaMoment" is unknown on a Response node yet accepted on a
  // VantorResponse node, where only its target is checked.
  const Case cases[] = {
      {"content/catalogue.json", "{\"Objects\": [", "content/catalogue.json: is not valid JSON"},
      {"content/catalogue.json", "[]", "content/catalogue.json: must be a JSON object"},
      {"content/catalogue.json",
       R"({"Objects": [{"type": "SuggestionData", "Id": "s", "AhaMoments": ["nope"], "titel": "x"}]})",
       "SuggestionData 's': field \"AhaMoments\" names no AhaMomentData 'nope'"},
      {"content/catalogue.json", R"({"Objects": [{"type": "SuggestionData", "Id": "s", "titel": "x"}]})",
       "SuggestionData 's': unknown field \"titel\""},
      {"content/catalogue.json", R"({"Objects": [{"type": "Plane", "Id": "s"}]})", "unknown type \"Plane\""},
      {"content/catalogue.json", R"({"Objects": [{"type": "AhaMomentData", "Id": "a", "proCon": 2}]})",
       "field \"proCon\" must be"},
      {"content/catalogue.json",
       R"({"Objects": [{"type": "AhaMomentData", "Id": "a"}, {"type": "AhaMomentData", "Id": "a"}]})",
       "AhaMomentData 'a': id is used by more than one AhaMomentData"},
      {"content/catalogue.json", R"({"Objects": [{"type": "ChallengeData", "Id": "c", "Interviews": [99]}]})",
       "ChallengeData 'c': \"Interviews\" names no interview context 99"},
      {"content/catalogue.json", R"({"Objects": [{"type": "ChallengeData", "Id": "c", "Interviews": [1e10]}]})",
       "must hold only 32-bit integers"},
      {"interviews/dynamic.json", R"({"interviews": [{"Id": 100, "Root": 9, "nodes": []}]})",
       "interview 100: \"Root\" names no node 9"},
      {"interviews/dynamic.json",
       R"({"interviews": [{"Id": 100, "Root": 1, "nodes": [{"Id": 1, "type": "Action", "Out": [5]}]}]})",
       "interview 100 node 1: \"Out\" names no node 5 of this interview"},
      {"interviews/dynamic.json",
       R"({"interviews": [{"Id": 100, "Root": 1, "nodes": [{"Id": 1, "type": "Response", "AhaMoment": "jobs"}]}]})",
       "interview 100 node 1: unknown field \"AhaMoment\""},
      {"interviews/dynamic.json",
       R"({"interviews": [{"Id": 100, "Root": 1, "nodes": [{"Id": 1, "type": "VantorResponse", "AhaMoment": "x"}]}]})",
       "\"AhaMoment\" names no AhaMomentData 'x'"},
      {"interviews/dynamic.json", R"({"contexts": [{"Id": 1, "Character": 1, "Interview": 10}]})",
       "context 1: id is used by more than one context"},
      {"interviews/settings.json", R"({"DynamicNodes": [100, 555]})", "\"DynamicNodes\" names no interview 555"},
      {"strings/es.json", R"({"languageCode": "es", "entries": {"a": 3}})", "strings/es.json: entry \"a\": text must be a string"},
  };
  for (const Case& c : cases) {
    // A new copy for each case, removed at the end of the round, so no replaced file carries over
    // into the next one.
    BrokenAssets assets("broken");
    assets.Write(c.file, c.text);
    ContentProblems problems;
    auto content = LoadGameContent(assets.Dir(), problems);
    // Even with broken input the loader returns an object; faults are told only through problems,
    // so callers have to look there and not at the pointer.
    EXPECT_NE(content, nullptr);
    EXPECT_TRUE(HasProblem(problems, c.expected)) << c.file << " " << c.text << "\n" << All(problems);
  }
}

TEST(ContentLoader, MissingFolderIsReportedNotFatal) {
  ContentProblems problems;
  auto content = LoadGameContent("/nonexistent/vantor/assets", problems);
  ASSERT_NE(content, nullptr);
  // Both reports are expected from one call: a catalogue that cannot be read does not keep the
  // loader from going on to the interviews.
  EXPECT_TRUE(HasProblem(problems, "content/catalogue.json: cannot be read"));
  EXPECT_TRUE(HasProblem(problems, "interviews: no interview files found"));
}
