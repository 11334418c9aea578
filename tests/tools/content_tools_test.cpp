// vantor-tool content check, interview play and save show, run as processes on small fixtures.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "run_program.h"
#include "source_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The fixtures are shared and only read; tests that change content work on a temporary copy.
fs::path MiniAssets() { return TestSupport::SourceDir() / "tests/content/fixtures/mini_assets"; }
fs::path SaveFixture() { return TestSupport::SourceDir() / "tests/tools/fixtures/contact_list_save.json"; }
fs::path MediaFixture() { return TestSupport::SourceDir() / "tests/tools/fixtures/media"; }

// Binary mode keeps every byte as stored, which the exact comparison of saves relies on. A file
// that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using Result = TestSupport::ProgramResult;

// Owns a folder with a unique name and deletes it with all its content at the end of its scope, so
// tests running at the same time do not meet in one folder.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vantor-tools-XXXXXX").string();
    // mkdtemp replaces the six X characters in the buffer itself, so it needs a writable string,
    // and the real name can be read from it only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    // The form with an error code is used because a destructor must not throw when something
    // cannot be removed.
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Starts a new process for each call, so two runs share nothing but files. The input text stands
// for what a user would type.
Result RunTool(const std::vector<std::string>& args, const std::string& input = "") {
  return TestSupport::RunProgram(VANTOR_TOOL_PATH, args, input);
}

// The mini assets copied to a temporary folder, with edits to their JSON files.
class EditedAssets {
 public:
  // The member folder exists before this body runs. Copying one directory onto an existing one
  // puts the contents directly inside it, without an extra level.
  EditedAssets() { fs::copy(MiniAssets(), dir_.Path(), fs::copy_options::recursive); }
  // Reads the whole file, lets the caller change the parsed document in place and writes it back.
  // A missing or malformed file makes the parser throw, so a wrong file name fails the test
  // instead of creating a new file.
  void Edit(const std::string& file, const std::function<void(json&)>& edit) {
    json document = json::parse(Slurp(dir_.Path() / file));
    edit(document);
    std::ofstream(dir_.Path() / file) << document.dump(1);
  }
  // Replaces an existing file but creates no folders; the parent has to be there already.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir_.Path() / file) << text; }
  void Remove(const std::string& file) { fs::remove(dir_.Path() / file); }
  std::string Dir() const { return dir_.Path().string(); }
  const fs::path& Path() const { return dir_.Path(); }

 private:
  TempDir dir_;
};

// Returns a reference into the document, so an assignment to the result changes the file's
// content. It becomes invalid when nodes are added to the same interview, because the array may
// move. An unknown number throws, so a mistaken case cannot pass as an edit that did nothing.
json& Node(json& contacts, int interview, int node) {
  for (auto& graph : contacts["interviews"])
    if (graph["Id"] == interview)
      for (auto& n : graph["nodes"])
        if (n["Id"] == node) return n;
  throw std::runtime_error("no such node");
}

json& Graph(json& contacts, int interview) {
  for (auto& graph : contacts["interviews"])
    if (graph["Id"] == interview) return graph;
  throw std::runtime_error("no such interview");
}

// The voice files the check reports missing ("VO/<file>: key ..." lines).
std::vector<std::string> MissingVoiceFiles(const std::string& out) {
  // The name is the text before the first colon: the line "VO/P_Support.ogg: key "P/Support": no
  // voice file" yields "VO/P_Support.ogg". Both the start and the message must match, so other
  // reports about voice files are left out.
  std::vector<std::string> files;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("VO/", 0) == 0 && line.find(": no voice file") != std::string::npos) files.push_back(line.substr(0, line.find(':')));
  return files;
}

