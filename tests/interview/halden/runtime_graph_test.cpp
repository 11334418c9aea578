// The interview graph records, the runtime graph built from them, and the engine's controller.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/object.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "interview/halden/database.h"
#include "interview/halden/game_manager.h"
#include "interview/halden/interview_controller.h"
#include "interview/halden/runtime_graph.h"
#include "interview/halden/session.h"
#include "interview/halden/string_lookup.h"
#include "interview/graph_fixture.h"

using namespace Halden;
using namespace HaldenTest;

namespace {

// Sorts a local copy of the connections by Order, so the tests can index the texts by position and
// need not rely on the order GetConnections returns them in.
std::vector<std::string> Contents(const RuntimeGraph& graph, const RuntimeNode* node) {
  std::vector<RuntimeNode*> next = graph.GetConnections(node);
  std::sort(next.begin(), next.end(), [](auto* a, auto* b) { return a->Order < b->Order; });
  std::vector<std::string> out;
  for (auto* n : next) out.push_back(n->Action->Content);
  return out;
}

// Matches by pointer, not by Id. When several runtime nodes share one action this returns the
// first of them in Nodes() order, and nullptr when the action has no node.
RuntimeNode* NodeOf(const RuntimeGraph& graph, const Data::InterviewNode* action) {
  for (auto* n : graph.Nodes())
    if (n->Action == action) return n;
  return nullptr;
}

}  // namespace

TEST(InterviewGraphData, DatabaseLookupIsByTypeAndFirstMatch) {
  Data::Database db;
  auto stance = std::make_unique<Data::Stance>();
  stance->Id = 7;
  auto first = std::make_unique<Data::InterviewContext>();
  // Both contexts get id 1 on purpose: the lookup has to settle on the one stored first.
  first->Id = 1;
  auto second = std::make_unique<Data::InterviewContext>();
  second->Id = 1;
  // The raw pointer is taken before the move below empties the unique_ptr; the object itself stays
  // where it is, so the address still identifies it inside the database.
  auto* firstRaw = first.get();
  db.Objects.push_back(std::move(stance));
  db.Objects.push_back(std::move(first));
  db.Objects.push_back(std::move(second));
  EXPECT_EQ(db.Get<Data::InterviewContext>(1), firstRaw);
  EXPECT_EQ(db.Get<Data::InterviewContext>(7), nullptr);  // only a stance has id 7
  EXPECT_EQ(db.Get<Data::InterviewContext>().size(), 2u);
  // Asking for the base type counts every stored object, here one stance and two contexts.
  EXPECT_EQ(db.Get<Data::DatabaseObject>().size(), 3u);
}

TEST(InterviewGraphData, TagQueriesAreExactAndHandleEmptyLists) {
  GraphBuilder b(1);
  auto* none = b.Action(1);
  auto* tagged = b.Action(2, {"Question", "Detour"});
  EXPECT_FALSE(none->HasTag("Question"));
  // An empty list is the edge case: "has all of nothing" is true, while "has any of nothing" is
  // false.
  EXPECT_TRUE(none->HasAllTags({}));
  EXPECT_FALSE(none->HasAnyTag({}));
  EXPECT_TRUE(tagged->HasAllTags({"Detour", "Question"}));
  EXPECT_TRUE(tagged->HasAnyTag({"x", "Detour"}));
  // Tags match as whole strings, so a different case or a trailing space is enough to miss.
  for (const char* nearMiss : {"question", "Question ", "detour"}) EXPECT_FALSE(tagged->HasTag(nearMiss)) << nearMiss;
  EXPECT_EQ(b.Get()->GetNodesWithTag("Question"), std::vector<Data::InterviewNode*>{tagged});
}

TEST(InterviewGraphData, PortsYieldOnlyTheRightNodeKinds) {
  GraphBuilder b(1);
  auto* a1 = b.Action(1);
  auto* a2 = b.Action(2);
  auto* r = b.Response(3);
  b.Link(1, {2});        // an action leading to an action has no reply
  b.Link(3, {1, 3, 2});  // a reply connected to itself yields an empty entry there
  EXPECT_EQ(a1->GetResponse(), nullptr);
  // The link back to reply 3 keeps its slot as nullptr instead of being dropped. Positions
  // therefore still match the link order {1, 3, 2}, and code that walks GetActions has to check
  // entries for null.
  EXPECT_EQ(r->GetActions(), (std::vector<Data::ActionNode*>{a1, nullptr, a2}));
  EXPECT_TRUE(r->HasActions());
}

// Action 1 leads through reply 2 to two questions. Question 3 ends in reply 4, tagged both Detour
// and Coherent Argument; question 5 ends in reply 6, tagged Coherent Argument alone. The first
// branch end should gain three lines and the second two.
TEST(RuntimeGraphBuild, BranchEndsGetGoodbyeAndNewQuestionLinesInOrder) {
  DynamicInterviews dyn;
  GraphBuilder b(5);
  b.Action(1, {"Greetings"});
  b.Response(2);
  b.Action(3, {"Question"});
  b.Response<Data::ResponseNode>(4, {"Detour", "Coherent Argument"});
  b.Action(5, {"Question"});
  b.Response(6, {"Coherent Argument"});
  b.Link(1, {2});
  b.Link(2, {3, 5});
  b.Link(3, {4});
  b.Link(5, {6});
  Engine::Random random(42);
  auto graph = BuildRuntimeGraph(*b.Get(), dyn.settings, random);

  ASSERT_NE(graph->Root, nullptr);
  EXPECT_EQ(graph->Root->Action, b.Get()->Root);
  // Both: terse, cordial, then a single new-question line.
  auto afterBoth = Contents(*graph, NodeOf(*graph, b.Get()->GetNodeById(3)));
  ASSERT_EQ(afterBoth.size(), 3u);
  EXPECT_EQ(afterBoth[0], "Terse1");
  // Two cordial texts exist and the random source picks between them, so the test accepts either
  // one.
  EXPECT_TRUE(afterBoth[1] == "Cordial1" || afterBoth[1] == "Cordial2");
  EXPECT_EQ(afterBoth[2], "NewQ1");
  auto afterCoherent = Contents(*graph, NodeOf(*graph, b.Get()->GetNodeById(5)));
  ASSERT_EQ(afterCoherent.size(), 2u);
  EXPECT_EQ(afterCoherent[1], "NewQ1");

  // Every new-question line is its own node leading to all question entries.
  std::vector<RuntimeNode*> newQuestions;
  // The lines are found by tag because both have the same text, NewQ1; the pointer comparison
  // below is what shows they are separate nodes.
  for (auto* n : graph->Nodes())
    if (n->Action->HasTag("New Question")) newQuestions.push_back(n);
  ASSERT_EQ(newQuestions.size(), 2u);
  EXPECT_NE(newQuestions[0], newQuestions[1]);
  for (auto* n : newQuestions) {
    // The reply must exist before its connections mean anything, so this assertion stops the test
    // early.
    ASSERT_NE(n->Response, nullptr);
    auto entries = graph->GetConnections(n);
    // The two entries are questions 3 and 5, so a player who finishes one branch can be led to
    // either.
    ASSERT_EQ(entries.size(), 2u);
    for (auto* e : entries) EXPECT_TRUE(e->Action->HasTag("Question"));
  }
  // Orders are the registration indices; dynamic lines come after the graph's own.
  auto nodes = graph->Nodes();
  // Order equal to the index is also what lets Contents sort connections into registration order.
  for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->Order, static_cast<int>(i));
  // Actions 1, 3 and 5 take indices 0 to 2. Replies get no runtime node of their own; they hang on
  // the node of the action they answer.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(nodes[i]->Interview, b.Get());
  // Goodbye lines have no reply.
  for (auto* n : nodes) {
    if (n->Action->HasTag("Goodbye")) {
      EXPECT_EQ(n->Response, nullptr);
    }
  }
}

TEST(RuntimeGraphBuild, ShuffleIsSeededAndTokenLinesComeFirst) {
  DynamicInterviews dyn;
  GraphBuilder b(5);
  // Eight actions without links, so the resulting order comes from the shuffle and the token rule
  // and not from the graph's shape.
  for (int id = 1; id <= 8; ++id) b.Action(id);
  Data::Token token;
  // Action 6 sits in the middle of the ids, so finding it in front cannot be a leftover of the
  // insertion order. The token is a local of the test and outlives every graph built below.
  static_cast<Data::ActionNode*>(b.Get()->GetNodeById(6))->RequireToken = &token;

  // Each call makes a fresh generator from the seed, so two calls with one seed start from the
  // same state and have to give the same ids.
  auto orderFor = [&](uint64_t seed) {
    Engine::Random random(seed);
    auto graph = BuildRuntimeGraph(*b.Get(), dyn.settings, random);
    std::vector<int> ids;
    for (auto* n : graph->Nodes()) ids.push_back(n->Action->Id);
    EXPECT_TRUE(graph->Nodes().front()->IsLocked);
    return ids;
  };
  auto first = orderFor(1);
  EXPECT_EQ(first, orderFor(1));
  EXPECT_EQ(first.front(), 6);
  bool anyDifferent = false;
  // Another seed may happen to give the same order as seed 1, so up to eight seeds (2 to 9) are
  // tried and the loop stops at the first that differs.
  for (uint64_t seed = 2; seed < 10 && !anyDifferent; ++seed) anyDifferent = orderFor(seed) != first;
  EXPECT_TRUE(anyDifferent);
}

TEST(RuntimeGraphBuild, MissingDynamicInterviewsLeaveTheirLinesOut) {
  // With default settings there are no goodbye or new-question lines to draw from. The single node
  // left is action 1, and the branch end after reply 2 stays without connections.
  Data::Settings empty;
  GraphBuilder b(5);
  b.Action(1, {"Question"});
  b.Response(2, {"Detour"});
  b.Link(1, {2});
  Engine::Random random(3);
  auto graph = BuildRuntimeGraph(*b.Get(), empty, random);
  EXPECT_EQ(graph->Nodes().size(), 1u);
  EXPECT_TRUE(graph->GetConnections(graph->Root).empty());
}

TEST(RuntimeGraphBuild, MoveToAndResetTrackVisitsAndHistory) {
  DynamicInterviews dyn;
  GraphBuilder b(5);
  b.Action(1);
  b.Response(2);
  b.Action(3);
  b.Link(1, {2});
  b.Link(2, {3});
  Engine::Random random(3);
  auto graph = BuildRuntimeGraph(*b.Get(), dyn.settings, random);
  RuntimeNode* second = NodeOf(*graph, b.Get()->GetNodeById(3));
  // Reset makes the root current, marks it visited and starts the history with it, so MoveTo has a
  // starting point to append to.
  graph->Reset();
  EXPECT_TRUE(graph->Root->IsVisited);
  graph->MoveTo(second);
  EXPECT_TRUE(second->IsVisited);
  EXPECT_EQ(graph->History(), (std::vector<RuntimeNode*>{graph->Root, second}));
  graph->Reset();
  EXPECT_EQ(graph->Current(), graph->Root);
  EXPECT_EQ(graph->History().size(), 1u);
  EXPECT_TRUE(second->IsVisited);  // visits last for the whole visit
}

// ---- The engine's controller on its own (no game rules) ----


