// One frame of the interview screen at 1920x1080 in the software renderer while a reply animates:
// the frame's update (timelines, animators, layout) and its drawing, in Spanish (the longer texts).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "content/content_loader.h"
#include "content/runtime_challenge.h"
#include "engine/files.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/runtime.h"
#include "game/interview_stage/interview_screen.h"
#include "game/interview_stage/interview_screen_builder.h"
#include "game/interview_stage/interview_stage_screens.h"
#include "game/contracts/screen_registry.h"
#include "game/vantor_game_manager.h"
#include "text_audio/language_manager.h"

namespace {

// Builds a game manager on the real content, opens the interview through a scene registered here,
// then times Step and RenderFrame together. All set-up, including the first reply, is done before
// the loop.
void BM_InterviewFrameWhileAReplyAnimates(benchmark::State& state) {
  Engine::Files::SetReadOnlyDataPath(VANTOR_BENCH_ASSETS_DIR);
  Engine::Runtime runtime;
  Engine::Sdl::PlatformOptions options;
  options.headless = true;
  options.width = 1920;
  options.height = 1080;
  Engine::Sdl::Platform platform(runtime, options);
  Vantor::ContentProblems problems;
  auto content = Vantor::LoadGameContent(VANTOR_BENCH_ASSETS_DIR, problems);
  auto en = Brindle::LocalizationLanguage::Load("strings/en.json");
  auto es = Brindle::LocalizationLanguage::Load("strings/es.json");
  Engine::Object::Create("LanguageManager")->AddComponent<Brindle::LanguageManager>(std::vector<Brindle::LanguagePtr>{en, es}, es);

  auto challenge = std::make_shared<Vantor::RuntimeChallenge>();
  challenge->Reset();
  auto* manager = Engine::Object::Create("GameManager")->AddComponent<Vantor::VantorGameManager>();
  // The manager receives pointers into content, so content has to stay in place for as long as
  // frames are run.
  manager->SetContentDatabase(&content->catalogue.catalogue);
  manager->SetInterviewData(&content->database, &content->settings);
  manager->presidents = content->catalogue.presidents;
  // The callback hands out a raw pointer, while its captured shared_ptr keeps the challenge alive
  // for as long as the manager holds the callback.
  manager->SetSaveStateSource([challenge] { return challenge.get(); });
  // The data sources above are set before this call. The selections then go from president to
  // challenge to interview, and GoToInterview below reads the active interview that results from
  // them.
  manager->InitializeGameManager();
  manager->SelectPresident(*content->catalogue.presidents[0]);
  manager->SelectChallenge(1);
  manager->InterviewSelected(0);
  Vantor::RegisterCharacterViews(content->database);
  // Registered before GoToInterview is called, so the scene can be found by name. The same name is
  // used in the wait below and must match.
  runtime.Scenes().Register("TEST_Interview", [](Engine::Scene& scene) {
    Engine::Object* canvas = scene.CreateRoot("InterviewCanvas");
    canvas->AddComponent<Engine::Canvas>();
    Vantor::BuildInterviewScreen({&scene, canvas, false});
  });
  manager->GoToInterview(challenge->ActiveInterview()->InterviewContextReferenceId());
  Vantor::VantorInterviewUI* screen = nullptr;
  // Runs frames until the scene exists, holds the interview UI and accepts an option. The lookup
  // is repeated on each check because the scene is missing at first; the pointer found is kept in
  // screen for the rest of the benchmark.
  runtime.RunUntil([&] {
    Engine::Scene* scene = runtime.Scenes().GetSceneByName("TEST_Interview");
    screen = scene ? scene->FindComponent<Vantor::VantorInterviewUI>() : nullptr;
    return screen && screen->OptionInputEnabled();
  });
  if (!screen) {
    state.SkipWithError("the interview screen did not open");
    return;
  }
  const std::string reply = "Content/CubanMissileCrisis/Interviews/Marsh/SovietResponse/Argument";  // the longest
  // Starts one full reply: the text, three actions with empty callbacks, then the transition
  // timeline. It is used for the warm-up and again whenever the animation runs out.
  auto animate = [&] {
    screen->SetResponse(reply);
    for (int i = 0; i < 3; ++i) screen->AddAction("Content/CubanMissileCrisis/Interviews/Marsh/Greeting", true, [] {});
    screen->PlayTimeline(Halden::TimelineType::Transition);
  };
  animate();
  runtime.RunFrames(30);
  Engine::Display::RenderFrame();  // glyphs rendered once, as in a running game
  for (auto _ : state) {
    // Without this restart, later iterations would time a still screen once the timeline ended.
    // The restart is inside the timed region, so its cost is part of the iterations in which it
    // happens.
    if (!screen->ActiveTimeline() || !screen->ActiveTimeline()->IsPlaying()) animate();
    runtime.Step();
    benchmark::DoNotOptimize(Engine::Display::RenderFrame().pixels.data());
  }
}
// The machine is shared: the fastest of the repetitions is the figure least disturbed by other work.
BENCHMARK(BM_InterviewFrameWhileAReplyAnimates)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace
