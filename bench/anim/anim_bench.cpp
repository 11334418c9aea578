// Per-frame cost of animation: many animators moving their panels, and a timeline with labels.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "util/state_event.h"

namespace {

std::filesystem::path Assets() {
  return VANTOR_BENCH_ASSETS_DIR;
}

// One frame of a screen with this many sliding panels (two curves each, a state behaviour on entry).
void BM_AnimatorsFrame(benchmark::State& state) {
  Engine::Runtime runtime;
  Brindle::StateEvent::RegisterType();
  Engine::Files::SetReadOnlyDataPath(Assets());
  std::vector<Engine::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    auto* root = Engine::Object::Create("Screen" + std::to_string(i));
    Engine::Object::Create("Panel", root);
    auto* animator = root->AddComponent<Engine::Animator>();
    if (!animator->SetController(std::filesystem::path("animators/panel_slide.json"))) {
      state.SkipWithError("assets/animators/panel_slide.json not found");
      return;
    }
    animator->SetBool("Active", true);
    animators.push_back(animator);
  }
  for (auto _ : state) runtime.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsFrame)->Arg(10)->Arg(100);

// One frame of the interview transition timeline with every track bound.
void BM_TimelineFrame(benchmark::State& state) {
  Engine::Runtime runtime;
  Engine::Files::SetReadOnlyDataPath(Assets());
  auto* root = Engine::Object::Create("Interview");
  root->AddComponent<Brindle::TimelineLabel::TimelineLabelObserver>();
  auto* timeline = root->AddComponent<Engine::Timeline>();
  if (!timeline->SetAsset(std::filesystem::path("timelines/interview_transition.json"))) {
    state.SkipWithError("assets/timelines/interview_transition.json not found");
    return;
  }
  timeline->SetTrackBinding("Labels", root);
  for (auto track : {"SelectedChoiceActivation", "SelectedChoiceAnim", "Choice2Anim", "Choice3Anim"})
    timeline->SetTrackBinding(track, Engine::Object::Create(track, root));
  timeline->Asset();
  for (auto _ : state) {
    if (!timeline->IsPlaying()) timeline->Play();
    runtime.Step();
  }
}
BENCHMARK(BM_TimelineFrame);

}  // namespace
