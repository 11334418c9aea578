// Small hand-built interview graphs for the interview engine's tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "interview/halden/interview_graph.h"

namespace HaldenTest {

using namespace Halden::Data;

// Builds one interview: actions and replies by id, connected in the order given.
class GraphBuilder {
 public:
  explicit GraphBuilder(int id, int maxBranches = 2) : graph_(std::make_unique<Interview>()) {
    graph_->Id = id;
    graph_->MaxVisitableBranches = maxBranches;
  }
  // The first action added becomes the root, whatever its id; replies never do. Empty content
  // falls back to "A" and the id, so Action(2) reads "A2".
  ActionNode* Action(int id, std::vector<std::string> tags = {}, std::string content = "") {
    auto node = std::make_unique<ActionNode>();
    node->Id = id;
    node->Tags = std::move(tags);
    node->Content = content.empty() ? "A" + std::to_string(id) : content;
    // Taken before the move, which leaves node empty.
    auto* raw = node.get();
    graph_->Nodes.push_back(std::move(node));
    if (!graph_->Root) graph_->Root = raw;
    return raw;
  }
  template <typename Reply = ResponseNode>
  Reply* Response(int id, std::vector<std::string> tags = {}) {
    // Reply lets a test add a more specific reply node and get it back with its own type.
    auto node = std::make_unique<Reply>();
    node->Id = id;
    node->Tags = std::move(tags);
    node->Content = "R" + std::to_string(id);
    auto* raw = node.get();
    graph_->Nodes.push_back(std::move(node));
    return raw;
  }
  // Both ends must have been added already, as the lookups are dereferenced unchecked. Replies are
  // appended, so a second call for the same node extends its list.
  void Link(int from, std::vector<int> to) {
    for (int id : to) graph_->GetNodeById(from)->Out.push_back(graph_->GetNodeById(id));
  }
  Interview* Get() const { return graph_.get(); }
  // Hands over the graph, after which Get() returns null. Node pointers stay valid while the new
  // owner lives.
  std::unique_ptr<Interview> Release() { return std::move(graph_); }

 private:
  std::unique_ptr<Interview> graph_;
};

// The three dynamic interviews: cordial goodbyes (100), terse goodbyes (101), new question (102).
struct DynamicInterviews {
  // Keeps the graphs alive for the pointers stored in settings.
  std::vector<std::unique_ptr<Interview>> owned;
  Settings settings;
  DynamicInterviews() {
    GraphBuilder cordial(100), terse(101), newQuestion(102);
    cordial.Action(1, {"Goodbye"}, "Cordial1");
    cordial.Action(2, {"Goodbye"}, "Cordial2");
    terse.Action(1, {"Goodbye"}, "Terse1");
    newQuestion.Action(1, {"New Question"}, "NewQ1");
    newQuestion.Response(2);
    newQuestion.Link(1, {2});
    // Terse comes first, so the order is 101, 100, 102 and not that of the ids.
    for (GraphBuilder* b : {&terse, &cordial, &newQuestion}) {
      // Get() has to come before Release(), which empties the builder.
      settings.DynamicNodes.push_back(b->Get());
      owned.push_back(b->Release());
    }
  }
};

}  // namespace HaldenTest
