/*
 * Implements the lookups over interview graphs and the database that holds them. They scan
 * linearly in stored order, so where ids repeat the first match wins, and an id that is not found
 * gives null. Nodes link to each other through base-class pointers, and casts recover whether the
 * far end is a line or a reply.
 */
#include "interview/halden/interview_graph.h"

#include <algorithm>

namespace Halden::Data {

// Defined here because database.h only forward-declares Interview, and destroying the unique_ptrs
// in Graphs needs the complete type.
Database::Database() = default;
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

Interview* Database::GetInterview(int id) const {
  for (const auto& graph : Graphs)
    if (graph->Id == id) return graph.get();
  return nullptr;
}

bool InterviewNode::HasTag(std::string_view tag) const {
  return std::find(Tags.begin(), Tags.end(), tag) != Tags.end();
}

bool InterviewNode::HasAnyTag(const std::vector<std::string>& tags) const {
  return std::any_of(tags.begin(), tags.end(), [&](const std::string& t) { return HasTag(t); });
}

bool InterviewNode::HasAllTags(const std::vector<std::string>& tags) const {
  return std::all_of(tags.begin(), tags.end(), [&](const std::string& t) { return HasTag(t); });
}

ResponseNode* ActionNode::GetResponse() const {
  // Just the first connection counts: if it leads to another action the result is null, even when
  // a reply follows.
  return Out.empty() ? nullptr : dynamic_cast<ResponseNode*>(Out.front());
}

std::vector<ActionNode*> ResponseNode::GetActions() const {
  std::vector<ActionNode*> actions;
  actions.reserve(Out.size());
  // A failed cast is kept as null, so entry i still matches Out[i].
  for (InterviewNode* node : Out) actions.push_back(dynamic_cast<ActionNode*>(node));
  return actions;
}

InterviewNode* Interview::GetNodeById(int id) const {
  for (const auto& node : Nodes)
    if (node->Id == id) return node.get();
  return nullptr;
}

std::vector<InterviewNode*> Interview::GetNodesWithTag(std::string_view tag) const {
  std::vector<InterviewNode*> found;
  for (const auto& node : Nodes)
    if (node->HasTag(tag)) found.push_back(node.get());
  return found;
}

std::vector<Token*> Interview::GetRequiredTokens() const {
  std::vector<Token*> tokens;
  // Duplicates are kept: a token required by two actions appears twice.
  for (const auto& node : Nodes)
    if (auto* action = dynamic_cast<ActionNode*>(node.get()); action && action->RequireToken)
      tokens.push_back(action->RequireToken);
  return tokens;
}

std::vector<Token*> Interview::GetAwardedTokens() const {
  std::vector<Token*> tokens;
  for (const auto& node : Nodes)
    if (auto* reply = dynamic_cast<ResponseNode*>(node.get()); reply && reply->AwardToken)
      tokens.push_back(reply->AwardToken);
  return tokens;
}

Interview* Settings::FindDynamic(int id) const {
  // Null entries in DynamicNodes are tolerated and skipped.
  for (Interview* graph : DynamicNodes)
    if (graph && graph->Id == id) return graph;
  return nullptr;
}

}  // namespace Halden::Data
