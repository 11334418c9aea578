/*
 * Turns an interview's action and response nodes into a graph of offerable lines, and keeps the
 * position and history of a walk through it. BuildRuntimeGraph first makes a node for each of the
 * interview's own lines, then links replies to follow-ups, and last appends lines from the dynamic
 * interviews. Nodes, connection lists and list flags sit in parallel vectors that share one index,
 * which IndexOf finds by pointer. Reset or MoveTo must run before Current gives a node, since
 * building sets Root but not the current position.
 */
#include "interview/halden/runtime_graph.h"

#include <algorithm>
#include <stdexcept>

#include "engine/random.h"
#include "interview/halden/constants.h"

namespace Halden {

namespace Tags = Constants::ContentTags;

// The three vectors grow together so that one index fits them all. The returned pointer outlives
// later growth because each node has its own heap allocation; a reference from GetConnections does
// not.
RuntimeNode* RuntimeGraph::Add(std::unique_ptr<RuntimeNode> node) {
  nodes_.push_back(std::move(node));
  connections_.emplace_back();
  hasList_.push_back(false);
  return nodes_.back().get();
}

size_t RuntimeGraph::IndexOf(const RuntimeNode* node) const {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].get() == node) return i;
  // The size doubles as the "not found" result, which callers must test before indexing.
  return nodes_.size();
}

void RuntimeGraph::Connect(RuntimeNode* from, const std::vector<RuntimeNode*>& to) {
  size_t index = IndexOf(from);
  if (index == nodes_.size()) throw std::invalid_argument("RuntimeGraph::Connect: node is not in the graph");
  // Set even when the given list is empty, so HasConnections tells a reply without follow-ups from
  // a node that was never connected.
  hasList_[index] = true;
  connections_[index].insert(connections_[index].end(), to.begin(), to.end());
}

const std::vector<RuntimeNode*>& RuntimeGraph::GetConnections(const RuntimeNode* node) const {
  static const std::vector<RuntimeNode*> none;
  size_t index = IndexOf(node);
  return index == nodes_.size() ? none : connections_[index];
}

bool RuntimeGraph::HasConnections(const RuntimeNode* node) const {
  size_t index = IndexOf(node);
  return index != nodes_.size() && hasList_[index];
}

void RuntimeGraph::MoveTo(RuntimeNode* node) {
  // A null node is accepted: it becomes the current position and is still recorded in the history.
  current_ = node;
  if (node) node->IsVisited = true;
  history_.push_back(node);
}

void RuntimeGraph::Reset() {
  current_ = Root;
  if (Root) Root->IsVisited = true;
  history_.assign(1, Root);
}

std::vector<RuntimeNode*> RuntimeGraph::Nodes() const {
  std::vector<RuntimeNode*> copy;
  copy.reserve(nodes_.size());
  for (const auto& node : nodes_) copy.push_back(node.get());
  return copy;
}

namespace {

template <typename T>
std::vector<T*> NodesOfKind(const Data::Interview& interview) {
  std::vector<T*> found;
  for (const auto& node : interview.Nodes)
    if (auto* typed = dynamic_cast<T*>(node.get())) found.push_back(typed);
  return found;
}

template <typename T>
T* PickAtRandom(const std::vector<T*>& items, Engine::Random& random) {
  if (items.empty()) return nullptr;
  // The index is used unchecked, so this relies on Range leaving out its upper bound: for 3 items
  // it must give 0, 1 or 2.
  return items[static_cast<size_t>(random.Range(0, static_cast<int>(items.size())))];
}

}  // namespace

