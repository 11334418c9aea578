// vantor-tool save show: reads a save text into the game's state and prints it as the game writes it.
#include <ostream>

#include "content/content_loader.h"
#include "content/runtime_challenge.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/interview/interview_harness.h"
#include "saving/serializer.h"
#include "tool_command.h"

namespace {

// Prints the resulting state even when reading reports failure, so a damaged save still shows what
// was taken from it. Diagnostics go to the error stream, and the exit status follows the read
// result once the file itself could be opened.
int RunSaveShow(Tools::CommandContext& ctx, const std::string& file, const std::string& assets) {
  std::string error;
  auto text = Engine::Files::ReadAllText(file, &error);
  if (!text) {
    ctx.err << "cannot read " << file << ": " << error << "\n";
    return 1;
  }
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Warning);
  Vantor::ContentProblems problems;
  auto content = Vantor::LoadGameContent(assets, problems);
  if (!problems.empty())
    ctx.err << "warning: " << problems.size() << " content problems in " << assets
            << " (run vantor-tool content check); ids that name nothing are kept as they are\n";

  Engine::Runtime runtime;
  Vantor::HarnessGameManager game(*content);  // the save carries the interview session only with one
  auto state = std::make_shared<Vantor::RuntimeChallenge>();
  // The manager gets the state before the save is read into it. The callback holds its own shared
  // pointer, so the state lives as long as the callback does.
  game.Manager().SetSaveStateSource([state] { return state.get(); });
  Tessary::SerializerOptions options;
  // The problems are printed from the result below, so logging is off to keep them from showing
  // twice.
  options.LogProblems = false;
  Tessary::ReadResult result = Tessary::Serializer::Read(*text, *state, options);
  for (const auto& problem : result.Errors) ctx.err << problem << "\n";
  // This matches a file of blanks as well as one with no characters, and does not change the exit
  // status.
  if (text->find_first_not_of(" \t\r\n") == std::string::npos) ctx.err << "the save text is empty\n";
  ctx.out << Tessary::Serializer::Write<Tessary::BaseSaveState>(*state) << "\n";
  return result.Success ? 0 : 1;
}

// The parser fills both strings after this function returns, so the returned function shares their
// ownership.
Tools::CommandRun DefineSaveShow(CLI::App& command) {
  auto file = std::make_shared<std::string>();
  auto assets = std::make_shared<std::string>(Engine::Files::ReadOnlyDataPath().string());
  command.add_option("FILE", *file, "the save text (\"data.json\")")->required();
  command.add_option("--assets", *assets, "the assets folder the save refers to")->capture_default_str();
  return [file, assets](Tools::CommandContext& ctx) { return RunSaveShow(ctx, *file, *assets); };
}

}  // namespace

VANTOR_TOOL_COMMAND({{"save", "show"},
                     "reads a save (\"data.json\") into the game state and prints it as the game would write it",
                     DefineSaveShow});
