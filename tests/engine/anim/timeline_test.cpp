/*
 * Plays a fixture timeline on a simulated clock and compares the label changes, stop notifications
 * and bound objects with what the file prescribes. The timeline sends its current label to an
 * observer below the same root, and listeners registered by label name append to a list, so the
 * order of events can be checked as a whole. Assets are found relative to the read-only data path,
 * which must be set before one is loaded. Loaded assets sit in a static cache that the tests clear
 * when they finish.
 */
#include <cstdlib>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/timeline.h"
#include "engine/anim/timeline_label_track.h"
#include "engine/audio/audio_source.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/canvas_group.h"
#include "source_dir.h"

namespace {

using Brindle::TimelineLabel::TimelineLabel;
using Brindle::TimelineLabel::TimelineLabelObserver;

using TestSupport::SourceDir;

TEST(TimelineLabelObserver, ReportsEachChangeOfLabelOnce) {
  Engine::Runtime runtime;
  auto* observer = Engine::Object::Create("O")->AddComponent<TimelineLabelObserver>();
  std::vector<std::string> seen;
  for (auto name : {"A", "B"}) {
    observer->OnEnter.AddListener(name, [&](const TimelineLabel& l) { seen.push_back("enter " + l.Name); });
    observer->OnExit.AddListener(name, [&](const TimelineLabel& l) { seen.push_back("exit " + l.Name); });
  }
  TimelineLabel a{"A", 0, 1}, b{"B", 1, 2};
  observer->SetLabel(a);
  // Setting the label that is already current must neither exit nor enter it again, which is why
  // "enter A" stands only once in the expected list.
  observer->SetLabel(a);
  observer->SetLabel(b);
  // The empty label exits B and enters nothing; it is how the observer returns to having no label.
  observer->SetLabel(TimelineLabel::Empty);
  observer->SetLabel(TimelineLabel{"C", 0, 1});  // nobody listens for C
  EXPECT_EQ(seen, (std::vector<std::string>{"enter A", "exit A", "enter B", "exit B"}));
  EXPECT_EQ(observer->Label().Name, "C");
}

// Screen holds the timeline, with the observer and the choice as its children. The runtime is
// declared first because the initializers after it create objects, and those run before SetUp.
class TimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Files::SetReadOnlyDataPath(SourceDir());
    observer = Engine::Object::Create("Observer", root)->AddComponent<TimelineLabelObserver>();
    choice = Engine::Object::Create("Choice", root);
    // The animation test reads the CanvasGroup of this child, which no test adds by hand.
    Engine::Object::Create("Fade", choice);
    // A fatal failure here skips the test body, so no test plays a timeline without its asset.
    ASSERT_TRUE(timeline->SetAsset(std::filesystem::path("tests/engine/anim/fixtures/labels.json")));
    // Only these four names are recorded; a change to any other label would not show up in the
    // list.
    for (auto name : {"SwapResponse", "CharTalk", "Blink", "OptionsOff"}) {
      observer->OnEnter.AddListener(name, [this](const TimelineLabel& l) { seen.push_back("+" + l.Name); });
      observer->OnExit.AddListener(name, [this](const TimelineLabel& l) { seen.push_back("-" + l.Name); });
    }
    timeline->Stopped.Subscribe([this](Engine::Timeline*) { ++stops; });
  }
  void TearDown() override { Engine::TimelineAsset::ClearCache(); }

  Engine::Runtime runtime;
  Engine::Object* root = Engine::Object::Create("Screen");
  Engine::Timeline* timeline = root->AddComponent<Engine::Timeline>();
  TimelineLabelObserver* observer = nullptr;
  Engine::Object* choice = nullptr;
  std::vector<std::string> seen;
  int stops = 0;
};

// Runs past the end of the timeline. Ending by itself has to look like a stop: the last label is
// exited, Stopped is raised once and the time goes back to 0. The observer is never bound
// explicitly, yet the labels reach it.
TEST_F(TimelineTest, LabelsReachTheObserverInOrderAndShortOnesAreNotLost) {
  timeline->Play();
  EXPECT_TRUE(timeline->IsPlaying());
  runtime.RunFor(2.1);
  EXPECT_EQ(seen, (std::vector<std::string>{"+SwapResponse", "-SwapResponse", "+CharTalk", "-CharTalk", "+Blink", "-Blink",
                                            "+OptionsOff", "-OptionsOff"}));
  EXPECT_FALSE(timeline->IsPlaying());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(timeline->Time(), 0);
  EXPECT_TRUE(observer->Label().IsEmpty());
}

TEST_F(TimelineTest, MovingTheTimeSkipsTheClipsInBetween) {
  timeline->Play();
  runtime.RunFor(0.3);
  auto optionsOff = Brindle::TimelineLabel::TimelineLabelTrack::Find(*timeline->Asset(), "OptionsOff");
  ASSERT_TRUE(optionsOff);
  EXPECT_EQ(optionsOff->Start, 1.5);
  EXPECT_FALSE(Brindle::TimelineLabel::TimelineLabelTrack::Find(*timeline->Asset(), "Nowhere"));
  timeline->SetTime(optionsOff->Start);
  // Time moves from about 0.3 to 1.5 and on to about 1.6. CharTalk and Blink lie in the skipped
  // stretch and stay unreported, while OptionsOff is entered and not yet exited.
  runtime.RunFor(0.1);
  EXPECT_EQ(seen, (std::vector<std::string>{"+SwapResponse", "-SwapResponse", "+OptionsOff"}));
}

