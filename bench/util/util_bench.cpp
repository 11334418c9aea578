#include <benchmark/benchmark.h>

#include <string>

#include "util/fnv_hash.h"
#include "util/mini_msngr.h"
#include "util/uniq_list.h"

using namespace Brindle;

// One broadcast to a message with a number of handlers (the screen manager uses a handful).
static void BM_Broadcast(benchmark::State& state) {
  MiniMsngr bus;
  MiniMsg msg = MiniMsg::Create("Bench").SetArgument<int>();
  int sum = 0;
  for (int i = 0; i < state.range(0); ++i)
    bus.Register(msg, MsgHandler<int>("h", i, [&sum](const int& v) { sum += v; }), i);
  for (auto _ : state) bus.Broadcast(msg, 1);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Broadcast)->Arg(1)->Arg(16)->Arg(128);

// Hashing a path-like key of UTF-8 text.
static void BM_FNVHash(benchmark::State& state) {
  const std::string key = "UI/Settings/ExitConfirm/LoggedIn";
  for (auto _ : state) benchmark::DoNotOptimize(FNVHash(key).Value());
}
BENCHMARK(BM_FNVHash);

// Building a screen-state-sized ordered set and testing membership.
static void BM_UniqListAddContains(benchmark::State& state) {
  for (auto _ : state) {
    UniqList<std::string> list;
    for (const char* id : {"Titlescreen", "Settings", "Credits", "Loader", "Titlescreen"}) list.Add(id);
    benchmark::DoNotOptimize(list.Contains("Credits"));
  }
}
BENCHMARK(BM_UniqListAddContains);
