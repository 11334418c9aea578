// Builds the results stage: the comparison of the player's findings with what history decided, and
// the results page (score, overall, insight and recommendation stars with their tooltips, the
// scoring timeline, the certificate and title buttons), laid out for the canvas.
#pragma once

#include "game/contracts/screen_registry.h"
#include "game/results/results_view.h"

namespace Vantor {

ResultsView* BuildResultsView(const ScreenContext& context);

}  // namespace Vantor