TEST_F(TimelineTest, StoppingEndsTheCurrentLabel) {
  timeline->Play();
  runtime.RunFor(0.3);
  // Stop has to exit the current label itself, since no later frame will do it.
  timeline->Stop();
  EXPECT_EQ(seen, (std::vector<std::string>{"+SwapResponse", "-SwapResponse"}));
  EXPECT_EQ(stops, 1);
  timeline->Stop();  // already stopped: no second notification
  EXPECT_EQ(stops, 1);
}

// Stops the timeline from inside one of its own label callbacks. The pass over the labels of that
// frame must notice this and break off, although more labels are due in the same frame.
TEST(TimelineHandlers, AHandlerThatStopsTheTimelineEndsThePass) {
  Engine::Runtime::Options slow;
  slow.frameSeconds = 1.2;  // one frame steps over the first three labels
  Engine::Runtime runtime(slow);
  Engine::Files::SetReadOnlyDataPath(SourceDir());
  auto* root = Engine::Object::Create("Screen");
  auto* observer = Engine::Object::Create("Observer", root)->AddComponent<TimelineLabelObserver>();
  auto* timeline = root->AddComponent<Engine::Timeline>(std::filesystem::path("tests/engine/anim/fixtures/labels.json"));
  std::vector<std::string> seen;
  for (auto name : {"SwapResponse", "CharTalk", "Blink"})
    observer->OnEnter.AddListener(name, [&](const TimelineLabel& l) {
      seen.push_back(l.Name);
      if (l.Name == "CharTalk") timeline->Stop();
    });
  timeline->Play();
  // Three frames cover 3.6 seconds, far beyond Blink, so its absence comes from the stop and not
  // from too short a run.
  runtime.RunFrames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"SwapResponse", "CharTalk"}));  // Blink is not reported after the stop
  EXPECT_FALSE(timeline->IsPlaying());
  Engine::TimelineAsset::ClearCache();
}

TEST_F(TimelineTest, TracksBoundByNameMoveTheirObjects) {
  // Binding reports an unknown track name by its result, without disturbing the bindings that
  // follow.
  EXPECT_FALSE(timeline->SetTrackBinding("NoSuchTrack", choice));
  EXPECT_TRUE(timeline->SetTrackBinding("SelectedChoiceActivation", choice));
  EXPECT_TRUE(timeline->SetTrackBinding("SelectedChoiceAnim", choice));
  timeline->Play();
  runtime.Step();
  EXPECT_FALSE(choice->ActiveSelf());  // its clip begins at 0.1
  runtime.RunFor(0.5);
  EXPECT_TRUE(choice->ActiveSelf());
  // Near 0.5 seconds the slide is half way to its final 200. The tolerance allows for the extra
  // step above and for time advancing in whole frames.
  EXPECT_NEAR(choice->Transform().anchoredPosition.x, 100.0f, 5.0f);
  EXPECT_NEAR(choice->Find("Fade")->GetComponent<Engine::CanvasGroup>()->alpha, 0.5f, 0.03f);
  runtime.RunFor(0.6);
  EXPECT_FALSE(choice->ActiveSelf());
  EXPECT_FLOAT_EQ(choice->Transform().anchoredPosition.x, 200.0f);  // the clip's last value holds
}

// Muting changes the gain and not the playback state, so the source counts as playing at 0.4 and
// has ended by 0.7.
TEST_F(TimelineTest, SoundClipsPlayOnTheBoundSourceEvenWhenItIsMuted) {
  auto* speaker = Engine::Object::Create("Speaker", root)->AddComponent<Engine::AudioSource>();
  timeline->SetTrackBinding("Whoosh", speaker);
  speaker->mute = true;
  timeline->Play();
  runtime.RunFor(0.4);
  EXPECT_TRUE(speaker->IsPlaying());
  EXPECT_EQ(speaker->EffectiveGain(), 0);
  runtime.RunFor(0.3);
  EXPECT_FALSE(speaker->IsPlaying());  // the clip on the track ended at 0.6
}

TEST(TimelineFiles, AMissingFileIsLoggedAndPlaysNothing) {
  Engine::Runtime runtime;
  Engine::Files::SetReadOnlyDataPath(SourceDir());
  auto* timeline = Engine::Object::Create("T")->AddComponent<Engine::Timeline>();
  Engine::LogCapture log;
  EXPECT_FALSE(timeline->SetAsset(std::filesystem::path("timelines/nothing_here.json")));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "nothing_here.json"));
  // Play without an asset must leave the timeline stopped instead of failing.
  timeline->Play();
  runtime.RunFor(0.1);
  EXPECT_FALSE(timeline->IsPlaying());
  std::string error;
  // FromJson is called directly, without a file, to check that a clip running from 2 to 1 is
  // refused with its reason.
  EXPECT_FALSE(Engine::TimelineAsset::FromJson(nlohmann::json::parse(R"({"tracks": [{"name": "T", "type": "label",
      "clips": [{"name": "X", "start": 2, "end": 1}]}]})"), &error));
  EXPECT_NE(error.find("ends before it starts"), std::string::npos);
}

}  // namespace
