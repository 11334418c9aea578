// Builds the suggestion screen: the overview with the question and the suggestions, the carousel of
// findings papers with its arrows and suggestion toggles, the confirm button, and the president's
// help, laid out for the canvas (landscape or portrait).
#pragma once

#include "game/contracts/screen_registry.h"
#include "game/suggestions/suggestion_view.h"

namespace Vantor {

inline constexpr int SUGGESTION_SLOTS = 5;  // toggles for up to this many suggestions

SuggestionView* BuildSuggestionView(const ScreenContext& context);

}  // namespace Vantor
