/*
 * Runs UI screens under a real screen manager and checks how opening and closing interact with
 * their animations. A scene callback builds three screens from templates: one driven by an
 * animator, one by show and hide timelines, and a confirmation with two buttons. Tests ask the
 * manager to open or clear screens, then advance the runtime, since the effects are checked only
 * after a step. The two animated kinds differ while hiding: the animator screen counts as closed
 * at once but stays visible, whereas the timeline screen counts as open until its timeline ends.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/timeline.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "registry_fixture.h"
#include "ui/ui_animated.h"
#include "ui/ui_mgr.h"
#include "ui/ui_timelined.h"
#include "ui/ui_universal_confirmation.h"

namespace {

using namespace Tessary;
using Engine::Object;

class Drawer : public UIAnimated {};
class Popup : public UITimelined {};
// Counts the calls reaching the two handlers, so a test can tell an accepted click from an ignored
// one.
class QuitDialog : public UniversalConfirmation {
 public:
  int confirms = 0, cancels = 0;

 protected:
  void HandleConfirm() override { ++confirms; }
  void HandleCancel() override { ++cancels; }
};

class AnimatedScreensTest : public testing::Test {
 protected:
  void SetUp() override {
    // The callback runs during LoadNow, which is what sets mgr; the loop over its screens below
    // depends on that.
    runtime.Scenes().Register("Front", [this](Engine::Scene& scene) {
      Object* o = scene.CreateRoot("Screens");
      // Kept inactive until the templates are assigned, so the manager becomes active with its
      // list already filled.
      o->SetActive(false);
      mgr = o->AddComponent<UIMgr>();
      mgr->screenTemplates = {
          [](Object* parent) {
            Object* s = Object::Create("Drawer", parent);
            auto* screen = s->AddComponent<Drawer>();
            screen->m_animator = s->AddComponent<Engine::Animator>(RegistryTest::OpenCloseGraph());
            return s;
          },
          [](Object* parent) {
            Object* s = Object::Create("Popup", parent);
            auto* screen = s->AddComponent<Popup>();
            // Showing takes 0.25 and hiding 0.5; the waits in the tests are chosen around these
            // lengths.
            screen->m_toOnTimeline = s->AddComponent<Engine::Timeline>(RegistryTest::Timeline(0.25));
            screen->m_toOffTimeline = s->AddComponent<Engine::Timeline>(RegistryTest::Timeline(0.5));
            return s;
          },
          [](Object* parent) {
            // The object is called Quit, yet tests find the screen as "QuitDialog": the id follows
            // the class, not the object name.
            Object* s = Object::Create("Quit", parent);
            auto* screen = s->AddComponent<QuitDialog>();
            screen->m_toOffTimeline = s->AddComponent<Engine::Timeline>(RegistryTest::Timeline(0.5));
            screen->m_confirmButton = Object::Create("Yes", s)->AddComponent<Engine::Button>();
            screen->m_cancelButton = Object::Create("No", s)->AddComponent<Engine::Button>();
            return s;
          }};
      o->SetActive(true);
    });
    runtime.Scenes().LoadNow("Front");
    for (auto* s : mgr->Screens()) screens[s->Id()] = s;
  }
  template <typename T>
  T* Get(const char* id) {
    // Gives null for an unknown id, because the map lookup inserts a null entry, and also when the
    // screen is of another type.
    return dynamic_cast<T*>(screens[id]);
  }

  Engine::Runtime runtime;
  UIMgr* mgr = nullptr;
  std::map<std::string, UIBase*> screens;
};

TEST_F(AnimatedScreensTest, AnAnimatedScreenWaitsForItsStatesDisabledMeanwhile) {
  auto* drawer = Get<Drawer>("Drawer");
  auto* animator = drawer->m_animator.Get();
  mgr->Open(ScreenState{"Drawer"});
  runtime.Step();
  EXPECT_TRUE(drawer->IsOpen());
  EXPECT_TRUE(drawer->GetObject()->ActiveSelf());
  EXPECT_TRUE(animator->GetBool("IsOpen"));
  // Open and visible already, but the component stays disabled until the animator reaches its Open
  // state.
  EXPECT_FALSE(drawer->Enabled());
  ASSERT_TRUE(runtime.RunUntil([&] { return drawer->Enabled(); }, 2));
  EXPECT_TRUE(animator->IsInState(0, "Open"));

  mgr->Clear();
  runtime.Step();
  EXPECT_FALSE(drawer->IsOpen());                   // cleared at once
  EXPECT_TRUE(drawer->GetObject()->ActiveSelf());   // but shown until the closed state
  ASSERT_TRUE(runtime.RunUntil([&] { return !drawer->GetObject()->ActiveSelf(); }, 2));
  EXPECT_TRUE(animator->IsInState(0, "Closed"));
  // Enabled again once hidden, so the disabling lasts only as long as the transition.
  EXPECT_TRUE(drawer->Enabled());
}

TEST_F(AnimatedScreensTest, ReopeningDuringTheCloseKeepsTheScreenShown) {
  auto* drawer = Get<Drawer>("Drawer");
  mgr->Open(ScreenState{"Drawer"});
  runtime.RunFor(1);
  mgr->Clear();
  // This step lets the close begin, so the second Open arrives in the middle of it.
  runtime.Step();
  mgr->Open(ScreenState{"Drawer"});
  // Long enough for the interrupted close to have finished, so a leftover deactivation would show
  // up here.
  runtime.RunFor(2);
  EXPECT_TRUE(drawer->IsOpen());
  EXPECT_TRUE(drawer->GetObject()->ActiveSelf());
  EXPECT_TRUE(drawer->m_animator->IsInState(0, "Open"));
}

TEST_F(AnimatedScreensTest, ATimelineScreenStaysOpenUntilItsHideTimelineEnds) {
  auto* popup = Get<Popup>("Popup");
  mgr->Open(ScreenState{"Popup"});
  runtime.Step();
  EXPECT_TRUE(popup->m_toOnTimeline->IsPlaying());
  // Outlasts the 0.25 show timeline, so the close starts from a fully shown screen.
  runtime.RunFor(0.5);
  mgr->Clear();
  runtime.Step();
  EXPECT_TRUE(popup->IsAnimatingOff());
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(mgr->IsOpen("Popup"));
  ASSERT_TRUE(runtime.RunUntil([&] { return !popup->IsOpen(); }, 2));
  EXPECT_FALSE(popup->GetObject()->ActiveSelf());

  // Opened again while hiding: the hide is cancelled and the screen stays.
  mgr->Open(ScreenState{"Popup"});
  runtime.RunFor(0.5);
  mgr->Clear();
  // About 0.2 into the 0.5 hide, which leaves roughly 0.3 to run when the screen is reopened.
  runtime.RunFor(0.2);
  mgr->Open(ScreenState{"Popup"});
  // Runs well past that remainder; the screen would be gone by now had the hide gone on.
  runtime.RunFor(1);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(popup->GetObject()->ActiveSelf());
  EXPECT_FALSE(popup->IsAnimatingOff());
}

TEST_F(AnimatedScreensTest, AConfirmationIgnoresClicksWhileItHides) {
  auto* quit = Get<QuitDialog>("QuitDialog");
  auto* yes = quit->m_confirmButton.Get();
  auto* no = quit->m_cancelButton.Get();
  yes->Press();  // closed: not listening
  mgr->Open(ScreenState{"QuitDialog"});
  runtime.Step();
  yes->Press();
  no->Press();
  // Exactly one, although the button was pressed twice: the press before opening was not counted.
  EXPECT_EQ(quit->confirms, 1);
  EXPECT_EQ(quit->cancels, 1);
  mgr->Clear();
  runtime.Step();
  EXPECT_TRUE(quit->IsAnimatingOff());
  // The screen still counts as open here, so it is the running hide that blocks the click.
  yes->Press();
  EXPECT_EQ(quit->confirms, 1);
  ASSERT_TRUE(runtime.RunUntil([&] { return !quit->IsOpen(); }, 2));
}

}  // namespace