// The mini assets made complete for a play: three contacts per challenge, only awardable findings,
// media files (pictures, prefabs, sounds, glossaries) and a voice file for every voiced line.
class SoundAssets : public EditedAssets {
 public:
  SoundAssets() {
    fs::copy(MediaFixture(), Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Edit("interviews/contacts.json", [](json& c) { c["contexts"].push_back({{"Id", 3}, {"Character", 2}, {"Interview", 20}}); });
    Edit("content/catalogue.json", [](json& c) {
      c["Objects"][1]["Interviews"] = {1, 2, 3};
      c["Objects"][2]["Interviews"] = {1, 2, 3};
      c["Objects"][3]["AhaMoments"] = {"jobs"};
    });
    Edit("strings/en.json", [](json& s) { s["entries"]["C/Canal/Intro"] = "EN <link=canal>canal</link> Intro"; });
    // A linked term at the start of a sentence, capitals and accents included, is still the entry's term.
    Edit("strings/es.json", [](json& s) { s["entries"]["C/Canal/Intro"] = "ES <link=canal>VÍA ACUÁTICA</link> Intro"; });
    fs::create_directories(Path() / "VO");
    missingVoice = MissingVoiceFiles(RunTool({"content", "check", "--assets", Dir()}).out);
    for (const auto& file : missingVoice) Write(file, "voice");
  }
  std::vector<std::string> missingVoice;  // what the check listed before the voice files were added
};

}  // namespace

