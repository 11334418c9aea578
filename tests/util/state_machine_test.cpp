/*
 * Tests the state machine, the state events attached to animator states, and the game events sent
 * to listeners by priority. Each fixture collects short texts in a list that is compared whole,
 * which fixes both the order and the number of calls. The state machine cases mix the states' own
 * calls with the machine's events, the state event cases drive a fake animator by hand through
 * Enter, Tick and Leave, and the game event cases attach listener components and dispatch. Cases
 * with components need a live runtime, and some need a Step before starting or destroying has
 * taken effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"
#include "util/fsm.h"
#include "util/game_event.h"
#include "util/game_event_listener.h"
#include "util/state_event.h"
#include "util/state_event_listener.h"

using namespace Brindle;

namespace {

using Strings = std::vector<std::string>;

// ---- FSM ----

enum class Phase { Idle = 0, Walk = 1, Run = 2 };
// Supplies the name in the machine's error for a missing state, such as 'Run'.
std::string to_string(Phase p) { return p == Phase::Idle ? "Idle" : p == Phase::Walk ? "Walk" : "Run"; }
// Has no to_string, so the same error falls back to the number: B is shown as '4'.
enum class Plain { A = 3, B = 4 };

struct LoggingState : BaseState<Phase> {
  Strings* log;
  std::string name;
  // What Update returns: the state to move to, or empty to stay.
  std::optional<Phase> next;
  LoggingState(Strings* l, std::string n, std::optional<Phase> nx = {}) : log(l), name(std::move(n)), next(nx) {}
  void Enter() override { log->push_back("Enter " + name); }
  std::optional<Phase> Update() override {
    log->push_back("Update " + name);
    return next;
  }
  void Exit() override { log->push_back("Exit " + name); }
};

struct UtilFsm : ::testing::Test {
  // Declared before fsm and so destroyed after it, because the states inside fsm keep a pointer to
  // it.
  Strings log;
  FSM<Phase, LoggingState> fsm;
  void SetUp() override {
    // Run is never added, which leaves it free to serve as the missing state.
    fsm.Add(Phase::Idle, std::make_unique<LoggingState>(&log, "Idle"));
    fsm.Add(Phase::Walk, std::make_unique<LoggingState>(&log, "Walk", Phase::Idle));
    fsm.OnStateEnter.Subscribe([this](LoggingState* s) { log.push_back("OnStateEnter " + s->name); });
    fsm.OnStateExit.Subscribe([this](LoggingState* s) { log.push_back("OnStateExit " + s->name); });
  }
};

TEST_F(UtilFsm, GotoFromNothingOnlyEnters) {
  EXPECT_EQ(fsm.ActiveState(), nullptr);
  fsm.Goto(Phase::Idle);
  EXPECT_EQ(log, (Strings{"Enter Idle", "OnStateEnter Idle"}));
  EXPECT_EQ(fsm.ActiveStateId(), Phase::Idle);
  EXPECT_EQ(fsm.ActiveState()->name, "Idle");
}

TEST_F(UtilFsm, GotoTheActiveStateExitsAndReentersIt) {
  fsm.Goto(Phase::Idle);
  log.clear();
  fsm.Goto(Phase::Idle);
  // Going to the active state is not skipped; it gets a full exit and entry. On each side the
  // state's own method runs before the machine's event, so subscribers see the state after it has
  // finished that step.
  EXPECT_EQ(log, (Strings{"Exit Idle", "OnStateExit Idle", "Enter Idle", "OnStateEnter Idle"}));
}

TEST_F(UtilFsm, UpdateMovesToTheStateItNamesWithinTheSameCall) {
  fsm.Update();  // nothing active: nothing happens
  EXPECT_TRUE(log.empty());
  fsm.Goto(Phase::Walk);
  log.clear();
  fsm.Update();
  // The move is complete when Update returns, but the new state is only entered: there is no
  // "Update Idle" until the next call.
  EXPECT_EQ(log, (Strings{"Update Walk", "Exit Walk", "OnStateExit Walk", "Enter Idle", "OnStateEnter Idle"}));
  EXPECT_EQ(fsm.ActiveStateId(), Phase::Idle);
  log.clear();
  fsm.Update();  // Idle names no next state
  EXPECT_EQ(log, (Strings{"Update Idle"}));

  fsm.Goto();  // no id: exits and leaves nothing active
  EXPECT_EQ(fsm.ActiveStateId(), std::nullopt);
  EXPECT_EQ(fsm.ActiveState(), nullptr);
  // Leaving the active state does not remove any state; both can be entered again.
  EXPECT_EQ(fsm.States().size(), 2u);
}

TEST_F(UtilFsm, UnknownOrRepeatedIdsAreRefusedBeforeAnythingChanges) {
  fsm.Goto(Phase::Idle);
  log.clear();
  // Written out instead of using EXPECT_THROW because the text is checked too; FAIL covers the
  // case where nothing is thrown.
  try {
    fsm.Goto(Phase::Run);
    FAIL() << "Goto to a missing state succeeded";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "State with id 'Run' does not exist!");
  }
  // The target has to be looked up before the active state is left. Otherwise Idle would be exited
  // with nothing to follow it.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(fsm.ActiveStateId(), Phase::Idle);
  EXPECT_THROW(fsm.Add(Phase::Idle, std::make_unique<LoggingState>(&log, "Again")), std::invalid_argument);
  EXPECT_EQ(fsm.ActiveState()->name, "Idle");

  // Leaves Update to the default in BaseState; Enter and Exit are all this state has to supply.
  struct Empty : BaseState<Plain> {
    void Enter() override {}
    void Exit() override {}
  };
  FSM<Plain> plain;
  plain.Add(Plain::A, std::make_unique<Empty>());
  try {
    plain.Goto(Plain::B);
    FAIL() << "Goto to a missing state succeeded";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "State with id '4' does not exist!");
  }
}

// ---- State events ----

// Stands in for the animator: owns state behaviours and calls them as a running state would.
class FakeAnimator : public Engine::Component, public Engine::IStateBehaviourHost {
 public:
  // Owns the behaviours. Each is allocated separately, so pointers handed out stay valid when the
  // vector grows.
  std::vector<std::unique_ptr<Engine::StateBehaviour>> behaviours;
  // Gives non-owning pointers in the order of adding, which decides the match when two events
  // share an id.
  std::vector<Engine::StateBehaviour*> StateBehaviours() const override {
    std::vector<Engine::StateBehaviour*> out;
    for (auto& b : behaviours) out.push_back(b.get());
    return out;
  }
  StateEvent* AddEvent(const std::string& id) {
    behaviours.push_back(std::make_unique<StateEvent>(id));
    // The cast needs no check because the element was created as a StateEvent on the line above.
    return static_cast<StateEvent*>(behaviours.back().get());
  }
  void Enter() {
    for (auto& b : behaviours) b->OnStateEnter(*this, 0);
  }
  // A time of 1.0 stands for one full play of the state, and larger values mean it has gone on
  // looping.
  void Tick(float normalizedTime) {
    for (auto& b : behaviours) b->OnStateUpdate(*this, normalizedTime);
  }
  void Leave(float normalizedTime) {
    for (auto& b : behaviours) b->OnStateExit(*this, normalizedTime);
  }
};

// Has no default case, so a compiler can warn about an enumerator that is not handled; the last
// return covers values outside the enum.
const char* NameOf(StateEvent::EventType t) {
  switch (t) {
    case StateEvent::EventType::Enter: return "Enter";
    case StateEvent::EventType::Update: return "Update";
    case StateEvent::EventType::Exit: return "Exit";
    case StateEvent::EventType::End: return "End";
  }
  return "?";
}

struct UtilStateEvent : ::testing::Test {
  Engine::Runtime runtime;
  Strings reports;
  FakeAnimator* animator = Engine::Object::Create("Token")->AddComponent<FakeAnimator>();
  void Listen(StateEvent* e) {
    e->OnEvent.Subscribe([this](StateEvent::EventType t) { reports.push_back(NameOf(t)); });
  }
};

TEST_F(UtilStateEvent, ALoopingStateReportsEndOncePerEntry) {
  StateEvent* complete = animator->AddEvent("Complete");
  Listen(complete);
  for (int entry = 0; entry < 2; ++entry) {
    reports.clear();
    animator->Enter();
    // End follows the Update of the first tick that reaches 1.0, and the ticks at 1.5 and 2.0 add
    // only an Update each. The second pass of the outer loop shows that entering again makes End
    // due once more.
    for (float t : {0.5f, 1.0f, 1.5f, 2.0f}) animator->Tick(t);
    animator->Leave(2.3f);
    EXPECT_EQ(reports, (Strings{"Enter", "Update", "Update", "End", "Update", "Update", "Exit"})) << entry;
  }
}

TEST_F(UtilStateEvent, LeavingBeforeOnePlayReportsExitWithoutEnd) {
  StateEvent* complete = animator->AddEvent("Complete");
  Listen(complete);
  animator->Enter();
  animator->Tick(0.4f);
  animator->Leave(0.6f);
  EXPECT_EQ(reports, (Strings{"Enter", "Update", "Exit"}));

  reports.clear();
  animator->Enter();
  animator->Leave(1.0f);  // reached the end between two updates
  // No tick saw the end, so leaving at 1.0 reports it, and does so before Exit. Subscribers can
  // therefore count on End coming first whenever both are reported.
  EXPECT_EQ(reports, (Strings{"Enter", "End", "Exit"}));
}

TEST_F(UtilStateEvent, WithoutListenersUpdatesChangeNothing) {
  StateEvent* complete = animator->AddEvent("Complete");
  animator->Enter();
  animator->Tick(1.5f);
  EXPECT_FALSE(complete->Finished());  // nobody listened, so no End was reported
  Listen(complete);
  // The end was passed at 1.5 with nobody subscribed, so it is still unreported and this tick
  // delivers it, late, to the new subscriber.
  animator->Tick(1.6f);
  EXPECT_EQ(reports, (Strings{"Update", "End"}));
  EXPECT_TRUE(complete->Finished());
  animator->Enter();
  EXPECT_FALSE(complete->Finished());
}

TEST_F(UtilStateEvent, FindMatchesTheEventIdExactlyAndFilesCanAttachStateEvents) {
  // A behaviour of another type stands first, so Find has to skip it instead of assuming that all
  // are state events.
  animator->behaviours.push_back(std::make_unique<Engine::StateBehaviour>());
  StateEvent* first = animator->AddEvent("Complete");
  // Repeats the id, to show that the earliest match is returned.
  animator->AddEvent("Complete");
  StateEvent* off = animator->AddEvent("Off");
  EXPECT_EQ(StateEvent::Find(*animator, "Complete"), first);
  EXPECT_EQ(StateEvent::Find(animator, "Off"), off);
  EXPECT_EQ(StateEvent::Find(*animator, "complete"), nullptr);
  // A null component is accepted and finds nothing.
  EXPECT_EQ(StateEvent::Find(static_cast<Engine::Component*>(nullptr), "Off"), nullptr);

  auto made = Engine::StateBehaviourTypes::Create({{"type", "StateEvent"}, {"eventId", "Complete"}});
  auto* event = dynamic_cast<StateEvent*>(made.get());
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->eventId, "Complete");
  // A missing eventId is not an error; the behaviour is still made.
  auto unnamed = Engine::StateBehaviourTypes::Create({{"type", "StateEvent"}});
  ASSERT_NE(dynamic_cast<StateEvent*>(unnamed.get()), nullptr);
  EXPECT_EQ(static_cast<StateEvent*>(unnamed.get())->eventId, "");
}

TEST_F(UtilStateEvent, ListenerReportsItsKindWhileEnabled) {
  animator->AddEvent("Other");
  StateEvent* complete = animator->AddEvent("Complete");
  auto* onEnd = animator->GetObject()->AddComponent<StateEventListener>("Complete", StateEvent::EventType::End);
  // An id without a match is accepted too; the listener simply has no event.
  auto* missing = animator->GetObject()->AddComponent<StateEventListener>("Nope", StateEvent::EventType::End);
  int ends = 0;
  onEnd->onEvent.Subscribe([&] { ++ends; });
  EXPECT_EQ(onEnd->GetStateEvent(), complete);
  EXPECT_EQ(missing->GetStateEvent(), nullptr);

  animator->Enter();
  animator->Tick(0.5f);
  animator->Tick(1.2f);
  animator->Leave(1.4f);
  // Of the four calls above, only the tick at 1.2 brings an End; the other kinds reach the
  // listener but are not passed on.
  EXPECT_EQ(ends, 1);

  onEnd->SetEnabled(false);
  EXPECT_EQ(onEnd->GetStateEvent(), nullptr);
  // Disabling has to unsubscribe, not just keep silent: the listener was the event's only
  // subscriber, so the event is now empty.
  EXPECT_TRUE(complete->OnEvent.Empty());
  animator->Enter();
  animator->Tick(1.0f);
  EXPECT_EQ(ends, 1);

  // Looks the event up and subscribes again, so the subscription made on onEvent earlier keeps
  // working.
  onEnd->SetEnabled(true);
  animator->Enter();
  animator->Tick(1.0f);
  EXPECT_EQ(ends, 2);

  // The animator may go first; the listener then has nothing left to detach from.
  Engine::Object::Destroy(animator);
  runtime.Step();
  // Only the animator component was destroyed, so the listener on the same object lives on and
  // must have dropped its pointer to the event that went with it.
  EXPECT_EQ(onEnd->GetStateEvent(), nullptr);
  onEnd->SetEnabled(false);
}

TEST_F(UtilStateEvent, ListenerAddedBeforeItsAnimatorFindsItAtStart) {
  auto* object = Engine::Object::Create("Pointer");
  // There is no animator on the object yet, so the first lookup finds nothing. The listener has to
  // try again when it starts, which happens in the Step below.
  auto* listener = object->AddComponent<StateEventListener>("Off", StateEvent::EventType::Enter);
  auto* late = object->AddComponent<FakeAnimator>();
  StateEvent* off = late->AddEvent("Off");
  EXPECT_EQ(listener->GetStateEvent(), nullptr);
  runtime.Step();
  EXPECT_EQ(listener->GetStateEvent(), off);
  int entries = 0;
  listener->onEvent.Subscribe([&] { ++entries; });
  late->Enter();
  EXPECT_EQ(entries, 1);
}

// ---- Game events ----

struct UtilGameEvent : ::testing::Test {
  Engine::Runtime runtime;
  // Destroyed before the runtime, since members go in reverse order, so listeners may still exist
  // when the event goes. The last test covers that order by itself.
  GameEvent event;
  Strings calls;
  Engine::Object* holder = Engine::Object::Create("Listeners");
  // Puts each listener on an object of its own, so a test can disable, deactivate or destroy one
  // without touching the rest.
  GameEventListener* Listener(const std::string& name, int32_t priority, bool permanent = false,
                              Engine::Object* parent = nullptr) {
    auto* listener =
        Engine::Object::Create(name, parent ? parent : holder)->AddComponent<GameEventListener>(&event, priority, permanent);
    listener->onEvent.Subscribe([this, name](Engine::Object* source) {
      // Adds the source only when there is one: "zero@Listeners" for holder, plain "zero" for
      // null.
      calls.push_back(name + (source ? "@" + source->Name() : ""));
    });
    return listener;
  }
};

TEST_F(UtilGameEvent, DispatchCallsLowestPriorityFirst) {
  Listener("five", 5);
  Listener("minusOne", -1);
  Listener("zero", 0);
  event.Dispatch(holder);
  EXPECT_EQ(calls, (Strings{"minusOne@Listeners", "zero@Listeners", "five@Listeners"}));
}

TEST_F(UtilGameEvent, OrdinaryListenersHearWhileEnabledPermanentOnesUntilDestroyed) {
  GameEventListener* ordinary = Listener("ordinary", 0);
  GameEventListener* permanent = Listener("permanent", 1, true);
  // Two ways of going silent are tried: this one disables the component, the next line deactivates
  // the whole object. The permanent listener must still hear the event.
  ordinary->SetEnabled(false);
  permanent->GetObject()->SetActive(false);
  event.Dispatch(nullptr);
  EXPECT_EQ(calls, (Strings{"permanent"}));

  ordinary->SetEnabled(true);
  // Destroying is what ends a permanent listener, and it counts at once: the dispatch below does
  // not reach it although no Step has run.
  Engine::Object::Destroy(permanent->GetObject());
  calls.clear();
  event.Dispatch(nullptr);
  EXPECT_EQ(calls, (Strings{"ordinary"}));

  // A permanent listener whose object starts inactive is registered once it is first created there.
  auto* hidden = Engine::Object::Create("Hidden", holder);
  hidden->SetActive(false);
  Listener("late", 2, true, hidden);
  // This short activation is what registers the listener. Deactivating the object again must not
  // undo it, so "late" is heard while inactive.
  hidden->SetActive(true);
  hidden->SetActive(false);
  calls.clear();
  event.Dispatch(nullptr);
  EXPECT_EQ(calls, (Strings{"ordinary", "late"}));
}

TEST_F(UtilGameEvent, ChangesDuringADispatchAffectTheRestOfIt) {
  // Captured by reference and set further down, so the callback sees the real listener by the time
  // of the dispatch.
  GameEventListener* later = nullptr;
  GameEventListener* first = Listener("first", -1);
  first->onEvent.Subscribe([&](Engine::Object*) {
    later->SetEnabled(false);  // removed before its turn
    Listener("added", 10);     // added after the current one: called in this dispatch
  });
  later = Listener("later", 5);
  event.Dispatch(nullptr);
  EXPECT_EQ(calls, (Strings{"first", "added"}));
}

TEST(UtilGameEventAsset, AListenerOutlivingItsEventIsDetached) {
  Engine::Runtime runtime;
  auto event = std::make_unique<GameEvent>();
  auto* listener = Engine::Object::Create("L")->AddComponent<GameEventListener>(event.get(), 0);
  EXPECT_EQ(event->ListenerCount(), 1);
  // The event goes first and has to clear the listener's pointer; otherwise switching the listener
  // off and on below would use a destroyed event.
  event.reset();
  EXPECT_EQ(listener->GetGameEvent(), nullptr);
  listener->SetEnabled(false);
  listener->SetEnabled(true);
}

}  // namespace
