// Builds the introduction view: the desk, the president cards, the challenge folders and the
// challenge's report sheet with its proceed button, laid out for the canvas (landscape or portrait).
#pragma once

#include "game/contracts/screen_registry.h"
#include "game/introduction/introduction_view.h"

namespace Vantor {

inline constexpr int PRESIDENT_SLOTS = 3;

IntroductionView* BuildIntroductionView(const ScreenContext& context);

}  // namespace Vantor
