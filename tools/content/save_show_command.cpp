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

int RunSaveShow(Tools::CommandContext& ctx) {
  std::string assets = Tools::TakeOption(ctx.args, "--assets", Engine::Files::ReadOnlyDataPath().string());
  if (ctx.args.size() != 1) {
    ctx.err << "usage: vantor-tool save show FILE [--assets DIR]\n";
    return 2;
  }
  std::string error;
  auto text = Engine::Files::ReadAllText(ctx.args.front(), &error);
  if (!text) {
    ctx.err << "cannot read " << ctx.args.front() << ": " << error << "\n";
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
  game.Manager().SetSaveStateSource([state] { return state.get(); });
  Tessary::SerializerOptions options;
  options.LogProblems = false;
  Tessary::ReadResult result = Tessary::Serializer::Read(*text, *state, options);
  for (const auto& problem : result.Errors) ctx.err << problem << "\n";
  if (text->find_first_not_of(" \t\r\n") == std::string::npos) ctx.err << "the save text is empty\n";
  ctx.out << Tessary::Serializer::Write<Tessary::BaseSaveState>(*state) << "\n";
  return result.Success ? 0 : 1;
}

}  // namespace

VANTOR_TOOL_COMMAND({{"save", "show"}, "FILE [--assets DIR]",
                     "reads a save (\"data.json\") into the game state and prints it as the game would write it",
                     RunSaveShow});