std::unique_ptr<RuntimeGraph> BuildRuntimeGraph(Data::Interview& interview, const Data::Settings& settings,
                                                Engine::Random& random) {
  auto graph = std::make_unique<RuntimeGraph>();

  // The interview's own lines: shuffled by one random key each, token-locked lines moved first.
  struct Keyed {
    Data::ActionNode* action;
    double key;
  };
  std::vector<Keyed> keyed;
  for (Data::ActionNode* action : NodesOfKind<Data::ActionNode>(interview))
    keyed.push_back({action, random.Value()});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  std::stable_partition(keyed.begin(), keyed.end(), [](const Keyed& k) { return k.action->RequireToken; });

  std::vector<RuntimeNode*> own;
  for (const Keyed& k : keyed) {
    auto node = std::make_unique<RuntimeNode>();
    node->Interview = &interview;
    node->Action = k.action;
    node->Response = k.action->GetResponse();
    node->IsLocked = k.action->RequireToken != nullptr;
    own.push_back(graph->Add(std::move(node)));
  }

  std::vector<RuntimeNode*> questions, detours, coherent;
  // One node can land in several lists: the question tag is read from the action, the other two
  // from its reply.
  for (RuntimeNode* node : own) {
    if (node->Action->HasTag(Tags::QUESTION)) questions.push_back(node);
    if (node->Response && node->Response->HasTag(Tags::DETOUR)) detours.push_back(node);
    if (node->Response && node->Response->HasTag(Tags::COHERENT_ARGUMENT)) coherent.push_back(node);
  }

  for (RuntimeNode* node : own) {
    if (!node->Response) continue;
    std::vector<Data::ActionNode*> actions = node->Response->GetActions();
    std::vector<RuntimeNode*> next;
    // Looping over own rather than over actions gives the follow-ups the shuffled order and drops
    // actions that have no node here.
    for (RuntimeNode* candidate : own)
      if (std::find(actions.begin(), actions.end(), candidate->Action) != actions.end()) next.push_back(candidate);
    graph->Connect(node, next);
  }

  auto addGoodbyes = [&](int dynamicId, const std::vector<RuntimeNode*>& after) {
    Data::Interview* goodbyes = settings.FindDynamic(dynamicId);
    if (!goodbyes) return;
    auto actions = NodesOfKind<Data::ActionNode>(*goodbyes);
    if (actions.empty()) return;
    // Each branch end gets a node of its own, even when the same action is picked twice, so visits
    // are tracked separately.
    for (RuntimeNode* from : after) {
      auto node = std::make_unique<RuntimeNode>();
      node->Interview = goodbyes;
      node->Action = PickAtRandom(actions, random);
      graph->Connect(from, {graph->Add(std::move(node))});
    }
  };
  // Connect appends, so goodbyes come before the new-question line in a node's list. Reordering
  // these steps would also change which random draws each one receives.
  addGoodbyes(Constants::Interviews::TERSE_GOODBYES, detours);
  addGoodbyes(Constants::Interviews::CORDIAL_GOODBYES, coherent);

  if (Data::Interview* newQuestion = settings.FindDynamic(Constants::Interviews::NEW_QUESTION)) {
    auto actions = NodesOfKind<Data::ActionNode>(*newQuestion);
    auto replies = NodesOfKind<Data::ResponseNode>(*newQuestion);
    std::vector<RuntimeNode*> branchEnds = detours;
    // A reply with both tags is taken once here, so it gets a single new-question line, though it
    // has received both kinds of goodbye.
    for (RuntimeNode* node : coherent)
      if (std::find(detours.begin(), detours.end(), node) == detours.end()) branchEnds.push_back(node);
    if (!actions.empty() && !replies.empty()) {
      for (RuntimeNode* from : branchEnds) {
        auto node = std::make_unique<RuntimeNode>();
        node->Interview = newQuestion;
        node->Action = PickAtRandom(actions, random);
        node->Response = PickAtRandom(replies, random);
        RuntimeNode* added = graph->Add(std::move(node));
        graph->Connect(from, {added});
        // Links to the existing question nodes, not to copies, so a path can lead back to a
        // question already visited.
        graph->Connect(added, questions);
      }
    }
  }

  // Root stays null when none of the own lines is the interview's opening action.
  for (RuntimeNode* node : own)
    if (node->Action == interview.Root) graph->Root = node;

  auto all = graph->Nodes();
  // Ranks are given last, so dynamic lines follow the own ones: with 5 own lines, these take 0 to
  // 4 and the first dynamic line gets 5.
  for (size_t i = 0; i < all.size(); ++i) all[i]->Order = static_cast<int>(i);
  return graph;
}

}  // namespace Halden
