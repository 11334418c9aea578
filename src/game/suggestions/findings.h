// Findings: the list of the findings discovered for one suggestion, in the suggestion's order, or a
// "no findings" page when none was. Used by the suggestion screen, the briefing's highlight choice,
// the historical comparison and the certificate. It has one row per finding a suggestion can list
// (up to five). After the decision a list can group its rows by side: the findings for the
// suggestion under a "For" heading, then the risks under "Against".
#pragma once

#include <vector>

#include "content/content_records.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "game/suggestions/findings_bullet.h"
#include "text_audio/localized_text.h"

namespace Vantor {

class RuntimeChallenge;

class Findings : public Engine::Component {
 public:
  static constexpr int MAXFINDINGS = 5;  // rows a list holds: every finding a suggestion can list

  Engine::Weak<Engine::Object> findings;      // shown when any finding was discovered
  Engine::Weak<Engine::Object> noFindings;    // shown otherwise
  std::vector<Engine::Weak<FindingsBullet>> findingsBullets;
  Engine::Weak<Engine::Button> confirmButton;
  Engine::Weak<Brindle::LocalizedText> suggestionTitleText;
  Engine::Weak<Brindle::LocalizedText> findingsHeaderText;
  // Set when the list groups by side: the headings shown above each side's rows.
  Engine::Weak<Engine::Object> forHeading, againstHeading;

  // The suggestion's title, then its discovered findings.
  void PopulateFindings(const SuggestionData& suggestion);
  // Row i shows the i-th discovered finding (suggestion order; a grouped list puts the findings for
  // it first, each side in that order); the other rows are hidden.
  void ShowMoments(const SuggestionData& suggestion);
  void ShowBasedOnFindings(bool hasAnyFindings);
  void SetAllBulletToggles(bool isInteractable);
  void ClearSelection();  // every row's toggle off, without notice
  // The finding of the first shown row whose toggle is on; null when none is.
  const AhaMomentData* GetSelectedAhaMoment() const;
  void SetConfirmButtonInteractable(bool isInteractable);
  // How many rows show a finding now.
  int ShownCount() const;

  // Where discovery is read (the active challenge when unset); for tests and tools.
  const RuntimeChallenge* challengeOverride = nullptr;
};

}  // namespace Vantor
