// Writing and reading a save state of about 50 KB, each beside the JSON library's own dump and
// parse of the very same document, so the serializer's overhead shows as a ratio.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "saving/base_save_state.h"

namespace {

using Tessary::BaseSaveState;
using Tessary::OrderedMap;
using Tessary::Serializer;

// The smallest record of the test document. Each Serialize method here names its fields once, and
// the same list serves both directions, since Serializer::Write and Serializer::Read are both run
// on this state. The optional id can be absent, so the document also holds empty values.
struct Moment {
  std::optional<std::string> ahaMomentId;
  bool isDiscovered = false;
  int32_t discoveryStep = 0;
  void Serialize(Serializer& s) {
    s.Field("ahaMomentId", ahaMomentId);
    s.Field("isDiscovered", isDiscovered);
    s.Field("discoveryStep", discoveryStep);
  }
};

// Nests a list of Moment inside, so one interview makes the serializer go a level deeper. Some
// JSON names differ from the C++ names (contextId is written as "interviewContextReferenceId").
struct Interview {
  int32_t contextId = 0;
  int32_t ahaMomentsFound = 0;
  std::vector<Moment> moments;
  int32_t detoursFound = 0;
  bool hasStarted = false;
  int32_t current = 0;
  void Serialize(Serializer& s) {
    s.Field("interviewContextReferenceId", contextId);
    s.Field("ahaMomentsFound", ahaMomentsFound);
    s.Field("interviewMoments", moments);
    s.Field("detoursFound", detoursFound);
    s.Field("hasStarted", hasStarted);
    s.Field("currentInterviewMomentIndex", current);
  }
};

struct Discovery {
  std::string ahaMomentId;
  bool isDiscovered = false;
  void Serialize(Serializer& s) {
    s.Field("ahaMomentId", ahaMomentId);
    s.Field("isDiscovered", isDiscovered);
  }
};

// Mixes the shapes a save holds: plain strings, a keyed map of records, a list of shared pointers
// to records with lists of their own, and plain numbers.
class BenchState : public BaseSaveState {
 public:
  std::string challengeReferenceId = "challenge-cuban-missile";
  std::string presidentId = "president-kennedy";
  OrderedMap<std::string, Discovery> ahaMoments;
  std::vector<std::shared_ptr<Interview>> interviewsData;
  std::vector<double> samples;

 protected:
  void OnSerialize(Serializer& s) override {
    s.Field("challengeReferenceId", challengeReferenceId);
    s.Field("presidentId", presidentId);
    s.Field("ahaMoments", ahaMoments);
    s.Field("interviewsData", interviewsData);
    s.Field("samples", samples);
  }
  void OnReset() override {}
};
TESSARY_REGISTER_SERIALIZABLE(BenchState, "Bench.State");

// Fills the state from constants and loop counters alone, so each call gives the same content. The
// state written by SerializerWrite therefore matches the document that StateText hands to the
// library's benchmarks.
std::shared_ptr<BaseSaveState> MakeState() {
  auto state = std::make_shared<BenchState>();
  state->Reset();
  state->Score = 1250;
  state->TimePlayed = 1234.5678;
  state->VoiceVolume = 0.8f;
  state->LanguageCode = "en";
  for (int i = 0; i < 120; ++i) state->Stats.SetInt("statistic-number-" + std::to_string(i), i * 7);
  // The quotation marks inside the value have to be escaped in JSON, so these sixty strings
  // exercise the escaping path as well.
  for (int i = 0; i < 60; ++i) state->Stats.SetString("statistic-text-" + std::to_string(i), "value \"" + std::to_string(i) + "\"");
  for (int i = 0; i < 250; ++i)
    state->ahaMoments.insert_or_assign("aha-moment-" + std::to_string(i), Discovery{"aha-moment-" + std::to_string(i), i % 3 == 0});
  for (int i = 0; i < 60; ++i) {
    auto interview = std::make_shared<Interview>();
    interview->contextId = 100 + i;
    interview->ahaMomentsFound = i % 4;
    interview->hasStarted = true;
    // Three cases for each interview: a moment without an id, one with an id, and one left at its
    // defaults.
    interview->moments = {{std::nullopt, true, 2}, {"aha-moment-" + std::to_string(i), false, 1}, {}};
    state->interviewsData.push_back(interview);
  }
  // Dividing by 7 gives long fractions except at multiples of 7 (7 / 7.0 is 1), so number
  // formatting has real work to do.
  for (int i = 0; i < 200; ++i) state->samples.push_back(i / 7.0);
  return state;
}

// Built on the first call and kept for the life of the process, so the benchmarks share one
// document and later calls cost almost nothing.
const std::string& StateText() {
  static const std::string text = MakeState()->ToString();
  return text;
}

void SerializerWrite(benchmark::State& st) {
  auto state = MakeState();
  for (auto _ : st) benchmark::DoNotOptimize(Serializer::Write<BaseSaveState>(*state));
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * StateText().size()));
  st.counters["bytes"] = static_cast<double>(StateText().size());
}

void LibraryDump(benchmark::State& st) {
  // Parsed before the loop, so only the dump is timed. ordered_json keeps the keys in document
  // order, where plain json would sort them.
  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(StateText());
  for (auto _ : st) benchmark::DoNotOptimize(doc.dump());
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * StateText().size()));
}

void SerializerRead(benchmark::State& st) {
  std::shared_ptr<BaseSaveState> state = MakeState();
  for (auto _ : st) {
    // The same state object is passed to each read, so making a new one is no part of the measured
    // time.
    auto result = Serializer::Read(StateText(), state);
    if (!result) st.SkipWithError("the read failed");
    benchmark::DoNotOptimize(state.get());
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * StateText().size()));
}

void LibraryParse(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(nlohmann::json::parse(StateText()));
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * StateText().size()));
}

void LibraryParseAndDump(benchmark::State& st) {
  // The temporary document is built, dumped and destroyed inside the timed loop, so the figure
  // covers all three.
  for (auto _ : st) benchmark::DoNotOptimize(nlohmann::json::parse(StateText()).dump());
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * StateText().size()));
}

BENCHMARK(SerializerWrite);
BENCHMARK(LibraryDump);
BENCHMARK(SerializerRead);
BENCHMARK(LibraryParse);
BENCHMARK(LibraryParseAndDump);

}  // namespace
