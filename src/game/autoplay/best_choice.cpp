#include "game/autoplay/best_choice.h"

#include <algorithm>
#include <charconv>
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

std::optional<int> ParseId(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The best of what lies ahead of node within depth steps: an undiscovered finding scores by its
// nearness; a detour is worth less than nothing found.
double Ahead(const Halden::Data::InterviewNode* node, const RuntimeChallenge& challenge, int depth,
             std::set<const Halden::Data::InterviewNode*>& seen) {
  if (!node || depth <= 0 || !seen.insert(node).second) return 0;
  if (auto* reply = dynamic_cast<const VantorResponseNode*>(node))
    if (reply->AhaMoment && !challenge.IsMomentDiscovered(reply->AhaMoment)) return 10.0 + depth;
  if (node->HasTag(Tags::DETOUR)) return -5;
  double best = node->Out.empty() ? 0 : -5;
  for (const Halden::Data::InterviewNode* next : node->Out) best = std::max(best, Ahead(next, challenge, depth - 1, seen));
  return best;
}

double ScoreLine(const AutoplayHint& hint, const RuntimeChallenge& challenge, const VantorGameManager& manager) {
  auto id = ParseId(hint.value);
  const auto& session = manager.Session();
  const Halden::Data::InterviewContext* context = session ? session->InterviewContext.Value : nullptr;
  if (!id || !context || !context->Interview) return 0;
  const Halden::Data::InterviewNode* line = context->Interview->GetNodeById(*id);
  if (!line) return 0;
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
  if (auto* suggestion = catalogue->Get<SuggestionData>(hint.value))
    return suggestion->CountOfDiscoveredAhaMoments(challenge);
  if (auto* finding = catalogue->Get<AhaMomentData>(hint.value)) {
    if (!challenge->IsMomentDiscovered(finding)) return 0;
    return finding->proCon == AhaMomentProCon::PRO ? 2 : 1;
  }
  return 0;
}

}  // namespace Vantor
