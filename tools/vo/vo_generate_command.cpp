// vantor-tool vo generate: writes the English voice-over files with espeak-ng and sox.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "tool_command.h"
#include "util/fnv_hash.h"
#include "vo_script.h"

// POSIX leaves this declaration to the program; it is passed on so that the child gets the same
// environment.
extern char** environ;

namespace {

// Runs a program with its arguments as given (no shell in between); true when it exits with 0.
bool RunProgram(const std::vector<std::string>& argv, std::string* error) {
  // The pointers refer to the strings of argv, which must outlive the spawn. The list has to end
  // with a null pointer.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The output of the child is discarded, so *error is all the caller learns about a failure.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // Searches PATH for the program and returns the error number itself rather than setting errno.
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    *error = argv[0] + " cannot be started (is it installed?)";
    return false;
  }
  int status = 0;
  // Waiting also reaps the child. One ended by a signal counts as failed, just like a non-zero
  // exit status.
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = argv[0] + " failed";
    return false;
  }
  return true;
}

// Hashes for example "Hello|en-us|160|50", so a change to the text or to any part of the voice
// makes the file out of date.
std::string Fingerprint(const VoTool::VoiceLine& line) {
  return Brindle::FNVHash(line.text + "|" + line.voice.name + "|" + std::to_string(line.voice.speed) + "|" +
                          std::to_string(line.voice.pitch))
      .ToString();
}

int RunGenerate(Tools::CommandContext& ctx, const std::filesystem::path& assets, bool force) {
  std::vector<std::string> problems;
  auto lines = VoTool::CollectLines(assets, &problems);
  for (auto& p : problems) ctx.err << "warning: " << p << "\n";
  if (lines.empty()) {
    ctx.err << "no voice-over lines found under " << assets.string() << "\n";
    return 1;
  }
  auto folder = assets / "VO";
  std::string error;
  if (!Engine::Files::CreateDirectories(folder, &error)) {
    ctx.err << "cannot create " << folder.string() << ": " << error << "\n";
    return 1;
  }
  // What each file was made from, so unchanged lines are skipped next time.
  auto manifestPath = folder / "manifest.json";
  nlohmann::json manifest = nlohmann::json::object();
  // A missing or malformed manifest leaves the empty object in place, and every line is then
  // generated again.
  if (auto text = Engine::Files::ReadAllText(manifestPath)) {
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_object()) manifest = parsed;
  }
  int written = 0, upToDate = 0, failed = 0;
  // One scratch file serves all lines in turn, which works because each program is waited for
  // before the next starts.
  auto tempWav = folder / ".speech.wav";
  for (auto& line : lines) {
    auto target = folder / line.fileName;
    std::string fingerprint = Fingerprint(line);
    // The file must still exist as well as match: a deleted one is made again even though its
    // fingerprint is unchanged.
    if (!force && Engine::Files::IsFile(target) && manifest.value(line.fileName, "") == fingerprint) {
      ++upToDate;
      continue;
    }
    // The result is built beside the target and renamed over it only when complete, so a failed
    // conversion leaves the previous file as it was.
    auto tempOgg = folder / (".part-" + line.fileName);
    // The "--" ends the options, so a text that starts with a dash is spoken instead of being read
    // as one. The && chain stops at the first step that fails, and error then holds its reason.
    bool ok = RunProgram({"espeak-ng", "-v", line.voice.name, "-s", std::to_string(line.voice.speed), "-p",
                          std::to_string(line.voice.pitch), "-w", tempWav.string(), "--", line.text},
                         &error) &&
              RunProgram({"sox", tempWav.string(), "-r", "22050", "-c", "1", "-t", "ogg", tempOgg.string()}, &error) &&
              Engine::Files::Rename(tempOgg, target, &error);
    if (!ok) {
      ctx.err << "error: " << line.key << ": " << error << "\n";
      Engine::Files::Delete(tempOgg);
      ++failed;
      continue;
    }
    // Recorded only after the rename has succeeded; a failed line keeps whatever entry it had.
    manifest[line.fileName] = fingerprint;
    ++written;
  }
  Engine::Files::Delete(tempWav);
  // Saved once after the loop, so a run broken off earlier records none of its new files.
  Engine::Files::WriteAllText(manifestPath, manifest.dump(2) + "\n", &error);
  ctx.out << written << " written, " << upToDate << " up to date, " << failed << " failed (" << lines.size()
          << " lines) in " << folder.string() << "\n";
  return failed == 0 ? 0 : 1;
}

Tools::CommandRun DefineGenerate(CLI::App& command) {
  // Shared pointers keep the values alive after this function returns, since CLI11 writes to them
  // during parsing and the runner reads them later. The default must be set before
  // capture_default_str copies it into the help.
  auto assets = std::make_shared<std::string>(Engine::Files::ReadOnlyDataPath().string());
  auto force = std::make_shared<bool>(false);
  command.add_option("--assets", *assets, "the assets folder whose VO folder is written")->capture_default_str();
  command.add_flag("--force", *force, "write every file, also those up to date");
  return [assets, force](Tools::CommandContext& ctx) { return RunGenerate(ctx, *assets, *force); };
}

}  // namespace

VANTOR_TOOL_COMMAND({{"vo", "generate"},
                     "writes the English voice-over files (espeak-ng, sox), skipping those up to date",
                     DefineGenerate});