namespace {

// A screen without graphics for driving the controller. Lines given to AddAction wait in queued
// until PlayTimeline turns them into the visible menu, and Click then runs a line's callback as a
// player's choice would.
class MenuScreen : public IInterviewScreen {
 public:
  struct Line {
    std::string content;
    bool available;
    std::function<void()> click;
  };
  void Open() override {}
  void SetResponse(const std::string& content) override { response = content; }
  void AddAction(const std::string& content, bool isAvailable, std::function<void()> onClick) override {
    queued.push_back({content, isAvailable, std::move(onClick)});
  }
  void AddAward(const std::string&, const Data::Token*, std::function<void()>) override {}
  void SetBanner(const std::string& name, const std::string&, const std::string&) override { banner = name; }
  // Swaps in the whole new menu and leaves queued empty, so lines of the previous menu can no
  // longer be clicked. The kind of timeline makes no difference here.
  void PlayTimeline(TimelineType) override { shown = std::exchange(queued, {}); }
  Engine::Event<>& OnCharTalk() override { return talk; }
  void Click(const std::string& content) {
    // The callback is copied before it runs, because it may reach PlayTimeline, which replaces
    // shown and destroys the line that holds the original. Returning at once also keeps the loop
    // from touching the replaced vector.
    for (auto& line : shown)
      if (line.content == content) return std::function<void()>(line.click)();
    ADD_FAILURE() << "no line " << content;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    // An unavailable line gets a trailing star, so "Ask" would be listed as "Ask*". Sorting makes
    // the result independent of the order the lines were added in.
    for (const auto& l : shown) out.push_back(l.content + (l.available ? "" : "*"));
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string response, banner;
  std::vector<Line> queued, shown;
  Engine::Event<> talk;
};

}  // namespace

TEST(EngineInterviewController, OffersUnvisitedLinesHidesLockedOnesAndRecordsTheTranscript) {
  Engine::Runtime runtime;
  DynamicInterviews dyn;
  GraphBuilder b(5, 1);
  b.Action(1, {}, "Hi");
  b.Response(2);
  b.Action(3, {"Question"}, "Ask");
  b.Response(4, {"Coherent Argument"});
  b.Action(6, {}, "Locked");
  b.Link(1, {2});
  b.Link(2, {3, 6});
  b.Link(3, {4});
  Data::Token token;
  // Nothing in this test gives the session the token, so action 6 stays locked throughout.
  static_cast<Data::ActionNode*>(b.Get()->GetNodeById(6))->RequireToken = &token;
  Data::Database db;
  auto context = std::make_unique<Data::InterviewContext>();
  context->Id = 3;
  context->Interview = b.Get();
  auto* contextRaw = context.get();
  db.Objects.push_back(std::move(context));

  auto* manager = Engine::Object::Create("Manager")->AddComponent<Halden::GameManager>();
  manager->database = &db;
  manager->settings = &dyn.settings;
  auto session = manager->GenerateNewGame();
  session->InterviewContext = contextRaw;
  MenuScreen screen;
  auto* controller = Engine::Object::Create("Interview")->AddComponent<InterviewController>();
  controller->interviewUI = &screen;
  controller->StartRoutine(controller->Initialize(session));
  // The routine started above needs frames to progress; after two of them the first menu is up.
  runtime.RunFrames(2);

  EXPECT_FALSE(session->ShowInterviewTutorial);
  EXPECT_EQ(screen.Shown(), std::vector<std::string>{"Hi"});
  screen.Click("Hi");
  EXPECT_EQ(screen.response, "R2");
  EXPECT_EQ(screen.Shown(), std::vector<std::string>{"Ask"});  // the locked line is never offered
  screen.Click("Ask");
  EXPECT_EQ(controller->QuestionsAsked(), 1);
  // One branch allowed and taken: the new-question line is left out, the cordial goodbye stays.
  ASSERT_EQ(screen.shown.size(), 1u);
  // Tests for the prefix, since either cordial line may have been drawn; the actual text is then
  // used for the click.
  EXPECT_TRUE(screen.shown[0].content.rfind("Cordial", 0) == 0);
  std::string goodbye = screen.shown[0].content;
  screen.Click(goodbye);
  const auto& nodes = session->Interviews.at(0).Nodes;
  // The five entries are Hi, its reply 2, Ask, its reply 4 and the goodbye.
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(nodes.back().InterviewId, 100);  // ends with the goodbye line, which has no reply
}

TEST(StringLookupTest, MissingOrEmptyEntriesShowTheirKeyAndFormatsFillPlaceholders) {
  StringLookup strings;
  strings.Add({"Hello", "Hello {0}, meet {1}{2}"});
  strings.Add({"Empty", ""});
  strings.Add({"Hello", "second"});
  EXPECT_EQ(strings.Get("Hello"), "Hello {0}, meet {1}{2}");  // the first entry wins
  // An empty text counts as missing for Get, which shows the key in angle brackets, yet Contains
  // still reports the entry.
  EXPECT_EQ(strings.Get("Empty"), "<Empty>");
  EXPECT_EQ(strings.Get("Nope"), "<Nope>");
  EXPECT_TRUE(strings.Contains("Empty"));
  EXPECT_EQ(strings.GetFormat("Hello", {"Ann", "Bo"}), "Hello Ann, meet Bo{2}");  // no third argument
  // A placeholder needs a number and a closing brace. A name, empty braces and an unclosed one are
  // copied through unchanged, even though an argument 0 is supplied.
  EXPECT_EQ(FormatPlaceholders("{x} {} {0", {"a"}), "{x} {} {0");
  strings.Clear();
  EXPECT_FALSE(strings.Contains("Hello"));
}
