// A row of star objects of which the first n are shown and the rest hidden.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/object.h"

namespace Vantor::Paper {

// Hides every star, then shows the first min(earned, count); a negative count shows none.
inline void ShowFirstStars(const std::vector<Engine::Weak<Engine::Object>>& stars, int earned) {
  int shown = std::clamp(earned, 0, static_cast<int>(stars.size()));
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    if (auto* star = stars[i].Get()) star->SetActive(i < shown);
}

}  // namespace Vantor::Paper
