// Interview graphs: the player's lines (actions), the contact's replies (responses), their tags and
// connections, and the context that pairs a character with a graph.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interview/halden/character.h"
#include "interview/halden/database.h"

namespace Halden {

// The face a character shows while saying a reply.
enum class Expression { Neutral = 0, Happy = 1, Unsure = 2, Concerned = 3 };

namespace Data {

class ActionNode;
class ResponseNode;

// A node of a graph. Content is a localization key.
class InterviewNode {
 public:
  virtual ~InterviewNode() = default;
  int Id = -1;
  std::vector<std::string> Tags;
  std::string Content;
  std::vector<InterviewNode*> Out;  // connections of the "Out" port, in connection order

  bool HasTag(std::string_view tag) const;                         // exact, case-sensitive
  bool HasAnyTag(const std::vector<std::string>& tags) const;      // false for an empty list
  bool HasAllTags(const std::vector<std::string>& tags) const;     // true for an empty list
};

// A line the player can choose; its first "Out" connection is the reply that answers it.
class ActionNode : public InterviewNode {
 public:
  Token* RequireToken = nullptr;
  ResponseNode* GetResponse() const;  // the first connection if it is a reply, else null
};

// The contact's reply; its "Out" connections are the lines offered after it.
class ResponseNode : public InterviewNode {
 public:
  Token* AwardToken = nullptr;
  Halden::Expression Expression = Halden::Expression::Neutral;
  bool HasActions() const { return !Out.empty(); }
  // One entry per connection, in order; null where the connection is not an action.
  std::vector<ActionNode*> GetActions() const;
};

// One interview graph; it owns its nodes, kept in authored order.
class Interview {
 public:
  int Id = -1;
  InterviewNode* Root = nullptr;  // the opening line
  int MaxVisitableBranches = 2;   // question branches the player may open in one interview
  std::vector<std::unique_ptr<InterviewNode>> Nodes;

  InterviewNode* GetNodeById(int id) const;                                  // first match or null
  std::vector<InterviewNode*> GetNodesWithTag(std::string_view tag) const;   // graph order
  std::vector<Token*> GetRequiredTokens() const;  // RequireToken of each action that has one
  std::vector<Token*> GetAwardedTokens() const;   // AwardToken of each reply that has one
};

// One contact's interview: a character and its graph.
class InterviewContext : public DatabaseObject {
 public:
  Data::Character* Character = nullptr;
  Data::Interview* Interview = nullptr;
};

// The engine's settings: the dynamic interviews whose lines are added to every graph.
struct Settings {
  std::vector<Interview*> DynamicNodes;
  Interview* FindDynamic(int id) const;  // the dynamic interview with that id, or null
};

}  // namespace Data
}  // namespace Halden
