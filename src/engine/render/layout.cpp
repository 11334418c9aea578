/*
 * Derives a child's canvas rectangle and scale from its parent's frame, and takes an object's own
 * frame from its paint state.
 */
#include "engine/render/layout.h"

#include "engine/object.h"
#include "engine/render/canvas_walk.h"

namespace Engine {

LayoutFrame ChildFrame(const LayoutFrame& parent, const RectTransform& t) {
  // Undoes the parent's scale to get its size in its own units: 200 wide at scale 2 gives 100. A
  // zero scale gives size 0 instead of a division by zero.
  Vec2 parentSize{parent.scale.x != 0 ? parent.rect.width / parent.scale.x : 0,
                  parent.scale.y != 0 ? parent.rect.height / parent.scale.y : 0};
  Rect local = t.LocalRect(parentSize);
  // localScale shrinks or grows the rectangle about its pivot.
  float px = local.x + local.width * t.pivot.x, py = local.y + local.height * t.pivot.y;
  // With x 10, width 100, pivot 0.5 and scale 0.5, the pivot stays at 60 while x becomes 35 and
  // the width 50.
  Rect scaled{px - local.width * t.pivot.x * t.localScale.x, py - local.height * t.pivot.y * t.localScale.y,
              local.width * t.localScale.x, local.height * t.localScale.y};
  LayoutFrame out;
  out.rect = {parent.rect.x + scaled.x * parent.scale.x, parent.rect.y + scaled.y * parent.scale.y,
              scaled.width * parent.scale.x, scaled.height * parent.scale.y};
  out.scale = parent.scale * t.localScale;
  return out;
}

LayoutFrame FrameOf(const Object& object) { return PaintStateOf(object).frame; }

Rect CanvasRectOf(const Object& object) { return FrameOf(object).rect; }

}  // namespace Engine
