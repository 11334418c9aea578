/*
 * Tests the manager that turns navigation calls into open and closed screens. A call changes the
 * history at once, while the screens follow at the next runtime step, which compares the state
 * last shown with the current one and sends the difference. Several calls in one frame therefore
 * reach the screens as a single change. The fixture builds a manager in a scene and records its
 * messages as text; tests navigate, run one frame and compare the lines. In those lines screen
 * messages come before state messages, and the closed state before the opened one.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "ui/ui_errors.h"
#include "ui/ui_mgr.h"

namespace {

using namespace Tessary;
using Engine::Object;

class Menu : public UIStatic {};
class Settings : public UIStatic {};
class Credits : public UIStatic {};
class NotAScreen {};

// Makes a factory that builds a screen of class T under the parent it is given. It keeps the name
// as a bare pointer, so the name must outlive the factory; the string literals used here do.
template <typename T>
UIMgr::ScreenTemplate Template(const char* name) {
  return [name](Object* parent) {
    Object* o = Object::Create(name, parent);
    o->AddComponent<T>();
    return o;
  };
}

class UIMgrTest : public testing::Test {
 protected:
  void SetUp() override {
    runtime.Scenes().Register("Front", [this](Engine::Scene& scene) {
      Object* o = scene.CreateRoot("Screens");
      o->SetActive(false);  // settings are read when the manager starts
      mgr = o->AddComponent<UIMgr>();
      // Four entries, of which the third is empty and is skipped. That is why the check below
      // expects three screens.
      mgr->screenTemplates = {Template<Menu>("Menu"), Template<Settings>("Settings"), {}, Template<Credits>("Credits")};
      o->SetActive(true);
    });
    runtime.Scenes().LoadNow("Front");
    ASSERT_EQ(mgr->Screens().size(), 3u);
    // Builds a listener that writes a line such as "open Menu". It captures the fixture, whose log
    // must still exist when messages arrive.
    auto record = [this](const char* what) {
      return [this, what](UIBase* const& screen) { log.push_back(std::string(what) + " " + screen->Id()); };
    };
    auto& bus = mgr->Messenger();
    bus.Register<UIBase*>(UIMgr::OnOpened, {"open", 1, record("open")});
    bus.Register<UIBase*>(UIMgr::OnClosed, {"close", 2, record("close")});
    bus.Register<ScreenState>(UIMgr::OnStateOpened, {"stateOpened", 3, [this](const ScreenState& s) { log.push_back("stateOpened " + s.ToString()); }});
    bus.Register<ScreenState>(UIMgr::OnStateClosed, {"stateClosed", 4, [this](const ScreenState& s) { log.push_back("stateClosed " + s.ToString()); }});
  }
  // Returns null for an id no screen has, so the callers that use the result directly pass ids
  // that are present.
  UIBase* Screen(const char* id) {
    for (auto* s : mgr->Screens())
      if (s->Id() == id) return s;
    return nullptr;
  }
  // Clears the log before stepping, so the result holds what this one frame sent. It is returned
  // as a copy, which the next call does not change.
  std::vector<std::string> Frame() {
    log.clear();
    runtime.Step();
    return log;
  }

  Engine::Runtime runtime;
  UIMgr* mgr = nullptr;
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(UIMgrTest, ScreensStartHiddenUnderTheManager) {
  for (auto* screen : mgr->Screens()) {
    EXPECT_FALSE(screen->GetObject()->ActiveSelf());
    EXPECT_EQ(screen->GetObject()->Parent(), mgr->GetObject());
    EXPECT_TRUE(mgr->IsClosed(screen->Id()));
  }
  // IsOpen and IsClosed are not opposites: for an id without a screen both are false.
  EXPECT_FALSE(mgr->IsOpen("Nobody"));
  EXPECT_FALSE(mgr->IsClosed("Nobody"));
}

TEST_F(UIMgrTest, NavigationsOfOneFrameReachTheScreensAsOneChange) {
  mgr->Open(ScreenState{"Menu", "Credits"});
  EXPECT_EQ(Frame(), (Lines{"open Menu", "open Credits", "stateOpened [ScreenState] Credits, Menu"}));
  EXPECT_TRUE(mgr->IsOpen("Menu"));
  EXPECT_TRUE(Screen("Menu")->GetObject()->ActiveSelf());

  mgr->Open(ScreenState{"Settings"});
  // The frame sees a change from {Credits, Menu} to {Menu}. Menu was open and stays open, so
  // Credits is the single screen message.
  mgr->Open(ScreenState{"Menu"});
  EXPECT_EQ(Frame(), (Lines{"close Credits", "stateClosed [ScreenState] Credits, Menu", "stateOpened [ScreenState] Menu"}));
  EXPECT_FALSE(Screen("Settings")->IsInitialized());  // only in the middle state: never opened
  EXPECT_TRUE(Frame().empty());                       // nothing new: nothing sent

  mgr->Back();  // to the Settings state
  mgr->Back();  // to the first state
  EXPECT_EQ(Frame(), (Lines{"open Credits", "stateClosed [ScreenState] Menu", "stateOpened [ScreenState] Credits, Menu"}));
  // Goes to Menu and back within the frame. No screen changes, yet the state pair is sent, so
  // equal ids are not taken to mean that nothing happened.
  mgr->Forward();
  mgr->Back();  // the same ids again: the state messages are still sent
  EXPECT_EQ(Frame(), (Lines{"stateClosed [ScreenState] Credits, Menu", "stateOpened [ScreenState] Credits, Menu"}));
}

TEST_F(UIMgrTest, HomeWithClearingLeavesOnlyTheHomeState) {
  mgr->Open(ScreenState{"Menu"});
  mgr->Open(ScreenState{"Settings"});
  mgr->Open(ScreenState{"Credits"});
  runtime.Step();
  // The argument true also clears the history: Menu is then both current and home, with nothing to
  // go back to.
  mgr->Home(true);
  Frame();
  EXPECT_TRUE(mgr->Current()->SetEquals(ScreenState{"Menu"}));
  EXPECT_TRUE(mgr->Stack().Home()->SetEquals(ScreenState{"Menu"}));
  EXPECT_FALSE(mgr->Stack().CanGoBack());
  EXPECT_TRUE(mgr->IsOpen("Menu"));
  EXPECT_TRUE(mgr->IsClosed("Credits"));

  mgr->Clear();
  // After Clear there is no current state, so a state is closed and none is opened.
  EXPECT_EQ(Frame(), (Lines{"close Menu", "stateClosed [ScreenState] Menu"}));
  mgr->Home();  // no home any more: nothing
  EXPECT_TRUE(Frame().empty());
}

TEST_F(UIMgrTest, SubPanelsStartFromTheScreensOpenNow) {
  mgr->Open(ScreenState{"Menu"});
  runtime.Step();
  mgr->OpenSubPanel<Settings>();
  EXPECT_EQ(Frame(), (Lines{"open Settings", "stateClosed [ScreenState] Menu", "stateOpened [ScreenState] Menu, Settings"}));

  Engine::LogCapture capture;
  mgr->OpenSubPanel<Settings>();  // already open: a warning, no change
  mgr->OpenSubPanel("Settings");  // by id: silent
  EXPECT_EQ(capture.Matching(Engine::LogLevel::Warning, "Screen is already in that state!").size(), 1u);
  EXPECT_TRUE(Frame().empty());

  // Two openings in one frame add to the same base: only the second screen opens.
  mgr->CloseSubPanel("Settings");
  // The step makes the closing of Settings take effect. The two openings below then start from
  // {Menu}, the screens open at that moment.
  runtime.Step();
  mgr->OpenSubPanel("Settings");
  // The first call pushed {Menu, Settings} and this one pushes {Menu, Credits}, not all three. The
  // first remains in the history, which is why Back shows Settings.
  mgr->OpenSubPanel<Credits>();
  Frame();
  EXPECT_TRUE(mgr->IsOpen("Credits"));
  EXPECT_TRUE(mgr->IsClosed("Settings"));
  mgr->Back();
  Frame();
  EXPECT_TRUE(mgr->IsOpen("Settings"));
  EXPECT_TRUE(mgr->IsClosed("Credits"));

  // Replaces {Menu, Settings} with {Menu} in the current history entry.
  mgr->CloseSubPanel<Settings>(false);  // overwrite: no new history entry
  Frame();
  EXPECT_TRUE(mgr->IsClosed("Settings"));
  EXPECT_TRUE(mgr->Current()->SetEquals(ScreenState{"Menu"}));
}

TEST_F(UIMgrTest, MisuseThrowsBeforeAnythingChanges) {
  EXPECT_THROW(mgr->Open(std::nullopt), ArgumentNullException);
  try {
    // An empty optional of ScreenType selects the overload that takes a type, as the explicit
    // std::string further down selects the one that takes an id. The parameter name in the
    // exception tells them apart.
    mgr->OpenSubPanel(std::optional<ScreenType>());
    FAIL();
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "type");
  }
  try {
    mgr->CloseSubPanel(std::string());
    FAIL();
  } catch (const ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "id");
  }
  try {
    mgr->OpenSubPanel<NotAScreen>();
    FAIL();
  } catch (const ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Type `NotAScreen' does not inherit from `UIRoot'");
  }
  // A refused call leaves neither a message for the next frame nor a current state.
  EXPECT_TRUE(Frame().empty());
  EXPECT_FALSE(mgr->Current());
}

TEST_F(UIMgrTest, ADestroyedOpenScreenLeavesTheStateQuietly) {
  mgr->Open(ScreenState{"Menu", "Settings"});
  runtime.Step();
  Object::Destroy(Screen("Settings")->GetObject());
  // The id leaves the current state as soon as the object is destroyed, before any step.
  EXPECT_TRUE(mgr->Current()->SetEquals(ScreenState{"Menu"}));
  EXPECT_TRUE(Frame().empty());  // no state messages
  EXPECT_EQ(mgr->Screens().size(), 2u);
  EXPECT_FALSE(mgr->IsOpen("Settings"));
}

TEST_F(UIMgrTest, TheHistoryLimitComesFromTheManager) {
  runtime.Scenes().Register("Small", [](Engine::Scene& scene) {
    Object* o = scene.CreateRoot("Small");
    // Inactive while the limit and mode are set, because the manager reads them when it starts.
    o->SetActive(false);
    auto* small = o->AddComponent<UIMgr>();
    small->m_stackLimit = 1;
    small->m_limitMode = LimitMode::Error;
    o->SetActive(true);
  });
  auto* scene = runtime.Scenes().LoadNow("Small");
  auto* small = scene->Find("Small")->GetComponent<UIMgr>();
  small->Open(ScreenState{"A"});
  small->Open(ScreenState{"B"});
  // With a limit of 1, A and B leave one state behind the current one. C makes it two and throws,
  // but is current afterwards, as in the history on its own.
  EXPECT_THROW(small->Open(ScreenState{"C"}), StackOverflowException);
  EXPECT_TRUE(small->Current()->SetEquals(ScreenState{"C"}));
}

}  // namespace
