// A row of star objects of which the first n are shown and the rest hidden, read aloud as one text
// ("2 of 3 stars").
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui/accessibility.h"

namespace Vantor::Paper {

// Names the row holding the stars (each star lies in a slot of the row) for the accessibility tree:
// one text saying how many are earned, with the star glyphs themselves left out.
inline void NameStarRow(const std::vector<Engine::Weak<Engine::Object>>& stars, int shown) {
  Engine::Object* slot = stars.empty() || !stars.front() ? nullptr : stars.front()->Parent();
  Engine::Object* row = slot ? slot->Parent() : nullptr;
  if (!row) return;
  for (const auto& star : stars)
    if (Engine::Object* s = star.Get(); s && s->Parent()) {
      auto* a = s->Parent()->GetComponent<Engine::Accessible>();
      (a ? a : s->Parent()->AddComponent<Engine::Accessible>())->hidden = true;
    }
  auto* reading = row->GetComponent<Engine::Accessible>();
  if (!reading) reading = row->AddComponent<Engine::Accessible>();
  reading->role = Engine::AccessibleRole::Text;
  std::string label = Engine::Accessibility::Translate("UI/Accessibility/StarsEarned");
  auto fill = [&label](const std::string& mark, int value) {
    if (auto at = label.find(mark); at != std::string::npos) label.replace(at, mark.size(), std::to_string(value));
  };
  fill("{0}", shown);
  fill("{1}", static_cast<int>(stars.size()));
  reading->label = label;
}

// Hides every star, then shows the first min(earned, count); a negative count shows none.
inline void ShowFirstStars(const std::vector<Engine::Weak<Engine::Object>>& stars, int earned) {
  int shown = std::clamp(earned, 0, static_cast<int>(stars.size()));
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    if (auto* star = stars[i].Get()) star->SetActive(i < shown);
  NameStarRow(stars, shown);
}

}  // namespace Vantor::Paper
