#include "game/paper/fit_height_to_text.h"

#include <algorithm>

#include "engine/render/layout.h"

namespace Vantor::Paper {

void FitHeightToText::Fit() {
  Engine::Text* t = text.Get();
  Engine::Object* card = GetObject();
  if (!t || !card || !t->GetObject()->ActiveInHierarchy()) return;
  Engine::LayoutFrame frame = Engine::FrameOf(*t->GetObject());
  float width = frame.scale.x != 0 ? frame.rect.width / frame.scale.x : 0;
  if (width <= 0) return;
  float h = std::max(minHeight, t->PreferredSize(width).y + around);
  if (maxHeight > 0) h = std::min(h, maxHeight);
  card->Transform().sizeDelta.y = h;
}

}  // namespace Vantor::Paper
