/*
 * Exercises the history behind screen navigation and the sets of screen ids stored in it. The
 * current state is not part of the back stack, so n pushes onto an empty history give a back count
 * of n - 1 until a limit steps in. The tests fill a stack with numbered states and compare where
 * it stands with SetEquals, which ignores order. The last test covers the states themselves, whose
 * ToString also reorders the set it prints.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "ui/nav_stack.h"
#include "ui/ui_base.h"
#include "ui/ui_errors.h"

namespace {

using namespace Tessary;

ScreenState S(int i) { return ScreenState{"Screen" + std::to_string(i)}; }

// Pushes S(0) .. S(count - 1).
void PushMany(NavStack& stack, int count) {
  for (int i = 0; i < count; ++i) stack.Push(S(i));
}

// 51 pushes leave one current state and 50 behind it, which just meets the limit. The 52nd makes
// it 51 and throws, but after the state is stored, so a caller that catches the exception must not
// push again.
TEST(NavStack, TheErrorLimitThrowsOnlyOnceTheBackStackOutgrowsIt) {
  NavStack stack;
  stack.SetLimit(50, LimitMode::Error);
  PushMany(stack, 51);  // back stack of 50
  EXPECT_EQ(stack.BackCount(), 50u);
  try {
    stack.Push(S(51));
    FAIL() << "the 52nd push must throw";
  } catch (const StackOverflowException& e) {
    EXPECT_EQ(std::string(e.what()),
              "You have exceeded the limit (`50') of the UIMgr NavStack. Please ensure that you are periodically "
              "clearing the state when you've returned to a Reset point in your UI navigation.");
  }
  EXPECT_TRUE(stack.Current()->SetEquals(S(51)));  // the push took effect
  EXPECT_EQ(stack.BackCount(), 51u);
}

TEST(NavStack, TheWarnLimitLogsAndTheOverwriteLimitDropsTheOldest) {
  NavStack warn;
  warn.SetLimit(3, LimitMode::Warn);
  Engine::LogCapture log;
  // Six pushes take the back count from 0 to 5. It exceeds 3 at 4 and at 5, hence two warnings,
  // and nothing is dropped.
  PushMany(warn, 6);
  EXPECT_EQ(log.Matching(Engine::LogLevel::Warning, "limit (`3')").size(), 2u);
  EXPECT_EQ(warn.BackCount(), 5u);

  NavStack overwrite;
  overwrite.SetLimit(50, LimitMode::Overwrite);
  // 53 pushes would leave 52 states behind S(52). Two are dropped to keep 50, so the back stack
  // runs from S(2) to S(51). Home answers S(1), the state dropped last, which Back can no longer
  // reach.
  PushMany(overwrite, 53);
  EXPECT_EQ(overwrite.BackCount(), 50u);
  EXPECT_TRUE(overwrite.Home()->SetEquals(S(1)));  // S0 was dropped first, then S1
  for (int i = 0; i < 50; ++i) overwrite.Back();
  EXPECT_TRUE(overwrite.Current()->SetEquals(S(2)));
  EXPECT_FALSE(overwrite.CanGoBack());
}

TEST(NavStack, MovesLikeABrowserHistory) {
  NavStack stack;
  stack.Push(std::nullopt);  // ignored
  EXPECT_FALSE(stack.CanGoHome());
  // The three states are S(0), S(1) and S(2), so two steps back return to the home state with S(1)
  // next on the way forward.
  PushMany(stack, 3);
  EXPECT_TRUE(stack.Home()->SetEquals(S(0)));
  stack.Back();
  stack.Back();
  EXPECT_TRUE(stack.Current()->SetEquals(S(0)));
  EXPECT_TRUE(stack.CanGoForward());
  stack.Forward();
  EXPECT_TRUE(stack.Current()->SetEquals(S(1)));
  stack.Push(S(7));  // a new push forgets the way forward
  EXPECT_FALSE(stack.CanGoForward());
  // Overwrite replaces the current state and leaves the back stack alone: S(0) and S(1) are still
  // behind it, so the count stays 2.
  stack.Overwrite(S(8));
  EXPECT_TRUE(stack.Current()->SetEquals(S(8)));
  EXPECT_EQ(stack.BackCount(), 2u);
  stack.Clear();
  EXPECT_FALSE(stack.Current() || stack.Home() || stack.CanGoBack());
  stack.Overwrite(S(9));  // overwriting an empty history sets no home
  EXPECT_FALSE(stack.CanGoHome());
}

// The class name serves as the screen id. Settings is accepted through its base UIStatic, while
// NotAScreen has no base and is refused.
class Settings : public UIStatic {};
class NotAScreen {};

TEST(ScreenState, ComparesAsASetAndPrintsSorted) {
  ScreenState state{"Settings", "Credits", "Settings"};
  EXPECT_EQ(state.Count(), 2);
  EXPECT_TRUE(state.SetEquals(ScreenState{"Credits", "Settings"}));
  EXPECT_FALSE(state.SetEquals(ScreenState{"Credits"}));
  // Checked before ToString is called, because that call sorts the set and moves "Credits" to the
  // front.
  EXPECT_EQ(*state.begin(), "Settings");
  EXPECT_EQ(state.ToString(), "[ScreenState] Credits, Settings");
  EXPECT_EQ(*state.begin(), "Credits");  // sorted in place
  EXPECT_EQ(ScreenState().ToString(), "[ScreenState] ");

  ScreenState byType(std::vector<ScreenType>{ScreenType::Of<Settings>()});
  EXPECT_TRUE(byType.Contains("Settings"));
  EXPECT_TRUE(byType.Contains(ScreenType::Of<Settings>()));
  EXPECT_TRUE(ScreenState::IsValidType(ScreenState::BASE_TYPE()));
  EXPECT_FALSE(ScreenState::IsValidType(ScreenType::Of<NotAScreen>()));
  try {
    ScreenState bad(std::vector<ScreenType>{ScreenType::Of<NotAScreen>()});
    FAIL();
  } catch (const ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Type `NotAScreen' does not inherit from `UIRoot'");
  }
}

}  // namespace
