/*
 * Pins down what Event promises when handlers come and go, above all while it is being raised. A
 * raise works on a snapshot of the handlers, yet skips one that was unsubscribed in the meantime.
 * Subscriptions can end by id, by owner, by scope or after a single call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event.h"

namespace {

TEST(Event, CallsHandlersInSubscriptionOrderWithArguments) {
  Engine::Event<int, const std::string&> event;
  std::vector<std::string> calls;
  event.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
  event.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
  event.Raise(1, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(Event, ChangesDuringRaiseApplyAsDocumented) {
  Engine::Event<> event;
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference; the real id is filled in
  // below, before the first raise.
  Engine::SubscriptionId second = 0;
  event.Subscribe([&] {
    calls.push_back("first");
    event.Unsubscribe(second);                               // later handler: not called this time
    event.Subscribe([&] { calls.push_back("added"); });      // new handler: from the next raise on
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  // The first handler runs again, so it repeats the unsubscribe with an id already gone, which
  // must do nothing, and adds another handler that is not called yet.
  event.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));  // the one added by this raise waits
}

TEST(Event, OnceScopedAndOwnerSubscriptions) {
  Engine::Event<int> event;
  int once = 0, scoped = 0, owned = 0;
  event.Once([&](int v) { once += v; });
  // Only the address matters, as a key for removing the subscription.
  int owner = 0;
  event.Subscribe([&](int v) { owned += v; }, &owner);
  {
    auto subscription = event.Scoped([&](int v) { scoped += v; });
    event.Raise(2);
  }
  event.Raise(3);
  event.UnsubscribeOwner(&owner);
  event.Raise(5);
  // The raises carry 2, 3 and 5. The once and scoped handlers see only the 2, while the owned one
  // sees 2 + 3 before its owner is removed.
  EXPECT_EQ(once, 2);
  EXPECT_EQ(scoped, 2);
  EXPECT_EQ(owned, 5);
  EXPECT_TRUE(event.Empty());
}

TEST(Event, ScopedSubscriptionMayOutliveTheEvent) {
  // Declared outside the block so that it outlives the event it refers to.
  Engine::Subscription subscription;
  {
    Engine::Event<> event;
    subscription = event.Scoped([] {});
  }
  subscription.Reset();  // must not touch the destroyed event
  SUCCEED();
}

TEST(Event, HandlerMayDestroyTheEventOwnerWhileRaised) {
  struct Owner {
    Engine::Event<> changed;
  };
  auto owner = std::make_unique<Owner>();
  int later = 0;
  // Destroys the event in the middle of its own Raise, together with the stored handlers, so Raise
  // must not depend on the event's members from here on.
  owner->changed.Subscribe([&] { owner.reset(); });
  owner->changed.Subscribe([&] { ++later; });
  owner->changed.Raise();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(later, 1);  // the snapshot taken at the start of the raise still runs
}

}  // namespace
