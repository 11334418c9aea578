// The animator and timeline files the game ships load cleanly, and the interview timelines carry the
// labels and tracks the interview screen relies on.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "util/state_event.h"
#include "source_dir.h"

namespace {

std::filesystem::path Assets() {
  return TestSupport::SourceDir() / "assets";
}

// Loads each JSON file in the two asset folders and fails on a refused load, and also on a logged
// message when the load itself reported success.
TEST(ShippedAnimationFiles, EveryFileLoadsWithoutComplaint) {
  Engine::Runtime runtime;
  // Registration comes before the first load, so that a file which refers to the type can find it.
  Brindle::StateEvent::RegisterType();
  Engine::Files::SetReadOnlyDataPath(Assets());
  Engine::LogCapture log;
  auto animators = Engine::Files::ListFiles(Assets() / "animators", ".json");
  auto timelines = Engine::Files::ListFiles(Assets() / "timelines", ".json");
  // Without these two checks a wrong folder would give empty lists, and the loops below would pass
  // without testing anything.
  ASSERT_FALSE(animators.empty());
  ASSERT_FALSE(timelines.empty());
  for (auto& file : animators) {
    auto* animator = Engine::Object::Create(file.stem().string())->AddComponent<Engine::Animator>();
    EXPECT_TRUE(animator->SetController(file)) << file;
  }
  for (auto& file : timelines) EXPECT_TRUE(Engine::TimelineAsset::Load(file)) << file;
  for (auto& entry : log.Entries()) ADD_FAILURE() << entry.message;
  // The caches are static and would otherwise carry the loaded assets over into later tests.
  Engine::AnimatorController::ClearCache();
  Engine::TimelineAsset::ClearCache();
}

TEST(ShippedAnimationFiles, InterviewTimelinesHaveTheirLabelsAndTracks) {
  Engine::Files::SetReadOnlyDataPath(Assets());
  for (auto name : {"interview_intro", "interview_intro_transition", "interview_transition", "interview_option_change"}) {
    // This path is relative and is resolved against the read-only data path, unlike the full paths
    // that ListFiles hands out above.
    auto asset = Engine::TimelineAsset::Load(std::filesystem::path("timelines") / (std::string(name) + ".json"));
    ASSERT_TRUE(asset) << name;
    const auto* labels = asset->FirstLabelTrack();
    ASSERT_NE(labels, nullptr) << name;
    // Only the presence of a label counts here: the set drops duplicates and the order of the
    // clips.
    std::set<std::string> names;
    for (auto& clip : labels->clips) names.insert(clip.name);
    for (auto label : {"SwapOptions", "Option2Mute", "Option3Mute", "Option2", "Option3", "OptionsOff"})
      EXPECT_TRUE(names.count(label)) << name << " lacks " << label;
    for (auto track : {"SelectedChoiceActivation", "SelectedChoiceAnim", "Choice2Anim", "Choice3Anim"})
      EXPECT_TRUE(asset->FindTrack(track)) << name << " lacks " << track;
  }
  Engine::TimelineAsset::ClearCache();
}

}  // namespace
