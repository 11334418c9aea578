// The runtime graph of one interview visit: the offerable lines, what follows each, and what was visited.
#pragma once

#include <memory>
#include <vector>

#include "interview/halden/interview_graph.h"

namespace Engine {
class Random;
}

namespace Halden {

// One offerable line: the player's action and the reply it leads to (none for goodbye lines).
struct RuntimeNode {
  int Order = 0;                         // display rank, unique within the graph
  Data::Interview* Interview = nullptr;  // the graph the nodes come from (the contact's or a dynamic one)
  Data::ActionNode* Action = nullptr;
  Data::ResponseNode* Response = nullptr;
  bool IsLocked = false;   // the action requires a token
  bool IsVisited = false;  // chosen and its follow-ups shown (the root from the start)
};

class RuntimeGraph {
 public:
  RuntimeGraph() = default;
  RuntimeGraph(const RuntimeGraph&) = delete;
  RuntimeGraph& operator=(const RuntimeGraph&) = delete;

  RuntimeNode* Root = nullptr;  // the node of the interview's opening line

  RuntimeNode* Add(std::unique_ptr<RuntimeNode> node);  // registers a node; returns it
  void Connect(RuntimeNode* from, const std::vector<RuntimeNode*>& to);  // appends to from's list
  // The nodes offered after node, or an empty list when it has none.
  const std::vector<RuntimeNode*>& GetConnections(const RuntimeNode* node) const;
  bool HasConnections(const RuntimeNode* node) const;  // Connect gave it a list
  void MoveTo(RuntimeNode* node);   // makes node current, marks it visited, appends it to the history
  void Reset();                     // back to Root (visited), history = just Root
  std::vector<RuntimeNode*> Nodes() const;  // the registered nodes in insertion order
  RuntimeNode* Current() const { return current_; }
  const std::vector<RuntimeNode*>& History() const { return history_; }

 private:
  std::vector<std::unique_ptr<RuntimeNode>> nodes_;
  std::vector<std::vector<RuntimeNode*>> connections_;  // by node index
  std::vector<bool> hasList_;
  RuntimeNode* current_ = nullptr;
  std::vector<RuntimeNode*> history_;
  size_t IndexOf(const RuntimeNode* node) const;
};

// Builds the runtime graph of an interview: its own lines in a shuffled order, then the dynamic
// goodbye and new-question lines after every reply that ends a branch. A missing dynamic interview
// leaves its lines out (and is reported by the content checker).
std::unique_ptr<RuntimeGraph> BuildRuntimeGraph(Data::Interview& interview, const Data::Settings& settings,
                                                Engine::Random& random);

}  // namespace Halden
