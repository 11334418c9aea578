// vantor-tool content check: checks the authored content of an assets folder.
#include <ostream>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "tool_command.h"
#include "content_checker.h"
#include "glossary_link_checker.h"
#include "media_checker.h"

namespace {

// Gathers the problems of loading, of the content checks and of the link and media checks into one
// list, so a failure while loading also turns the exit code to 1. Summaries are printed either
// way.
int RunContentCheck(Tools::CommandContext& ctx, const std::string& assets, bool voice) {
  Vantor::MediaCheckOptions media;
  media.voice = voice;
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  Vantor::ContentProblems problems;
  auto content = Vantor::LoadGameContent(assets, problems);
  std::vector<Vantor::ContentCheckSummary> summaries;
  {
    // The runtime lives only for this block, around CheckContent; the problems and summaries are
    // kept in lists declared outside it and outlast it.
    Engine::Runtime runtime;
    auto found = Vantor::CheckContent(*content, summaries);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  // Both checks have run, glossary links first, before the first of their results is appended.
  for (auto& found : {Vantor::CheckGlossaryLinks(*content, assets), Vantor::CheckMedia(*content, assets, media)})
    problems.insert(problems.end(), found.begin(), found.end());
  if (!media.voice) ctx.out << "voice files not checked (--no-voice)\n";
  for (const auto& problem : problems) ctx.out << problem.ToString() << "\n";
  for (const auto& summary : summaries) ctx.out << summary.line << "\n";
  if (problems.empty()) ctx.out << "content check passed: " << assets << "\n";
  else ctx.out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << assets << "\n";
  return problems.empty() ? 0 : 1;
}

Tools::CommandRun DefineContentCheck(CLI::App& command) {
  // Shared pointers, because the options write into these values and the returned function reads
  // them, both after this function has returned. Reading *assets here would give only the default
  // folder.
  auto assets = std::make_shared<std::string>(Engine::Files::ReadOnlyDataPath().string());
  auto noVoice = std::make_shared<bool>(false);
  command.add_option("--assets", *assets, "the assets folder to check")->capture_default_str();
  command.add_flag("--no-voice", *noVoice, "skip the voice files (before they are generated)");
  return [assets, noVoice](Tools::CommandContext& ctx) { return RunContentCheck(ctx, *assets, !*noVoice); };
}

}  // namespace

VANTOR_TOOL_COMMAND({{"content", "check"},
                     "checks the catalogue, interviews, string tables, glossary links and media files, and walks "
                     "every interview",
                     DefineContentCheck});
