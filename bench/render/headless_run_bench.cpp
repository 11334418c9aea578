// Whole processes, side by side: the game started headless to its first screen after the splash
// (the title; the login prompt where services are configured) with a screenshot, the game on the
// gallery for one frame, and the bare SDL program that rasterises the title picture, draws a line
// of text and writes the PNG at the same compression (bare_sdl_screenshot.cpp). Wall time per run,
// the peak memory of the child in the counters, and the game's ratio to the baseline at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ratio_report.h"

namespace {

// Runs the program with its arguments (output discarded); false if it fails. *peakKiB: its peak memory.
bool Run(const std::vector<std::string>& command, long* peakKiB) {
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    std::vector<char*> argv;
    for (const auto& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    if (FILE* sink = std::freopen("/dev/null", "w", stdout)) (void)sink;
    if (FILE* sink = std::freopen("/dev/null", "w", stderr)) (void)sink;
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return false;
  *peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void RunProcess(benchmark::State& state, const std::vector<std::string>& command) {
  long peak = 0;
  for (auto _ : state)
    if (!Run(command, &peak)) state.SkipWithError(("the run failed: " + command[0]).c_str());
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024.0;
}

std::string OutputFolder() {
  auto folder = std::filesystem::temp_directory_path() / ("vantor-headless-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder.string();
}

void BM_HeadlessGameStartToTitleScreenshot(benchmark::State& state) {
  std::string out = OutputFolder();
  // 7 s on the virtual clock: the two splash cards and the first screen's entrance.
  RunProcess(state, {VANTOR_GAME, "--headless", "--assets", VANTOR_ASSETS, "--frames", "420", "--screenshots", out,
                     "--data-dir", out + "/data"});
  std::filesystem::remove_all(out);
}
void BM_HeadlessGameOneFrameAndScreenshot(benchmark::State& state) {
  std::string out = OutputFolder();
  RunProcess(state, {VANTOR_GAME, "--headless", "--assets", VANTOR_ASSETS, "--scene", "Gallery", "--frames", "1",
                     "--screenshots", out});
  std::filesystem::remove_all(out);
}
void BM_BareSdlProgramOneFrameAndPng(benchmark::State& state) {
  std::string out = OutputFolder();
  RunProcess(state, {VANTOR_BARE_SDL, VANTOR_ASSETS "/fonts/DejaVuSans.ttf", VANTOR_ASSETS "/images/title/whole.svg",
                     out + "/frame.png"});
  std::filesystem::remove_all(out);
}
BENCHMARK(BM_HeadlessGameStartToTitleScreenshot)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_HeadlessGameOneFrameAndScreenshot)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareSdlProgramOneFrameAndPng)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return BenchRatio::RunAndPrintRatios(argc, argv,
                                       {{"BM_HeadlessGameStartToTitleScreenshot", "BM_BareSdlProgramOneFrameAndPng"},
                                        {"BM_HeadlessGameOneFrameAndScreenshot", "BM_BareSdlProgramOneFrameAndPng"}});
}
