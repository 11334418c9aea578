/*
 * Finds the smallest size a set of labels needs and caps them all at it. Refit asks for uncapped
 * best sizes, so a shared size can grow again once the tightest label gets more room.
 */
#include "engine/ui/text_fit_group.h"

#include <algorithm>

#include "engine/ui/text.h"

namespace Engine {

void TextFitGroup::Add(Text* text) {
  if (text) explicit_.emplace_back(text);
}

std::vector<Text*> TextFitGroup::Members() const {
  std::vector<Text*> out;
  if (!explicit_.empty()) {
    for (const auto& w : explicit_)
      if (Text* t = w.Get(); t && t->IsActiveAndEnabled()) out.push_back(t);
    return out;
  }
  if (!GetObject()) return out;
  for (Text* t : GetObject()->GetComponentsInChildren<Text>())
    if (t->minFontSize > 0 && t->Enabled() && !t->GetText().empty()) out.push_back(t);
  return out;
}

void TextFitGroup::Refit() {
  auto members = Members();
  float shared = 0;
  for (Text* t : members) {
    float best = t->BestFitSize();  // cached per text and box: cheap when nothing changed
    // Best sizes of 32, 24 and 28 give 24; 0 marks that none has been read yet.
    shared = shared == 0 ? best : std::min(shared, best);
  }
  shared_ = shared;
  for (Text* t : members) t->SetSizeCap(shared);
}

void TextFitGroup::OnDisable() {
  for (Text* t : Members()) t->SetSizeCap(0);
  shared_ = 0;
}

}  // namespace Engine
