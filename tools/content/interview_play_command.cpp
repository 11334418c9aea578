// vantor-tool interview play: plays one contact's interview in the terminal, for content authors.
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "interview/halden/session.h"
#include "game/interview/interview_harness.h"
#include "saving/serializer.h"
#include "tool_command.h"

namespace {

// Accepts a number only if it fills the whole text: "12a" stops after 2 of 3 characters and is
// refused. Empty text and values out of range make stoll throw, which also gives false. After
// trailing text, out has already been written, so callers must test the result first.
bool ParseInt(const std::string& text, long long& out) {
  try {
    size_t used = 0;
    out = std::stoll(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

struct Options {
  std::string assets = Engine::Files::ReadOnlyDataPath().string();
  int context = 0;
  std::string lang = "en";
  uint64_t seed = 0;
  bool scripted = false;  // --choices was given, even empty
  std::vector<size_t> choices;
  bool json = false;
};

// The moment index counts from 0, so index 0 prints as "moment 1". Without a moments list the
// brackets stay empty.
std::string ProgressLine(Vantor::RuntimeInterview& interview) {
  std::ostringstream line;
  line << "progress: moment " << interview.CurrentInterviewMomentIndex() + 1 << " of "
       << Vantor::MAXINTERVIEWSPERCHARACTER << " [";
  if (interview.interviewMoments) {
    const char* separator = "";
    for (const auto& moment : *interview.interviewMoments) {
      line << separator;
      if (moment.IsDiscovered()) line << "found";
      else line << "step " << moment.DiscoveryStep();
      separator = " ";
    }
  }
  line << "], findings " << interview.AhaMomentsFound() << ", detours " << interview.DetoursFound();
  return line.str();
}

// Returns 0 when play ends normally, when the scripted choices run out or when typed input ends.
// An unusable context, a dead end or a refused scripted choice gives 1.
int RunInterviewPlay(Tools::CommandContext& ctx, const Options& o) {
  // Typed play: the prompts go with the transcript, or to standard error when standard output holds JSON.
  std::ostream& prompt = o.json ? ctx.err : ctx.out;
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  Vantor::ContentProblems problems;
  // Content problems are only warnings here; play goes on with whatever was loaded.
  auto content = Vantor::LoadGameContent(o.assets, problems);
  for (const auto& p : problems) ctx.err << "warning: " << p.ToString() << "\n";
  const Vantor::StringTableFile& text = o.lang == "es" ? content->spanish : content->english;
  auto* context = content->database.Get<Halden::Data::InterviewContext>(o.context);
  if (!context || !context->Interview) {
    ctx.err << "no playable interview context " << o.context << " in " << o.assets << "\n";
    return 1;
  }

  // The runtime is declared before the game manager and the harness, so it exists when they are
  // built and is destroyed after them.
  Engine::Runtime runtime;
  Vantor::HarnessGameManager game(*content);
  Vantor::InterviewHarness play(game, o.context, o.seed);
  if (!play.Started()) {
    ctx.err << "interview " << context->Interview->Id << " has no opening line to offer\n";
    return 1;
  }
  auto& screen = play.Screen();
  nlohmann::ordered_json menus = nlohmann::ordered_json::array();
  std::string name = context->Character ? context->Character->DisplayName() : "?";
  if (!o.json) {
    ctx.out << name;
    if (!screen.bannerOccupation.empty()) ctx.out << ", " << text.Get(screen.bannerOccupation);
    if (!screen.bannerLocation.empty()) ctx.out << " (" << text.Get(screen.bannerLocation) << ")";
    ctx.out << "\n";
  }
  size_t nextChoice = 0;
  int status = 0;
  // An answer is printed only when it differs from the last one, so a refused entry repeats the
  // menu without repeating the answer.
  std::string shownResponse;
  while (!play.Left()) {
    auto visible = screen.Visible();
    nlohmann::ordered_json menu = nlohmann::ordered_json::array();
    // Menus record string keys, not translated texts, so they read the same for both languages.
    // The award line gets a fixed name.
    for (const auto& option : visible)
      menu.push_back({{"content", option.isAward ? "TESTDISPLAYNAME" : option.content}, {"available", option.available}});
    menus.push_back(menu);
    if (!o.json) {
      if (screen.response != shownResponse) {
        shownResponse = screen.response;
        ctx.out << name << ": " << text.Get(screen.response) << "\n";
      }
      for (size_t i = 0; i < visible.size(); ++i) {
        if (visible[i].isAward) ctx.out << "  " << i << ") [collect the key finding]\n";
        else ctx.out << "  " << i << ") " << text.Get(visible[i].content) << (visible[i].available ? "" : "  (visited)") << "\n";
      }
    }
    // An empty menu counts as a dead end too, because the loop then leaves the flag false.
    bool anyAvailable = false;
    for (const auto& option : visible) anyAvailable = anyAvailable || option.available;
    if (!anyAvailable) {
      ctx.err << "dead end: no line can be chosen\n";
      status = 1;
      break;
    }
    size_t choice = 0;
    if (o.scripted) {
      // With --choices 0,2 the third turn finds nextChoice equal to 2, the list's size, and stops
      // there with status 0 if the interview is still going.
      if (nextChoice == o.choices.size()) {
        if (!o.json) ctx.out << "(no more choices given)\n";
        break;
      }
      choice = o.choices[nextChoice++];
      if (!o.json) ctx.out << "> " << choice << "\n";
    } else {
      prompt << "> " << std::flush;
      std::string line;
      // The end of typed input leaves the loop rather than the function, so the JSON below is
      // still written.
      if (!std::getline(ctx.in, line)) break;
      long long value = 0;
      // Negative numbers are refused before the cast, which would turn -1 into a huge index.
      if (!ParseInt(line, value) || value < 0) {
        prompt << "type the number of a line\n";
        continue;
      }
      choice = static_cast<size_t>(value);
    }
    // Counted before the choice, so a longer list afterwards means that this choice collected a
    // finding, which is then the last element.
    size_t findingsBefore = play.findings.size();
    if (!play.Choose(choice)) {
      // A script stops at a refused choice, since its remaining numbers were meant for other
      // menus. Typed play asks again.
      if (o.scripted) {
        ctx.err << "choice " << choice << " is not a line that can be chosen here\n";
        status = 1;
        break;
      }
      prompt << "line " << choice << " cannot be chosen\n";
      continue;
    }
    if (!o.json && play.findings.size() > findingsBefore) {
      // A finding whose id has no catalogue record is printed as the bare id.
      auto* finding = content->catalogue.catalogue.Get<Vantor::AhaMomentData>(play.findings.back());
      ctx.out << "* key finding: " << (finding ? text.Get(finding->BodyText()) : play.findings.back()) << "\n";
    }
    if (!o.json) ctx.out << ProgressLine(play.Interview()) << "\n";
  }
  // The loop can also end through a break, so the closing line depends on the interview really
  // having been left.
  if (!o.json && play.Left()) ctx.out << "(the interview is over)\n";

  // Written after a dead end or a refused choice as well, so a caller must look at the exit status
  // to tell a complete run from a broken one.
  if (o.json) {
    nlohmann::ordered_json transcript = nlohmann::ordered_json::array();
    // Without a memento the transcript stays an empty array.
    if (auto* memento = play.Controller().Memento())
      for (const auto& entry : memento->Nodes) transcript.push_back({entry.InterviewId, entry.NodeId});
    nlohmann::ordered_json detours = nlohmann::ordered_json::array();
    for (int id : play.detourNodes) detours.push_back(id);
    nlohmann::ordered_json progress = Tessary::Serializer::WriteJson(play.Interview());
    progress.erase("__serializerVersion");
    nlohmann::ordered_json out = {{"menus", menus}, {"transcript", transcript}, {"findings", play.findings},
                                  {"detours", detours}, {"progress", progress}};
    ctx.out << Tessary::Serializer::Dump(out) << "\n";
  }
  return status;
}

// Parsing fills the options after this function has returned, so they live in a shared pointer
// that the returned function also holds. The CLI option pointer belongs to the command, which must
// therefore outlive that function.
Tools::CommandRun DefineInterviewPlay(CLI::App& command) {
  auto o = std::make_shared<Options>();
  command.add_option("--assets", o->assets, "the assets folder")->capture_default_str();
  command.add_option("--context", o->context, "the interview-context id of the contact")->required();
  command.add_option("--lang", o->lang, "the language of the texts")->check(CLI::IsMember({"en", "es"}))->capture_default_str();
  command.add_option("--seed", o->seed, "the seed of the interview's random choices")
      ->transform(Tools::WholeNumber)
      ->capture_default_str();
  auto* choices = command.add_option("--choices", o->choices, "0-based line numbers to choose, in order (no typing)")
                      ->delimiter(',')
                      ->transform(Tools::WholeNumber);
  command.add_flag("--json", o->json, "print the menus, transcript, findings and progress as JSON");
  return [o, choices](Tools::CommandContext& ctx) {
    // The count is known only after parsing, so it is read here and not while the options are
    // defined. It separates a missing --choices from a given one.
    o->scripted = choices->count() > 0;
    return RunInterviewPlay(ctx, *o);
  };
}

}  // namespace

VANTOR_TOOL_COMMAND({{"interview", "play"},
                     "plays one contact's interview in the terminal with the real runtime and rules",
                     DefineInterviewPlay});
