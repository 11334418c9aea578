/*
 * Intersecting means nested masks can shrink the clip, never widen it.
 */
#include "engine/ui/rect_mask.h"

namespace Engine {

void RectMask::ModifyPaintState(PaintState& state) const { state.clip = state.clip.Intersect(state.frame.rect); }

}  // namespace Engine