TEST(ContentCheckCommand, PassesOnSoundContentAndSummarizesEveryInterview) {
  SoundAssets assets;
  // Without this the final pass could be hollow: if the first check had asked for no voice files,
  // none would have been written and none missed.
  for (const char* voiced : {"VO/P_Support.ogg", "VO/C_Bridge_Welcome.ogg", "VO/Ch_Ann_NameVO.ogg"})
    EXPECT_NE(std::find(assets.missingVoice.begin(), assets.missingVoice.end(), voiced), assets.missingVoice.end()) << voiced;
  Result r = RunTool({"content", "check", "--assets", assets.Dir()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("context 1 (Ann Engineer), interview 10: at most 1 finding,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("context 2 (Bo Mayor), interview 20: at most 1 finding,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("content check passed"), std::string::npos);
}

// The plain mini assets lack voice files, so the check fails on them even before an edit. The
// expected messages, not the exit code, show that a case's fault was found.
TEST(ContentCheckCommand, ReportsEachFaultOnItsOwnLine) {
  struct Case {
    const char* name;
    const char* file;
    std::function<void(json&)> edit;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"historical choice outside the suggestions", "content/catalogue.json",
       [](json& c) {
         // The new suggestion exists in the catalogue but is not in the challenge's own list, so
         // the report concerns membership and not an unknown id.
         c["Objects"].push_back({{"type", "SuggestionData"}, {"Id", "extra"}, {"title", "S/Wait"}});
         c["Objects"][2]["historicalChoice"] = "extra";
       },
       {"content/catalogue.json: ChallengeData 'canal': historicalChoice 'extra' is not one of its Suggestions"}},
      {"too few suggestions and a missing challenge", "content/catalogue.json",
       [](json& c) {
         // Two separate faults in one file: the check must go on after the first and report both.
         c["Objects"][1]["Suggestions"] = {"build", "repair"};
         c["Objects"][0].erase("challenge2");
       },
       {"ChallengeData 'bridge': lists 2 suggestions; at least 3 are needed",
        "PresidentData 'pres': challenge2 is not set"}},
      {"a finding listed under no suggestion", "content/catalogue.json",
       [](json& c) { c["Objects"][3]["AhaMoments"] = {"cost"}; },
       {"interviews: interview 10 node 4: finding 'jobs' is listed under no suggestion"}},
      {"a missing Spanish text", "strings/es.json", [](json& s) { s["entries"].erase("I/Ann/Jobs"); },
       {"strings/es.json: key \"I/Ann/Jobs\": missing (used by interviews: interview 10 node 4 Content)"}},
      {"an empty English text", "strings/en.json", [](json& s) { s["entries"]["F/Cost"] = ""; },
       {"strings/en.json: key \"F/Cost\": empty (used by content/catalogue.json: AhaMomentData 'cost' bodyText)"}},
      {"a reply with nothing after it", "interviews/contacts.json",
       [](json& c) { Node(c, 10, 6)["Out"] = json::array(); },
       {"interview 10 node 6: nothing follows this reply",
        "context 1 interview 10: dead end: no line can be chosen after reply I/Ann/Rust"}},
      {"a line without a reply", "interviews/contacts.json", [](json& c) { Node(c, 10, 7)["Out"] = json::array(); },
       {"interview 10 node 7: a line without a reply"}},
      {"four lines after a reply", "interviews/contacts.json", [](json& c) { Node(c, 10, 2)["Out"] = {3, 5, 7, 1}; },
       {"interview 10 node 2: 4 lines follow this reply", "4 lines offered after reply I/Ann/HelloReply"}},
      {"progress tag not first", "interviews/contacts.json",
       [](json& c) { Node(c, 10, 8)["Tags"] = {"Detour", "Beginnings of Argument"}; },
       {"interview 10 node 8: \"Beginnings of Argument\" counts for progress only as the first tag"}},
      {"too many new questions", "interviews/contacts.json",
       [](json& c) {
         // The interview has 3 moments, with indexes 0 to 2. A third question and a limit of 4
         // branches let the player discover one moment too many, so the index reaches 3. Once the
         // three questions are used up, no line is left to choose, which is the second message.
         auto& ann = Graph(c, 10);
         ann["MaxVisitableBranches"] = 4;
         ann["nodes"].push_back({{"Id", 9}, {"type", "Action"}, {"Tags", {"Question"}}, {"Content", "I/Ann/AskJobs"}, {"Out", {10}}});
         ann["nodes"].push_back({{"Id", 10}, {"type", "VantorResponse"}, {"Tags", {"Coherent Argument"}}, {"Content", "I/Ann/Jobs"}});
         // Node 2 is looked up after the additions, since they may have moved the nodes. It now
         // leads to the questions 3, 5 and 9.
         Node(c, 10, 2)["Out"] = {3, 5, 9};
       },
       {"context 1 interview 10: the interview moment index reaches 3 (there are 3 moments)",
        "context 1 interview 10: dead end: no line can be chosen"}},
      {"no new-question interview", "interviews/settings.json", [](json& s) { s["DynamicNodes"] = {100, 101}; },
       {"interviews/settings.json: DynamicNodes lacks interview 102 (new questions)"}},
      {"a goodbye interview line that is no goodbye", "interviews/dynamic.json",
       [](json& d) { d["interviews"][0]["nodes"][1]["Tags"] = json::array(); },
       {"interviews: interview 100 node 2: a line here must carry \"Goodbye\""}},
      {"a typo in a field name", "interviews/contacts.json", [](json& c) { Node(c, 20, 3)["Contnet"] = "x"; },
       {"interviews/contacts.json: interview 20 node 3: unknown field \"Contnet\""}},
  };
  for (const Case& c : cases) {
    // Each case starts from a new copy, so the faults of one never show up in the next.
    EditedAssets assets;
    assets.Edit(c.file, c.edit);
    Result r = RunTool({"content", "check", "--assets", assets.Dir()});
    EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.out << r.err;
    for (const auto& expected : c.expected) EXPECT_NE(r.out.find(expected), std::string::npos) << c.name << "\n" << r.out;
  }
}

TEST(ContentCheckCommand, ReportsContentThePlayerCouldNotPlayOrSee) {
  struct Case {
    const char* name;
    std::function<void(EditedAssets&)> edit;
    std::string expected;
  };
  auto json_edit = [](const char* file, std::function<void(json&)> edit) {
    return [file, edit](EditedAssets& a) { a.Edit(file, edit); };
  };
  const Case cases[] = {
      {"a key in one language only", json_edit("strings/en.json", [](json& s) { s["entries"]["Menu/Extra"] = "Extra"; }),
       "strings/es.json: key \"Menu/Extra\": missing (present in strings/en.json)"},
      {"two contacts", json_edit("content/catalogue.json", [](json& c) { c["Objects"][1]["Interviews"] = {1, 2}; }),
       "content/catalogue.json: ChallengeData 'bridge': Interviews lists 2 interview contexts; at least 3 are needed"},
      {"an award without the coherent-argument tag",
       json_edit("interviews/contacts.json", [](json& c) { Node(c, 10, 4)["Tags"] = {"Detour"}; }),
       "interviews: interview 10 node 4: awards finding 'jobs' but lacks the \"Coherent Argument\" tag"},
      {"a listed finding no interview awards",
       json_edit("content/catalogue.json", [](json& c) { c["Objects"][3]["AhaMoments"] = {"jobs", "cost"}; }),
       "content/catalogue.json: SuggestionData 'build': finding 'cost' is awarded by no interview of challenge 'bridge'"},
      {"a link to no glossary entry",
       json_edit("strings/es.json", [](json& s) { s["entries"]["C/Bridge/Intro"] = "ES <link=puente>puente</link>"; }),
       "strings/es.json: key \"C/Bridge/Intro\": <link=puente> names no entry of glossary/es.json"},
      {"a term linked in one language only",
       json_edit("strings/es.json", [](json& s) { s["entries"]["C/Canal/Intro"] = "ES canal Intro"; }),
       "strings/es.json: key \"C/Canal/Intro\": links other glossary entries than strings/en.json; only in English: canal"},
      {"a link whose words are none of its entry's terms",
       json_edit("strings/es.json", [](json& s) { s["entries"]["C/Canal/Intro"] = "ES <link=canal>acequia</link> Intro"; }),
       "strings/es.json: key \"C/Canal/Intro\": <link=canal>acequia</link>: \"acequia\" is none of the terms of entry \"canal\" in glossary/es.json"},
      {"a prefab's missing picture", [](EditedAssets& a) { a.Remove("images/bo.svg"); },
       "images/prefabs.json: prefab \"Characters/Bo\": picture \"images/bo.svg\" has no file"},
      {"a prefab not listed", json_edit("interviews/contacts.json", [](json& c) { c["characters"][1]["characterData"]["prefab"] = "Characters/Cy"; }),
       "interviews: character 2 prefab: prefab \"Characters/Cy\" is not listed in images/prefabs.json"},
      {"a thumbnail without a file",
       json_edit("interviews/contacts.json", [](json& c) { c["characters"][0]["characterData"]["Thumbnail"] = "images/ann_card.svg"; }),
       "interviews: character 1 Thumbnail: picture \"images/ann_card.svg\" has no file"},
      {"an unknown theme", json_edit("content/catalogue.json", [](json& c) { c["Objects"][0]["themeSongId"] = "march"; }),
       "content/catalogue.json: PresidentData 'pres' themeSongId: \"march\" is no music id of audio/sounds.json"},
      {"a missing sound file", [](EditedAssets& a) { a.Remove("audio/theme.wav"); },
       "audio/sounds.json: music 'theme': sound \"audio/theme.wav\" has no file"},
      {"a screen's missing timeline", json_edit("content/screen_media.json", [](json& m) { m["timelines"] = {"timelines/intro.json"}; }),
       "content/screen_media.json: timelines: timeline \"timelines/intro.json\" has no file"},
      {"a screen's unknown sound", json_edit("content/screen_media.json", [](json& m) { m["sounds"] = {"thump"}; }),
       "content/screen_media.json: sounds: \"thump\" is no sound or music id of audio/sounds.json"},
      {"a missing voice file", [](EditedAssets& a) { a.Remove("VO/P_Support.ogg"); },
       "VO/P_Support.ogg: key \"P/Support\": no voice file"},
  };
  for (const Case& c : cases) {
    SoundAssets assets;
    c.edit(assets);
    Result r = RunTool({"content", "check", "--assets", assets.Dir()});
    EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.name << "\n" << r.out;
  }
}

TEST(ContentCheckCommand, TheShippedContentPasses) {
  // Voice files are generated, not kept in the repository: checked here only when they are there.
  bool voiced = fs::exists(TestSupport::SourceDir() / "assets/VO/manifest.json");
  std::vector<std::string> args = {"content", "check", "--assets", (TestSupport::SourceDir() / "assets").string()};
  // Without the flag, a checkout that has no generated voices would fail on its missing voice
  // files. The other checks still run.
  if (!voiced) args.push_back("--no-voice");
  Result r = RunTool(args);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

TEST(ContentCheckCommand, AMissingFolderIsAProblemNotACrash) {
  Result r = RunTool({"content", "check", "--assets", "/nonexistent/assets"});
  // The command line itself is well formed, so the result is 1, as for faulty content, and not the
  // 2 of a usage error.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("content/catalogue.json: cannot be read"), std::string::npos) << r.out;
}

TEST(InterviewPlayCommand, JsonRecordsMenusTranscriptFindingsAndProgress) {
  // Hello, then the jobs question (its place in the menu depends on the shuffle), the award,
  // then the cordial goodbye.
  for (const char* seed : {"1", "2", "3"}) {
    Result first = RunTool({"interview", "play", "--assets", MiniAssets().string(), "--context", "1", "--seed", seed,
                        "--choices", "0", "--json"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Two choices give three menus: one before each choice and one after the last. The probe only
    // serves to read the second menu, whose order depends on the seed; the same seed then gives
    // the same order in the real run.
    Result probe = RunTool({"interview", "play", "--assets", MiniAssets().string(), "--context", "1", "--seed", seed,
                        "--choices", "0,0", "--json"});
    json menus = json::parse(probe.out)["menus"];
    ASSERT_EQ(menus.size(), 3u);
    // The second menu holds the jobs and the rust question in either order. If jobs comes second,
    // the index is 1 and the full path is "0,1,0,0".
    int jobs = menus[1][0]["content"] == "I/Ann/AskJobs" ? 0 : 1;
    Result r = RunTool({"interview", "play", "--assets", MiniAssets().string(), "--context", "1", "--seed", seed,
                    "--choices", "0," + std::to_string(jobs) + ",0,0", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    json out = json::parse(r.out);
    EXPECT_EQ(out["menus"][0], json::parse(R"([{"content":"I/Ann/Hello","available":true}])"));
    EXPECT_EQ(out["menus"][2], json::parse(R"([{"content":"TESTDISPLAYNAME","available":true}])"));
    // After the award two lines are offered: the goodbye at 0, which the last choice takes, and a
    // new question at 1.
    ASSERT_EQ(out["menus"][3].size(), 2u);
    EXPECT_EQ(out["menus"][3][1]["content"], "D/NewQuestion/1");
    EXPECT_EQ(out["findings"], json::parse(R"(["jobs"])"));
    EXPECT_EQ(out["detours"], json::array());
    EXPECT_EQ(out["transcript"].front(), json::parse("[10,1]"));
    // An entry is a pair of interview and node. Four choices leave five entries: the greeting and
    // its reply, the question and its reply, and the goodbye. Taking the award adds none.
    EXPECT_EQ(out["transcript"].size(), 5u);
    EXPECT_EQ(out["transcript"].back()[0], 100);  // a cordial goodbye, without a reply
    EXPECT_EQ(out["progress"]["ahaMomentsFound"], 1);
    EXPECT_EQ(out["progress"]["interviewMoments"][0], json::parse(R"({"ahaMomentId":null,"isDiscovered":true,"discoveryStep":2})"));
    // The printed progress leaves out this field, which the stored saves do contain.
    EXPECT_FALSE(out["progress"].contains("__serializerVersion"));
  }
}

TEST(InterviewPlayCommand, TextShowsRepliesLinesVisitedMarksAndProgressInTheChosenLanguage) {
  Result probe = RunTool({"interview", "play", "--assets", MiniAssets().string(), "--context", "1", "--seed", "5",
                      "--choices", "0,0", "--json"});
  json menus = json::parse(probe.out)["menus"];
  // As in the test above, the probe finds where the question stands for this seed. The rust branch
  // is a detour, so the progress line counts one detour and no finding.
  int rust = menus[1][0]["content"] == "I/Ann/AskRust" ? 0 : 1;
  std::string path = "0," + std::to_string(rust) + ",0";
  Result r = RunTool({"interview", "play", "--assets", MiniAssets().string(), "--context", "1", "--seed", "5", "--lang",
                  "es", "--choices", path + ",0"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The fixture texts begin with EN or ES, so the output itself shows which language was used.
  EXPECT_NE(r.out.find("Ann Engineer, ES Occupation (D.C.)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Ann Engineer: ES Paint"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("progress: moment 1 of 3 [step 1 step 0 step 0], findings 0, detours 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(the interview is over)"), std::string::npos) << r.out;

  // Interactive: a line number per input line; a visited line cannot be chosen again.
  Result typed = RunTool({"interview", "play", "--assets", MiniAssets().string(), "--context", "2"}, "0\nx\n0\n0\n0\n");
  // The "x" is answered with a hint and uses up no turn, so the four remaining numbers still bring
  // the interview to its end.
  EXPECT_EQ(typed.exitCode, 0) << typed.err;
  EXPECT_NE(typed.out.find("type the number of a line"), std::string::npos);
  // No language was given, and the English text shows which one is the default.
  EXPECT_NE(typed.out.find("* key finding: EN Safety"), std::string::npos) << typed.out;
  EXPECT_NE(typed.out.find("(the interview is over)"), std::string::npos) << typed.out;
}

TEST(InterviewPlayCommand, BadArgumentsAndChoicesAreReported) {
  // Exit code 2 means that the arguments cannot be understood; 1 means that they are well formed
  // but do not fit the content, such as context 99 or a choice of 7 where no such line is offered.
  struct Case { std::vector<std::string> args; int exitCode; const char* err; };
  const std::string assets = MiniAssets().string();
  const Case cases[] = {
      {{"--assets", assets}, 2, "--context is required"},
      {{"--assets", assets, "--context", "abc"}, 2, "--context = abc"},
      {{"--assets", assets, "--context", "1", "--lang", "fr"}, 2, "--lang: fr not in {en,es}"},
      {{"--assets", assets, "--context", "1", "--seed", "-1"}, 2, "--seed: needs a whole number of 0 or more"},
      {{"--assets", assets, "--context", "1", "--choices", "0,-1"}, 2, "--choices: needs a whole number of 0 or more, not \"-1\""},
      {{"--assets", assets, "--context", "1", "--bogus"}, 2, "not expected: --bogus"},
      {{"--assets", assets, "--context", "99"}, 1, "no playable interview context 99"},
      {{"--assets", assets, "--context", "1", "--choices", "0,7"}, 1, "choice 7 is not a line that can be chosen here"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"interview", "play"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = RunTool(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.err << "\n" << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

TEST(InterviewPlayCommand, TypedJsonPlayKeepsPromptsOffStandardOutput) {
  // The input ends before the interview does. That is no error: the tool exits with 0 and prints
  // the record up to that point.
  Result r = RunTool({"interview", "play", "--assets", MiniAssets().string(), "--context", "2", "--json"}, "0\nx\n9\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // With exceptions off, bad input gives a discarded value, so the test can fail with the full
  // output instead of an exception.
  json out = json::parse(r.out, nullptr, false);  // standard output is one JSON document and nothing else
  ASSERT_FALSE(out.is_discarded()) << r.out;
  EXPECT_EQ(out["transcript"].front(), json::parse("[20,1]"));
  EXPECT_NE(r.err.find("> "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("type the number of a line"), std::string::npos) << r.err;
  // A typed number outside the menu only brings a message and a new try, whereas the same mistake
  // in --choices ends the run with 1.
  EXPECT_NE(r.err.find("line 9 cannot be chosen"), std::string::npos) << r.err;
}

TEST(ToolCommandLine, EveryCommandExplainsItselfAndBadLinesAreUsageErrors) {
  // With no arguments the list of commands goes to the error stream with exit code 2; asked for by
  // --help, it goes to standard output with 0.
  Result list = RunTool({});
  EXPECT_EQ(list.exitCode, 2);
  // A null second word marks a command that consists of one word.
  const char* commands[][2] = {{"content", "check"}, {"interview", "play"}, {"save", "show"}, {"doctor", nullptr},
                               {"vo", "generate"}};
  for (const auto& words : commands) {
    std::string name = words[1] ? std::string(words[0]) + " " + words[1] : words[0];
    // The spaces around the name make it match an entry of the list, not a mention inside a
    // description.
    EXPECT_NE(list.err.find("  " + name + " "), std::string::npos) << name << " is not listed:\n" << list.err;
    std::vector<std::string> args = {words[0]};
    if (words[1]) args.push_back(words[1]);
    args.push_back("--help");
    Result help = RunTool(args);
    EXPECT_EQ(help.exitCode, 0) << name;
    EXPECT_NE(help.out.find("Usage: vantor-tool " + name), std::string::npos) << help.out;
    EXPECT_TRUE(help.err.empty()) << help.err;
  }
  Result top = RunTool({"--help"});
  EXPECT_EQ(top.exitCode, 0);
  EXPECT_NE(top.out.find("interview play"), std::string::npos) << top.out;

  struct Case { std::vector<std::string> args; const char* err; };
  // A bad line must give exit code 2, name what is wrong and point to --help; the loop checks all
  // three.
  const Case cases[] = {
      {{"nonsense"}, "nonsense"},
      {{"content"}, "A subcommand is required"},
      {{"content", "check", "extra"}, "not expected: extra"},
      {{"save", "show"}, "FILE is required"},
      {{"doctor", "ada"}, "--config is required"},
      {{"vo", "generate", "--assets"}, "--assets"},
  };
  for (const Case& c : cases) {
    Result r = RunTool(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
  }
}

TEST(SaveShowCommand, PrintsASaveBackExactlyAsTheGameWritesIt) {
  // Line ends after the JSON are cut off because the tool prints exactly one newline, which the
  // comparison adds back.
  std::string save = Slurp(SaveFixture());
  while (!save.empty() && (save.back() == '\n' || save.back() == '\r')) save.pop_back();
  Result r = RunTool({"save", "show", SaveFixture().string(), "--assets", MiniAssets().string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, save + "\n");  // an unknown context id (77) and a null entry are kept as they are
}

TEST(SaveShowCommand, BadSavesAreReportedAndNeverCrashIt) {
  std::string save = Slurp(SaveFixture());
  // Some texts do not parse at all; others are valid JSON of the wrong shape. 1e400 is too large
  // for a double, 99999999999999999999 does not fit in 64 bits, the moment index of -5 lies
  // outside any list, and 100000 nested arrays could exhaust the stack of a reader that recurses.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"white space", "  \n\t "},
      {"not JSON", "hello"},
      {"an array", "[1,2,3]"},
      {"another class", R"({"__serializerVersion":2,"__type":"Nope","__version":3})"},
      {"wrong types", R"({"__type":"Vantor.RuntimeChallenge","interviewsData":"x","ahaMoments":{"a":1},"checkpointID":"one"})"},
      {"huge numbers", R"({"__type":"Vantor.RuntimeChallenge","interviewsStarted":1e400,"checkpointID":99999999999999999999})"},
      {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
      {"invalid UTF-8", "{\"presidentId\":\"\xff\xfe\"}"},
      {"null interview entries", R"({"__type":"Vantor.RuntimeChallenge","interviewsData":[null,{"interviewMoments":[]}],"activeInterview":{"currentInterviewMomentIndex":-5}})"},
  };
  // Cuts the save at about 40 places, starting at 1 because the empty text is already a case. A
  // save of 4000 bytes is cut at 1, 101 and so on up to 3901. The fixture must have at least 40
  // bytes, or the step would be 0 and the loop would not end.
  for (size_t cut = 1; cut < save.size(); cut += save.size() / 40) cases.push_back({"cut at " + std::to_string(cut), save.substr(0, cut)});
  TempDir dir;
  for (const auto& [name, text] : cases) {
    fs::path file = dir.Path() / "data.json";
    // The same file is used for all cases; opening it empties it, so no rest of a longer text
    // remains.
    std::ofstream(file, std::ios::binary) << text;
    Result r = RunTool({"save", "show", file.string(), "--assets", MiniAssets().string()});
    // A bad save is reported on the error stream with exit code 1, yet a complete state is still
    // printed on standard output.
    EXPECT_EQ(r.exitCode, 1) << name << "\n" << r.err;
    EXPECT_FALSE(r.err.empty()) << name;
    EXPECT_NE(r.out.find("\"__type\":\"Vantor.RuntimeChallenge\""), std::string::npos) << name;  // a usable state
  }
  // The loop writes only data.json, so this file does not exist. It gets its own message, apart
  // from those for unusable content.
  Result missing = RunTool({"save", "show", (dir.Path() / "none.json").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}
