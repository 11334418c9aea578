/*
 * Folds a group's alpha and input flags into the paint state it is handed.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

namespace Engine {

void CanvasGroup::ModifyPaintState(PaintState& state) const {
  float a = std::clamp(alpha, 0.0f, 1.0f);
  if (ignoreParentGroups) {
    state.opacity = a;
    state.interactable = interactable;
    state.blocksRaycasts = blocksRaycasts;
    return;
  }
  // Alpha 0.5 under an inherited 0.5 gives 0.25.
  state.opacity *= a;
  state.interactable = state.interactable && interactable;
  state.blocksRaycasts = state.blocksRaycasts && blocksRaycasts;
}

}  // namespace Engine
