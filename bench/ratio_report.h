// A main() for benchmarks that run their own baseline in the same run: after the usual report, one
// line per pair saying how many times the baseline's median real time the measured one took.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace BenchRatio {

// The console report, keeping the median real time of each benchmark by its function name.
class MedianRecorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

// pairs: {measured, baseline} function names, e.g. {"BM_Game", "BM_BareSdl"}.
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  for (const auto& [measured, baseline] : pairs) {
    auto m = recorder.medians.find(measured), b = recorder.medians.find(baseline);
    if (m == recorder.medians.end() || b == recorder.medians.end() || b->second <= 0) continue;
    std::printf("ratio %s / %s = %.2f\n", measured.c_str(), baseline.c_str(), m->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace BenchRatio
