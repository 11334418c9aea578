/*
 * Drives an animator with a controller read from a JSON fixture and checks how its layers change
 * state and how its clips move a child panel. Most tests set a parameter, run frames for a stretch
 * of game time, then read the state or the panel's properties. State changes that depend on
 * parameters happen inside the setter, while those that wait for a clip's end need frames to run.
 * The last two tests load or parse controllers that must be refused.
 */
#include <cstdlib>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/canvas_group.h"
#include "util/state_event.h"
#include "source_dir.h"

namespace {

using TestSupport::SourceDir;

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before the controller is loaded, because its states carry behaviours of this
    // type.
    Brindle::StateEvent::RegisterType();
    // The fixture's relative path is resolved against this folder, so the test does not depend on
    // the working directory.
    Engine::Files::SetReadOnlyDataPath(SourceDir());
    panel = Engine::Object::Create("Panel", root);
    ASSERT_TRUE(animator->SetController(std::filesystem::path("tests/engine/anim/fixtures/panel.json")));
  }
  // Loaded controllers are cached globally, so the cache is emptied for the next test to start
  // fresh.
  void TearDown() override { Engine::AnimatorController::ClearCache(); }
  float Opacity() const { return panel->GetComponent<Engine::CanvasGroup>()->alpha; }

  // The runtime stands first because members are initialised in this order and the ones below
  // create engine objects.
  Engine::Runtime runtime;
  Engine::Object* root = Engine::Object::Create("Screen");
  Engine::Object* panel = nullptr;
  Engine::Animator* animator = root->AddComponent<Engine::Animator>();
};

TEST_F(AnimatorTest, AParameterChangeSwitchesStateAtOnce) {
  EXPECT_TRUE(animator->IsInState("Base Layer", "Hidden"));
  EXPECT_FLOAT_EQ(animator->GetCurrentStateLength("Base Layer"), 0.25f);
  // No frame runs after this call, so the new state must be in place as soon as it returns.
  animator->SetBool("Active", true);
  EXPECT_TRUE(animator->IsInState(0, "Opening"));
  EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(0), 0.5f);  // the clip's second at speed 2
  EXPECT_FLOAT_EQ(animator->GetCurrentClipLength(0), 1.0f);
}

TEST_F(AnimatorTest, ClipsMoveThePropertiesOfChildren) {
  animator->SetBool("Active", true);
  // Opening lasts 0.5 seconds, so 0.25 is halfway. The tolerances leave room for time advancing in
  // whole frames.
  runtime.RunFor(0.25);  // half the state: the clip is at 0.5
  EXPECT_NEAR(Opacity(), 0.5f, 0.05f);
  EXPECT_NEAR(panel->Transform().anchoredPosition.y, 50.0f, 5.0f);
  // Brings the total to 0.55 seconds, just past the end of Opening.
  runtime.RunFor(0.3);
  EXPECT_TRUE(animator->IsInState(0, "Shown"));  // the transition without conditions waited for the end
  EXPECT_FLOAT_EQ(Opacity(), 1.0f);
  runtime.RunFor(1.0);
  EXPECT_GT(panel->Transform().localScale.x, 1.0f);
  animator->SetBool("Active", false);
  EXPECT_TRUE(animator->IsInState(0, "Hidden"));
  // No frame has run since the switch, so entering Hidden must apply its pose at once.
  EXPECT_FLOAT_EQ(Opacity(), 0.0f);
}

TEST_F(AnimatorTest, TriggersAreUsedUpByTheTransitionTheyFire) {
  animator->SetTrigger("CharacterHeadbob");
  EXPECT_TRUE(animator->IsInState("Head", "Bob"));
  // Long enough for Bob to finish. A trigger left set would start it again from Still, which the
  // further 0.2 seconds would reveal.
  runtime.RunFor(0.45);
  EXPECT_TRUE(animator->IsInState("Head", "Still"));
  runtime.RunFor(0.2);
  EXPECT_TRUE(animator->IsInState("Head", "Still"));  // it does not fire again
}

