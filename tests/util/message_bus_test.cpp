/*
 * Checks message registration and broadcast on MiniMsngr, and the PrioritizedAction list on its
 * own, through their public calls. A typical case makes a fresh bus, a MiniMsg and a local log of
 * strings, registers handlers that append to the log, broadcasts, and compares the whole log, so
 * that wrong order, missing calls and repeated calls all show up. Handlers built by Named can
 * carry a callback, which lets a case change the bus in the middle of a broadcast. Handlers refer
 * to the log without owning it, so it has to be alive whenever a broadcast runs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "util/mini_msngr.h"

using namespace Brindle;

namespace {

struct UIBase {
  virtual ~UIBase() = default;
};
struct Screen : UIBase {};

namespace Deep::Inner {
struct Panel {};
}  // namespace Deep::Inner

// Records the order in which handlers run.
struct Recorder {
  // Not owned; has to outlive every call made through this recorder.
  std::vector<std::string>* log;
  std::string name;
  // Adds the value to the name, so recorder "b" given 7 logs "b:7" and the log tells which
  // broadcast made the call.
  void OnInt(int value) { log->push_back(name + ":" + std::to_string(value)); }
  // The parameter type is what counts here: a Screen* handler must be refused by a UIBase* message
  // although Screen derives from UIBase.
  void OnScreen(Screen*) { log->push_back(name); }
};

// The identity is computed from the log's address and the name, not from the lambda, so two calls
// with the same pair give handlers with equal identities. The log is captured by reference, while
// name and extra are copied into the handler.
MsgHandler<int> Named(std::vector<std::string>& log, const std::string& name, std::function<void()> extra = {}) {
  return MsgHandler<int>(name, MsgHandler<int>::IdentityOf(&log, name), [&log, name, extra](const int&) {
    // Logged before extra runs, so the entry comes ahead of whatever extra causes, such as a
    // nested change to the bus.
    log.push_back(name);
    if (extra) extra();
  });
}

TEST(UtilTypeName, GivesBareClassNames) {
  EXPECT_EQ(TypeName<UIBase>(), "UIBase");
  // Pointer, reference, const and namespace are all dropped. The misuse texts further down depend
  // on this when they print `Screen' for a handler that takes Screen*.
  EXPECT_EQ(TypeName<UIBase*>(), "UIBase");
  EXPECT_EQ(TypeName<const Deep::Inner::Panel&>(), "Panel");
  // Searching backwards from position 0 can match only at index 0, which makes this a prefix test.
  // The rest of the name is left open because the allocator part may be spelled differently
  // between standard libraries.
  EXPECT_EQ(TypeName<std::vector<Deep::Inner::Panel>>().rfind("vector<Panel", 0), 0u);
  EXPECT_EQ(TypeName<int>(), "int");
  // std::string is an alias of a basic_string specialization, yet the short alias is the expected
  // name.
  EXPECT_EQ(TypeName<std::string>(), "string");
}

TEST(UtilMiniMsngr, HandlersRunInAscendingPriorityWhateverTheRegistrationOrder) {
  MiniMsngr bus;
  MiniMsg msg = MiniMsg::Create("Ordered").SetArgument<int>();
  std::vector<std::string> log;
  bus.Register(msg, Named(log, "five"), 5);
  bus.Register(msg, Named(log, "zero"), 0);
  // The limits of int would upset an ordering done by subtraction, since 0 - INT_MIN overflows.
  bus.Register(msg, Named(log, "min"), INT_MIN);
  bus.Register(msg, Named(log, "max"), INT_MAX);
  bus.Broadcast(msg, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"min", "zero", "five", "max"}));
}

struct ScreenBase : UIBase {
  std::vector<std::string>* log;
  explicit ScreenBase(std::vector<std::string>* l) : log(l) {}
  // Both screens get the call, but only the one whose address was broadcast logs it. One broadcast
  // to two registered screens therefore gives a single "opened".
  void HandleRootOpened(UIBase* screen) {
    if (screen == this) log->push_back("opened");
  }
};

TEST(UtilMiniMsngr, MemberHandlersOfPointerMessagesAsScreensDeclareThem) {
  MiniMsngr bus;
  static MiniMsg OnOpened = MiniMsg::Create("OnOpened").SetArgument<UIBase*>();
  std::vector<std::string> log;
  ScreenBase screen(&log), other(&log);
  // The braces build the handler from object, member function and name. The explicit <UIBase*> is
  // needed because a braced list gives the compiler no type to deduce.
  bus.Register<UIBase*>(OnOpened, {&screen, &ScreenBase::HandleRootOpened, "HandleRootOpened"}, INT32_MIN);
  bus.Register<UIBase*>(OnOpened, {&other, &ScreenBase::HandleRootOpened, "HandleRootOpened"}, INT32_MIN);
  // Function, name and priority are equal for both entries, so the count of 2 shows that the
  // object is part of a handler's identity.
  EXPECT_EQ(bus.GetListenerCount(OnOpened), 2);
  bus.Broadcast<UIBase*>(OnOpened, &screen);
  EXPECT_EQ(log, (std::vector<std::string>{"opened"}));
  // Removal goes by identity: a newly built handler for the same object and function finds the old
  // entry, and the one for the other screen stays.
  bus.Deregister<UIBase*>(OnOpened, {&screen, &ScreenBase::HandleRootOpened, "HandleRootOpened"});
  EXPECT_EQ(bus.GetListenerCount(OnOpened), 1);
}

TEST(UtilMiniMsngr, SameBoundFunctionTwiceIsOneEntryWithTheFirstPriority) {
  MiniMsngr bus;
  MiniMsg msg = MiniMsg::Create("Bound").SetArgument<int>();
  std::vector<std::string> log;
  Recorder a{&log, "a"}, b{&log, "b"};
  bus.Register(msg, MsgHandler<int>(&a, &Recorder::OnInt, "OnInt"), 10);
  bus.Register(msg, MsgHandler<int>(&b, &Recorder::OnInt, "OnInt"), 5);
  bus.Register(msg, MsgHandler<int>(&a, &Recorder::OnInt, "OnInt"), 0);  // already there: keeps priority 10
  EXPECT_EQ(bus.GetListenerCount(msg), 2);
  bus.Broadcast(msg, 7);
  // b runs at 5 and a at 10. Had the repeated registration moved a to 0, a would come first; had
  // it added an entry, "a:7" would appear twice.
  EXPECT_EQ(log, (std::vector<std::string>{"b:7", "a:7"}));

  bus.Deregister(msg, MsgHandler<int>(&a, &Recorder::OnInt, "OnInt"));
  EXPECT_EQ(bus.GetListenerCount(msg), 1);
  log.clear();
  bus.Broadcast(msg, 8);
  EXPECT_EQ(log, (std::vector<std::string>{"b:8"}));
}

TEST(UtilMiniMsngr, MessagesAreToldApartByIdentityNotName) {
  MiniMsngr bus;
  MiniMsg first = MiniMsg::Create("Same").SetArgument<int>();
  MiniMsg second = MiniMsg::Create("Same").SetArgument<int>();
  // A copy keeps the identity of its source, while each Create makes a new one even for an equal
  // name. The handler is therefore reached through the copy but not through second.
  MiniMsg copyOfFirst = first;
  std::vector<std::string> log;
  bus.Register(first, Named(log, "first"));
  bus.Broadcast(second, 1);
  EXPECT_TRUE(log.empty());
  bus.Broadcast(copyOfFirst, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST(UtilMiniMsngr, BroadcastWithNobodyRegisteredDoesNothing) {
  MiniMsngr bus;
  MiniMsg msg = MiniMsg::Create("Quiet").SetArgument<int>();
  // Accepted because this message was not set up to require a listener; the misuse test covers one
  // that was.
  EXPECT_NO_THROW(bus.Broadcast(msg, 3));
  EXPECT_EQ(bus.GetListenerCount(msg), 0);
  bus.Deregister(msg, MsgHandler<int>("x", 1, [](const int&) {}));  // no list: nothing happens
  EXPECT_EQ(bus.GetListenerCount(msg), 0);
}

// Each misuse raises its exception with its fixed text and leaves the bus as it was.
TEST(UtilMiniMsngr, MisuseRaisesFixedTextsAndChangesNothing) {
  MiniMsngr bus;
  std::vector<std::string> log;
  Recorder r{&log, "r"};
  MiniMsg noArgument = MiniMsg::Create("NoArg");
  MiniMsg uiMessage = MiniMsg::Create("OnOpened").SetArgument<UIBase*>();
  // The second constructor argument demands a handler at broadcast time and the third caps the
  // number of handlers, here at 2.
  MiniMsg limited("Limited", false, 2);
  MiniMsg required("Required", true);
  required.SetArgument<int>();
  limited.SetArgument<int>();
  MsgHandler<Screen*> screenHandler(&r, &Recorder::OnScreen, "OnScreen");

  // Returns the exception's text, or a marker if nothing was thrown, so a missing exception fails
  // as an ordinary text mismatch.
  auto textOf = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(no exception)";
  };

  EXPECT_EQ(textOf([&] { bus.Register(noArgument, screenHandler); }),
            "Handler function `OnScreen' has argument type `Screen' while Message `NoArg' does not have arguments.");
  // Removal checks the argument type as well, so a handler that could never have been registered
  // raises an exception instead of being passed over.
  EXPECT_EQ(textOf([&] { bus.Deregister(uiMessage, screenHandler); }),
            "Handler function `OnScreen' has argument type `Screen' while Message `OnOpened' requires argument type "
            "`UIBase' instead.");
  EXPECT_THROW(bus.Register(uiMessage, screenHandler), MiniMsngr::InvalidHandlerException<Screen*>);
  EXPECT_EQ(textOf([&] { bus.Broadcast(noArgument, 1); }),
            "Message `NoArg' has no ArgumentType and cannot be broadcast with an argument.");
  Screen screen;
  // A Screen* would convert to UIBase* in plain C++, but the broadcast type has to equal the
  // declared one. Callers must name the base type, as in Broadcast<UIBase*>.
  EXPECT_THROW(bus.Broadcast<Screen*>(uiMessage, &screen), MiniMsngr::InvalidBroadcastException);
  EXPECT_EQ(textOf([&] { bus.Broadcast<Screen*>(uiMessage, &screen); }),
            "Message `OnOpened' has ArgumentType `UIBase' and requires an argument be specified to broadcast.");
  // The argument type is right here, so the lack of a handler is the one thing left to object to.
  EXPECT_EQ(textOf([&] { bus.Broadcast(required, 1); }),
            "Message `Required' requires at least one handler be registered before it is broadcast.");
  EXPECT_THROW(bus.Broadcast(required, 1), MiniMsngr::NoListenerException);

  bus.Register(limited, Named(log, "one"));
  bus.Register(limited, Named(log, "two"));
  // The cap is inclusive: with a limit of 2, two handlers fit and the third is refused.
  EXPECT_EQ(textOf([&] { bus.Register(limited, Named(log, "three")); }),
            "Message `Limited' has exceeded its maximum listener count of `2'");
  // The count is taken before the handler is added, even for a handler already registered.
  EXPECT_THROW(bus.Register(limited, Named(log, "one")), MiniMsngr::ExceededListenerLimitException);

  EXPECT_EQ(bus.GetListenerCount(noArgument), 0);
  EXPECT_EQ(bus.GetListenerCount(uiMessage), 0);
  EXPECT_EQ(bus.GetListenerCount(limited), 2);
  // Shows that the refused calls left both accepted handlers in place; having the same default
  // priority, they run in registration order.
  bus.Broadcast(limited, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"one", "two"}));
}

TEST(UtilMiniMsngr, ChangesDuringABroadcastApplyAfterIt) {
  MiniMsngr bus;
  MiniMsg msg = MiniMsg::Create("Reentrant").SetArgument<int>();
  std::vector<std::string> log;
  auto later = Named(log, "later");
  auto added = Named(log, "added");
  // Starts at a value no count can have, so a callback that never ran is told apart from a count
  // of zero.
  int countSeenInside = -1;
  bus.Register(msg, Named(log, "first", [&] {
                 bus.Deregister(msg, later);
                 bus.Register(msg, added, 100);
                 // The 2 read here is "first" plus "later": a handler removed during a broadcast
                 // is skipped but still counted until the broadcast ends.
                 countSeenInside = bus.GetListenerCount(msg);
               }),
               0);
  bus.Register(msg, later, 10);

  bus.Broadcast(msg, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));  // later removed in time, added not yet called
  EXPECT_EQ(countSeenInside, 2);                         // the addition is still pending
  EXPECT_EQ(bus.GetListenerCount(msg), 2);               // first and added

  log.clear();
  bus.Broadcast(msg, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(UtilMiniMsngr, DeregisteredDuringABroadcastAndRegisteredAfterItIsCalledAgain) {
  MiniMsngr bus;
  MiniMsg msg = MiniMsg::Create("Again").SetArgument<int>();
  std::vector<std::string> log;
  auto target = Named(log, "target");
  bool removeOnce = true;
  bus.Register(msg, Named(log, "remover", [&] {
                 // std::exchange hands back the old value and stores false, so only the first
                 // broadcast removes target. Without it the second one would remove target again
                 // before its turn.
                 if (std::exchange(removeOnce, false)) bus.Deregister(msg, target);
               }));
  bus.Register(msg, target, 1);
  bus.Broadcast(msg, 0);
  // Has to bring target back completely; a removal mark left over from the first broadcast would
  // make the next one skip it.
  bus.Register(msg, target, 1);
  log.clear();
  bus.Broadcast(msg, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "target"}));
}

TEST(UtilMiniMsngr, RegisteredThenDeregisteredInOneBroadcastIsNotRegistered) {
  MiniMsngr bus;
  MiniMsg msg = MiniMsg::Create("Cancelled").SetArgument<int>();
  std::vector<std::string> log;
  auto transient = Named(log, "transient");
  bus.Register(msg, Named(log, "host", [&] {
                 bus.Register(msg, transient);
                 // The addition is still waiting at this point, so the removal has to cancel it.
                 // If only active entries were searched, transient would join the list when the
                 // broadcast ends.
                 bus.Deregister(msg, transient);
               }));
  bus.Broadcast(msg, 0);
  EXPECT_EQ(bus.GetListenerCount(msg), 1);
  log.clear();
  bus.Broadcast(msg, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"host"}));
}

TEST(UtilMiniMsngr, ReregisteredThenDeregisteredInOneBroadcastIsGone) {
  MiniMsngr bus;
  MiniMsg msg = MiniMsg::Create("Twice").SetArgument<int>();
  std::vector<std::string> log;
  auto target = Named(log, "target");
  bool once = true;
  bus.Register(msg, Named(log, "host", [&] {
                 // Acts in the first broadcast only, so the second one tests nothing but the state
                 // the first left behind.
                 if (!std::exchange(once, false)) return;
                 bus.Register(msg, target);  // already registered
                 // The later call wins: the repeated registration added nothing, and this one
                 // takes out the original entry before its turn at priority 1.
                 bus.Deregister(msg, target);
               }));
  bus.Register(msg, target, 1);
  bus.Broadcast(msg, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"host"}));
  EXPECT_EQ(bus.GetListenerCount(msg), 1);
  log.clear();
  bus.Broadcast(msg, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"host"}));
}

TEST(UtilMiniMsngr, NestedBroadcastRunsAtOnceAndPendingChangesWaitForTheOutermost) {
  MiniMsngr bus;
  MiniMsg msg = MiniMsg::Create("Nested").SetArgument<int>();
  std::vector<std::string> log;
  auto added = Named(log, "added");
  // The broadcast value serves as the depth: 0 for the outer call and 1 for the nested one, which
  // stops the recursion after one level.
  bus.Register(msg, MsgHandler<int>("outer", 1, [&](const int& depth) {
                 log.push_back("outer" + std::to_string(depth));
                 if (depth == 0) {
                   bus.Register(msg, added, 50);
                   bus.Broadcast(msg, 1);  // runs fully now; "added" is not active yet
                 }
               }),
               0);
  // Handlers built from a plain callable are given their identity by hand; 1 and 2 keep these two
  // apart.
  bus.Register(msg, MsgHandler<int>("inner", 2, [&](const int& depth) { log.push_back("second" + std::to_string(depth)); }), 10);
  bus.Broadcast(msg, 0);
  // outer0 starts the nested broadcast, which runs outer1 and second1 to the end before the outer
  // one goes on to second0. "added" is absent because the end of the nested call must not apply
  // changes while the outer one is still walking the list.
  EXPECT_EQ(log, (std::vector<std::string>{"outer0", "outer1", "second1", "second0"}));
  EXPECT_EQ(bus.GetListenerCount(msg), 3);
}

TEST(UtilMiniMsngr, HandlerExceptionEndsTheBroadcastAndTheListStaysUsable) {
  MiniMsngr bus;
  MiniMsg msg = MiniMsg::Create("Throwing").SetArgument<int>();
  std::vector<std::string> log;
  auto late = Named(log, "late");
  bus.Register(msg, MsgHandler<int>("thrower", 1, [&](const int&) {
                 // Queued before the throw, to see whether pending changes survive a broadcast
                 // that ends by exception.
                 bus.Register(msg, late, 99);
                 throw std::runtime_error("boom");
               }),
               0);
  bus.Register(msg, Named(log, "after"), 10);
  EXPECT_THROW(bus.Broadcast(msg, 0), std::runtime_error);
  // "after" at priority 10 was not reached: the exception leaves Broadcast at once and the
  // remaining handlers are dropped for that call.
  EXPECT_TRUE(log.empty());
  // The invocation ended: the pending addition was applied and new changes apply at once.
  EXPECT_EQ(bus.GetListenerCount(msg), 3);
  bus.Deregister(msg, late);
  // Were the list still marked as running, the removal would only be pending and the count would
  // stay at 3.
  EXPECT_EQ(bus.GetListenerCount(msg), 2);
}

TEST(UtilMiniMsngr, SingleUseMessagesDropTheirHandlersAfterEachBroadcast) {
  MiniMsngr bus;
  // The fourth argument makes the message single-use. DefaultMaxListeners has to be spelled out
  // because it comes before that argument.
  MiniMsg msg("Once", false, MiniMsg::DefaultMaxListeners, true);
  msg.SetArgument<int>();
  std::vector<std::string> log;
  bus.Register(msg, Named(log, "a"));
  bus.Broadcast(msg, 0);
  bus.Broadcast(msg, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  EXPECT_EQ(bus.GetListenerCount(msg), 0);
}

TEST(UtilMiniMsngr, ClearFromInsideAHandlerStopsTheRestOfTheBroadcast) {
  // Held by pointer so that a handler can destroy it later in the test.
  auto bus = std::make_unique<MiniMsngr>();
  MiniMsg msg = MiniMsg::Create("Cleared").SetArgument<int>();
  std::vector<std::string> log;
  bus->Register(msg, Named(log, "clearer", [&] { bus->Clear(); }), 0);
  bus->Register(msg, Named(log, "skipped"), 1);
  bus->Broadcast(msg, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"clearer"}));
  EXPECT_EQ(bus->GetListenerCount(msg), 0);

  // A handler may even destroy the bus it was called by.
  bus->Register(msg, Named(log, "destroyer", [&] { bus.reset(); }), 0);
  bus->Register(msg, Named(log, "afterwards"), 1);
  log.clear();
  bus->Broadcast(msg, 0);
  // Destroying the bus differs from Clear: the running broadcast goes on and "afterwards" is still
  // called. The handlers in use therefore have to live until Broadcast returns, even with the bus
  // gone.
  EXPECT_EQ(log, (std::vector<std::string>{"destroyer", "afterwards"}));
  EXPECT_EQ(bus, nullptr);
}

TEST(UtilPrioritizedAction, ClearDuringItsOwnInvocationStopsTheRestAndEmptiesTheList) {
  PrioritizedAction<int> list;
  std::vector<std::string> log;
  list.Register(Named(log, "first", [&] {
                  list.Register(Named(log, "pending"), 5);
                  // Must drop the waiting addition along with the active entries; otherwise
                  // "pending" would be added when the invocation ends and Count would be 1.
                  list.Clear();
                }),
                0);
  list.Register(Named(log, "second"), 1);
  list.Invoke(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.IsInvoking());
}

TEST(UtilPrioritizedAction, ActionsSkipPendingRemovals) {
  PrioritizedAction<int> list;
  std::vector<std::string> log;
  auto a = Named(log, "a"), b = Named(log, "b");
  list.Register(b, 2);
  list.Register(a, 1);
  // Called by hand to hold the list in its invoking state without running a handler. It has to be
  // paired with EndInvoke, which is when waiting removals are carried out.
  list.BeginInvoke();
  list.Deregister(a);
  auto actions = list.Actions();
  // An ASSERT, because the next line indexes the first element.
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0]->GetActionHash(), b.Identity());
  // Count and Actions differ on purpose during an invocation: a is still counted but no longer
  // listed.
  EXPECT_EQ(list.Count(), 2);
  list.EndInvoke();
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
