/*
 * Rates a hinted control with a number, higher being better, from the authored content and the
 * active challenge. An interview line is found by its content key and the graph behind it is
 * searched for findings; a selection is looked up by record id instead. What cannot be resolved
 * scores 0, level with other unrated controls.
 */
#include "game/autoplay/best_choice.h"

#include <algorithm>
#include <set>
#include <string>

#include "content/content_lookup.h"
#include "content/content_records.h"
#include "game/contracts/autoplay_hint.h"
#include "game/vantor_game_manager.h"
#include "interview/halden/constants.h"
#include "interview/halden/interview_graph.h"
#include "interview/halden/session.h"

namespace Vantor {

namespace {

namespace Tags = Halden::Constants::ContentTags;

// The best of what lies ahead of node within depth steps: an undiscovered finding scores by its
// nearness; a detour is worth less than nothing found.
double Ahead(const Halden::Data::InterviewNode* node, const RuntimeChallenge& challenge, int depth,
             std::set<const Halden::Data::InterviewNode*>& seen) {
  // The player's line enters at depth 8 and each step on takes one off, so an undiscovered finding
  // one step on gives 10 + 7 = 17, and three steps on 15. Marking nodes in seen ends walks that
  // loop back.
  if (!node || depth <= 0 || !seen.insert(node).second) return 0;
  if (auto* reply = dynamic_cast<const VantorResponseNode*>(node))
    if (reply->AhaMoment && !challenge.IsMomentDiscovered(reply->AhaMoment)) return 10.0 + depth;
  if (node->HasTag(Tags::DETOUR)) return -5;
  // Starting from -5 lets a node whose branches all lead to detours report -5; starting from 0
  // would hide that in the max. A dead end gives 0.
  double best = node->Out.empty() ? 0 : -5;
  for (const Halden::Data::InterviewNode* next : node->Out) best = std::max(best, Ahead(next, challenge, depth - 1, seen));
  return best;
}

// The player's line with that content key in the running interview, or in the lines every interview
// shares (goodbyes, the next question).
const Halden::Data::InterviewNode* FindLine(const std::string& contentKey, const VantorGameManager& manager) {
  const auto& session = manager.Session();
  const Halden::Data::InterviewContext* context = session ? session->InterviewContext.Value : nullptr;
  std::vector<const Halden::Data::Interview*> graphs;
  if (context && context->Interview) graphs.push_back(context->Interview);
  if (manager.Settings())
    for (const Halden::Data::Interview* dynamic : manager.Settings()->DynamicNodes) graphs.push_back(dynamic);
  // The running interview's graph comes first, so its line wins over a shared one with the same
  // key. The returned node stays owned by its graph.
  for (const Halden::Data::Interview* graph : graphs)
    if (graph)
      for (const auto& node : graph->Nodes)
        if (node->Content == contentKey && dynamic_cast<const Halden::Data::ActionNode*>(node.get())) return node.get();
  return nullptr;
}

double ScoreLine(const AutoplayHint& hint, const RuntimeChallenge& challenge, const VantorGameManager& manager) {
  const Halden::Data::InterviewNode* line = hint.value.empty() ? nullptr : FindLine(hint.value, manager);
  if (!line) return 0;
  // Far below the -5 of a detour, and returned before the search, so a goodbye ranks last whatever
  // follows it.
  if (line->HasTag(Tags::GOODBYE)) return -50;
  std::set<const Halden::Data::InterviewNode*> seen;
  return Ahead(line, challenge, 8, seen);
}

}  // namespace

double ScoreBestChoice(const AutoplayHint& hint) {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  RuntimeChallenge* challenge = manager ? manager->ActiveChallenge() : nullptr;
  if (!challenge) return 0;
  if (hint.action == AutoplayAction::Option) return ScoreLine(hint, *challenge, *manager);
  if (hint.action != AutoplayAction::Select || hint.value.empty()) return 0;
  const Brindle::ContentAssetDatabase* catalogue = manager->ContentDatabase();
  if (!catalogue) return 0;
  // The id is tried as a suggestion, then as a finding; records of another kind fall through to 0.
  if (auto* suggestion = catalogue->Get<SuggestionData>(hint.value))
    return suggestion->CountOfDiscoveredAhaMoments(challenge);
  if (auto* finding = catalogue->Get<AhaMomentData>(hint.value)) {
    if (!challenge->IsMomentDiscovered(finding)) return 0;
    return finding->proCon == AhaMomentProCon::PRO ? 2 : 1;
  }
  return 0;
}

std::string PresidentOfChallenge(const std::string& challengeId) {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  if (!manager) return {};
  // The first match in the manager's order wins, and an empty challenge slot is passed over.
  for (const PresidentData* president : manager->Presidents())
    for (const ChallengeData* challenge : {president->Challenge1(), president->Challenge2()})
      if (challenge && challenge->Id == challengeId) return president->Id;
  return {};
}

}  // namespace Vantor