TEST_F(AnimatorTest, IntegerConditionsAndLayersByName) {
  animator->SetInteger("InterviewsCompleted", 1);
  EXPECT_TRUE(animator->IsInState("ContactList", "Idle"));
  animator->SetInteger("InterviewsCompleted", 2);
  EXPECT_TRUE(animator->IsInState("ContactList", "Third"));
  // This state has a length of 1.5 seconds but no clip, so the two lengths differ.
  EXPECT_FLOAT_EQ(animator->GetCurrentStateLength("ContactList"), 1.5f);
  EXPECT_FLOAT_EQ(animator->GetCurrentClipLength("ContactList"), 0.0f);
  EXPECT_EQ(animator->GetLayerIndex("ContactList"), 2);
  // An unknown layer gives -1 as its index and 0 as its length, not an error.
  EXPECT_EQ(animator->GetLayerIndex("Nope"), -1);
  EXPECT_FLOAT_EQ(animator->GetCurrentStateLength("Nope"), 0.0f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateByNameOrPath) {
  // A bare name is found in the first layer; "Head.Bob" below names its layer before the dot.
  animator->Play("Shown");
  EXPECT_TRUE(animator->IsInState(0, "Shown"));
  animator->Play("Head.Bob");
  EXPECT_TRUE(animator->IsInState(1, "Bob"));
  Engine::LogCapture log;
  animator->Play("Nowhere");
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Nowhere"));
  // The failed jump leaves the earlier state in place.
  EXPECT_TRUE(animator->IsInState(0, "Shown"));
}

TEST_F(AnimatorTest, StateBehavioursHearEntryEndAndExit) {
  auto* complete = Brindle::StateEvent::Find(animator, "Complete");
  ASSERT_NE(complete, nullptr);
  std::vector<Brindle::StateEvent::EventType> seen;
  complete->OnEvent.Subscribe([&](Brindle::StateEvent::EventType e) {
    // Update is left out because it comes with the frames, and their number is not the point here.
    if (e != Brindle::StateEvent::EventType::Update) seen.push_back(e);
  });
  animator->SetBool("Active", true);
  // Longer than the 0.5 seconds of Opening, so the state is entered, reaches its end and is left
  // within this run.
  runtime.RunFor(0.6);
  using E = Brindle::StateEvent::EventType;
  EXPECT_EQ(seen, (std::vector<E>{E::Enter, E::End, E::Exit}));
}

TEST_F(AnimatorTest, UnknownParametersWarnAndChangeNothing) {
  Engine::LogCapture log;
  animator->SetBool("Missing", true);
  // The name exists but with another type, so the call warns and the bool stays false.
  animator->SetInteger("Active", 3);  // a bool is not an integer
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Parameter 'Missing' does not exist."));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Active"));
  EXPECT_FALSE(animator->GetBool("Active"));
  EXPECT_TRUE(animator->IsInState(0, "Hidden"));
}

TEST(AnimatorFiles, AMissingOrBrokenFileIsLoggedAndLeavesAnInertAnimator) {
  Engine::Runtime runtime;
  Engine::Files::SetReadOnlyDataPath(SourceDir());
  auto* animator = Engine::Object::Create("A")->AddComponent<Engine::Animator>();
  Engine::LogCapture log;
  EXPECT_FALSE(animator->SetController(std::filesystem::path("animators/does_not_exist.json")));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "does_not_exist.json"));
  // With no controller loaded, setting parameters and running frames must do nothing rather than
  // fail; the length reads 0 and no state matches.
  animator->SetBool("Active", true);
  animator->SetTrigger("Go");
  runtime.RunFor(0.1);
  EXPECT_EQ(animator->GetCurrentStateLength(0), 0);
  EXPECT_FALSE(animator->IsInState(0, "Hidden"));
}

// Every text here is valid JSON, so the refusal comes from checking the content: a missing layer,
// a transition to a state that is not there, or an unknown parameter, type or property.
TEST(AnimatorFiles, ReportsWhatIsWrongWithAController) {
  struct Case {
    const char* json;
    const char* reason;
  };
  for (const Case& c : {
           Case{R"({"layers": []})", "at least one layer"},
           Case{R"({"layers": [{"name": "L", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]}]})", "does not exist"},
           Case{R"({"layers": [{"name": "L", "states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]}]})", "unknown parameter \"X\""},
           Case{R"({"parameters": [{"name": "P", "type": "colour"}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})", "unknown type"},
           Case{R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": {"tracks": [{"property": "spin", "keys": [[0, 1]]}]}}]}]})", "unknown property"},
       }) {
    // A fresh string for each case, so a reason left by an earlier one cannot match.
    std::string error;
    EXPECT_FALSE(Engine::AnimatorController::FromJson(nlohmann::json::parse(c.json), &error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
