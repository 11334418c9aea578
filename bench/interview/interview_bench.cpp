// Building the runtime graph of the largest shipped interview, and walking every shipped interview
// the way the content check does. Reads the assets folder ($VANTOR_ASSETS, else the repository's).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "content/content_loader.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "interview/halden/runtime_graph.h"
#include "game/interview/interview_explorer.h"

namespace {

Vantor::GameContent& Content() {
  static std::unique_ptr<Vantor::GameContent> content = [] {
    const char* assets = std::getenv("VANTOR_ASSETS");
    Engine::Files::SetReadOnlyDataPath(assets && *assets ? assets : VANTOR_BENCH_ASSETS_DIR);
    Vantor::ContentProblems problems;
    auto loaded = Vantor::LoadGameContent(Engine::Files::ReadOnlyDataPath(), problems);
    if (!problems.empty()) std::cerr << problems.size() << " content problems, first: " << problems[0].ToString() << "\n";
    return loaded;
  }();
  return *content;
}

// Compares by node count. Contexts without an interview are skipped, a tie keeps the one met
// first, and the result is null if none has an interview.
Halden::Data::Interview* LargestContactInterview() {
  Halden::Data::Interview* largest = nullptr;
  for (auto* context : Content().database.Get<Halden::Data::InterviewContext>())
    if (context->Interview && (!largest || context->Interview->Nodes.size() > largest->Nodes.size()))
      largest = context->Interview;
  return largest;
}

void BM_BuildRuntimeGraphOfLargestInterview(benchmark::State& state) {
  Halden::Data::Interview* interview = LargestContactInterview();
  if (!interview) {
    state.SkipWithError("no interview in the assets");
    return;
  }
  // The fixed seed makes every run of the program start from the same random state.
  Engine::Random random(7);
  for (auto _ : state) benchmark::DoNotOptimize(Halden::BuildRuntimeGraph(*interview, Content().settings, random));
  state.counters["nodes"] = static_cast<double>(interview->Nodes.size());
}
BENCHMARK(BM_BuildRuntimeGraphOfLargestInterview);

void BM_WalkEveryShippedInterview(benchmark::State& state) {
  // Keeps messages below error level from adding logging work to the timed walks.
  Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
  Engine::Runtime runtime;
  Vantor::HarnessGameManager game(Content());
  size_t states = 0;
  for (auto _ : state) {
    // Reset on each pass, so the counter shows the situations of one complete walk, however many
    // iterations are run.
    states = 0;
    for (auto* context : Content().database.Get<Halden::Data::InterviewContext>()) {
      auto walk = Vantor::WalkInterview(game, context->Id);
      states += walk.states;
    }
    runtime.Step();  // frees the interview objects of the walk
  }
  state.counters["situations"] = static_cast<double>(states);
}
BENCHMARK(BM_WalkEveryShippedInterview)->Unit(benchmark::kMillisecond);

}  // namespace
